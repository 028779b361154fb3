// zarvo_gen: writes the game's data directory: "game.dat" (pictures, font,
// cursor, sound effects, music and "back.lev") and the episode packages in
// "Levels"; plus a contact sheet of every picture for review.
// Usage: zarvo_gen --out GAME_DIR [--font FONT.ttf] [--sheet SHEET.png]
// Exit status 0 on success, 1 on any failure. Output is byte-identical
// from run to run.

#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/asset_table.h"
#include "tools/gen/art.h"
#include "tools/gen/contact_sheet.h"
#include "tools/gen/episode_writer.h"
#include "tools/gen/image_files.h"
#include "tools/gen/media_files.h"
#include "tools/gen/sounds.h"
#include "tools/gen/text_render.h"
#include "tools/gen/zip_writer.h"

// Runs the steps in a fixed order: open the font, paint the pictures, add the members to one
// package, write the episodes, then write the package and the optional sheet. The first failure
// ends the run with status 1.
int main(int argc, char** argv) {
  std::string out, font = ZARVO_GEN_FONT, sheet;
  // Arguments are read in pairs. An option without a value is not read, an unknown one is skipped
  // with its value, and a repeated one keeps the last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out"))
      out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--font"))
      font = argv[i + 1];
    else if (!std::strcmp(argv[i], "--sheet"))
      sheet = argv[i + 1];
  }
  if (out.empty() || font.empty()) {
    std::fprintf(stderr, "usage: zarvo_gen --out GAME_DIR [--font FONT.ttf] [--sheet SHEET.png]\n");
    return 1;
  }
  // The elapsed time is only printed, so it does not affect the files written.
  const auto start = std::chrono::steady_clock::now();
  text_renderer text;
  if (!text.Open(font)) {
    std::fprintf(stderr, "zarvo_gen: cannot open font %s\n", font.c_str());
    return 1;
  }
  // Must be set before painting: PaintEpisodePicture leaves out its title when this pointer is
  // null. The renderer is a local of main and so outlives the painting.
  g_art_text = &text;
  // An existing directory is fine, so the result is not checked.
  mkdir(out.c_str(), 0755);

  zip_writer package;
  const std::map<std::string, canvas> files = BuildImageFiles();
  // The colour-key flag is chosen per file, since it changes how transparent pixels are stored.
  for (const auto& f : files)
    if (!package.Add(f.first, EncodeTga(f.second, FileUsesColourKey(f.first)))) return 1;
  const canvas font_sheet = BuildFontSheet(text);
  if (!package.Add(FONT_FILE, EncodeTga(font_sheet, true))) return 1;
  if (!package.Add(CURSOR_FILE, EncodeTga(BuildCursor(), true))) return 1;
  for (const sound_file& s : BuildSoundEffects())
    if (!package.Add(s.Name, s.Bytes)) return 1;
  for (const sound_file& m : BuildMusic()) {
    // Empty bytes mark a track that failed to encode, which must not enter the package.
    if (m.Bytes.empty()) {
      std::fprintf(stderr, "zarvo_gen: cannot encode %s\n", m.Name.c_str());
      return 1;
    }
    if (!package.Add(m.Name, m.Bytes, false)) return 1;
  }
  // Must come before Finish, because it adds "back.lev" to this same package. A failure here
  // leaves game.dat unwritten.
  const int episodes = WriteLevels(out, package);
  if (episodes < 0) return 1;
  if (!WriteFileWhole(out + "/" + GAME_PACKAGE, package.Finish())) {
    std::fprintf(stderr, "zarvo_gen: cannot write %s/%s\n", out.c_str(), GAME_PACKAGE);
    return 1;
  }
  // Reuses the canvases painted above, so the sheet shows the same pictures that were packed.
  if (!sheet.empty() && !WriteFileWhole(sheet, EncodePng(BuildContactSheet(files, &text)))) {
    std::fprintf(stderr, "zarvo_gen: cannot write %s\n", sheet.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("zarvo_gen: %zu members in %s/%s, %d episodes, %.2f s\n", package.Count(), out.c_str(), GAME_PACKAGE,
              episodes, seconds);
  return 0;
}
