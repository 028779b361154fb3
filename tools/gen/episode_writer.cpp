#include "tools/gen/episode_writer.h"

#include "tools/gen/art.h"
#include "tools/gen/image_files.h"
#include "tools/gen/text_render.h"
#include "tools/gen/zip_writer.h"

bool IsListableLevelName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (char ch : name)
    if (ch <= ' ' || ch > '~' || ch == ';' || ch == '=' || ch == '{' || ch == '}') return false;
  return name.find("//") == std::string::npos && name.find("Levels") == std::string::npos;
}

std::vector<uint8_t> EncodeLevelsIni(const std::vector<std::string>& level_files) {
  std::string text = "Levels {\r\n";
  for (const std::string& f : level_files) {
    if (!IsListableLevelName(f)) return {};
    text += "  " + f + "\r\n";
  }
  text += "}\r\n";
  std::vector<uint8_t> out = {0xff, 0xfe};
  for (char ch : text) {
    out.push_back(uint8_t(ch));
    out.push_back(0);
  }
  return out;
}

canvas PaintEpisodePicture(const std::string& title, uint32_t seed) {
  canvas c(EPISODE_PICTURE_WIDTH, EPISODE_PICTURE_HEIGHT);
  PaintSpaceBackground(c, seed);
  canvas planet(100, 100);
  PaintPlanet(planet, int(seed % 6));
  c.BlitScaled(planet, 70, 8, 0.75f);
  for (int k = 0; k < 4; ++k) {
    canvas brick(34, 14);
    PaintColourBrick(brick, int(seed + k) % 7);
    c.Blit(brick, 8 + k * 37, 86);
  }
  if (g_art_text) PaintTextCentred(c, *g_art_text, title, 16, 80, 24, Hex(0xf0f8ff));
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) c.At(x, y).A = 1;
  return c;
}

std::vector<uint8_t> BuildEpisodePackage(const std::string& title, uint32_t seed, const std::vector<level_file>& levels) {
  std::vector<std::string> names;
  for (const level_file& l : levels) names.push_back(l.Name);
  const std::vector<uint8_t> list = EncodeLevelsIni(names);
  if (list.empty()) return {};
  zip_writer zip;
  zip.Add("levels.ini", list);
  zip.Add("episode.tga", EncodeTga(PaintEpisodePicture(title, seed), false));
  for (const level_file& l : levels)
    if (!zip.Add(l.Name, l.Bytes)) return {};
  return zip.Finish();
}

int WriteLevels(const std::string&, zip_writer&) {
  // The levels are built through the game's own level writer (world
  // library), which the generator does not link yet: no "back.lev" and no
  // episode is written rather than files the game could not trust.
  return 0;
}
