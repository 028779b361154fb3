/*
 * Builds the list of playable episodes from the packages in the "Levels" folder. ScanEpisodes
 * appends an episode first, fills it in place and erases it again when its level list or picture
 * fails. The list passes from LoadLevelList, which opens the file, through ParseLevelList, which
 * reads the bytes, to ParseLevelListImage, which turns them into level entries. Files are opened
 * by relative name, so the current folder matters during the scan. Textures are released by
 * explicit calls, not by the episode itself.
 */
#include "shell/episodes.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/file_handle.h"
#include "engine/files.h"
#include "engine/picture_fit.h"
#include "engine/text_convert.h"
#include "engine/text_parser.h"
#include "engine/video_system.h"
#include "engine/whole_file.h"

namespace {

enum : uint16_t {
  ID_LITERAL = 1,
  ID_LINE_END = 2,
  ID_EQUALS = 3,
  ID_COMMENT = 4,
  ID_LEVELS = 5,
  ID_OPEN = 6,
  ID_CLOSE = 7,
};

// A semicolon ends a line just as a line break does, and the null row closes the table.
const text_keyword g_levels_ini_keywords[] = {
    {u" ", ID_LITERAL, TEXT_LITERAL},      {u" ", ID_LITERAL, TEXT_SEPARATOR},     {u"\t", ID_LITERAL, TEXT_SEPARATOR},
    {u"\r\n", ID_LINE_END, TEXT_LINE_END}, {u"\n", ID_LINE_END, TEXT_LINE_END},    {u";", ID_LINE_END, TEXT_LINE_END},
    {u"=", ID_EQUALS, TEXT_TOKEN},         {u"//", ID_COMMENT, TEXT_LINE_COMMENT}, {u"Levels", ID_LEVELS, TEXT_TOKEN},
    {u"{", ID_OPEN, TEXT_TOKEN},           {u"}", ID_CLOSE, TEXT_TOKEN},           {nullptr, 0, 0},
};

}  // namespace

// Takes the literals between "Levels {" and "}" as level files, in the order listed; literals
// outside the braces are passed over. Name must be set beforehand, as it becomes the package of
// every entry.
void episode::ParseLevelListImage(const uint8_t* data, size_t size) {
  LevelList.Clear();
  size_t units = 0;
  char16_t* text = NewUtf16FileText(data, size, &units);
  if (!text) return;

  text_parser parser;
  if (parser.Parse(text, units, g_levels_ini_keywords) && parser.LineCount != 0) {
    bool inside = false;
    const uint16_t* at = parser.LineTable[0];
    // A 0 unit ends the stream. Looking ahead at at[1] is within bounds because the current unit
    // is not 0, so at worst the next one is that end.
    while (*at != 0) {
      const uint16_t id = *at;
      if (id == ID_LITERAL) {
        if (inside) {
          level_entry entry;
          // A name that does not fit its field would load some other file.
          if (TokenToAnsi(at + 1, entry.File, sizeof entry.File) != 0) {
            std::memcpy(entry.Package, Name, sizeof entry.Package);
            LevelList.PushBack(entry);
          }
        }
        // Steps over the literal's characters too; otherwise their codes would be taken for token
        // ids.
        at += LiteralUnits(at);
        continue;
      }
      if (id == ID_LEVELS && at[1] == ID_OPEN) {
        inside = true;
        at += 2;
        continue;
      }
      if (id == ID_CLOSE) inside = false;
      ++at;
    }
  }
  delete[] text;
}

uint8_t episode::ParseLevelList(file_handle* file) {
  const uint32_t size = FileGetSize(file);
  // An empty file still gets a one-byte buffer. Failed memory leaves an empty list and returns 0;
  // ScanEpisodes then drops the episode for having no level.
  uint8_t* data = new (std::nothrow) uint8_t[size > 0 ? size : 1];
  if (!data) {
    LevelList.Clear();
    return 0;
  }
  // Only the bytes that came are parsed: a short read is a shorter file.
  uint32_t count = 0;
  FileRead(file, data, size, &count);
  ParseLevelListImage(data, count <= size ? count : size);
  delete[] data;
  return 0;
}

uint8_t episode::LoadLevelList(const char* name, const char* package) {
  file_handle* file = FileOpenRead(name, package, FILE_MODE_ANY);
  if (!file) return 5;
  ParseLevelList(file);
  return FileClose(file) ? 0 : 5;
}

uint8_t episode::LoadPicture(video_system& video) {
  whole_file file;
  const uint8_t read = file.Read("episode.tga", Name);
  if (read != 0) return read;
  if (video.CreateTexture(EPISODE_PICTURE_WIDTH, EPISODE_PICTURE_HEIGHT, 1, 0, TEXTURE_FORMAT_A8R8G8B8,
                          TEXTURE_POOL_MANAGED, &Picture) != 0)
    return 255;
  // Not scaled: a larger picture is cut at the right and bottom, a smaller
  // one leaves transparent black.
  std::vector<uint32_t> pixels;
  const bool made =
      video.Device != nullptr &&
      FitPicture(file.Data(), file.Size(), EPISODE_PICTURE_WIDTH, EPISODE_PICTURE_HEIGHT, 0, &pixels) == 0 &&
      video.Device->UpdateTexture(Picture, pixels.data()) == 0;
  // The texture exists before the picture is decoded, so a later failure has to give it back.
  // Clearing the pointer keeps ReleaseEpisodePictures from releasing it again.
  if (!made) {
    video_system::ReleaseTexture(Picture);
    Picture = nullptr;
    return 255;
  }
  return 0;
}

uint8_t ScanEpisodes(const char* game_dir, video_system& video, episode_array* episodes) {
  // Pictures go before the list is emptied, while their pointers can still be reached.
  ReleaseEpisodePictures(episodes);
  episodes->Clear();
  // Without a "Levels" folder there is nothing to scan; never look for
  // packages anywhere else.
  std::vector<file_entry> found;
  const bool entered = ChangeDirectory(game_dir) && ChangeDirectory("Levels");
  if (entered) ListFiles("*.epi", &found);
  for (const file_entry& entry : found) {
    if (entry.IsDirectory) continue;
    // The terminating zero needs a byte too: 127 characters fit, 128 do not.
    if (entry.Name.size() >= EPISODE_NAME_BYTES) {
      LogLine(0, "Skipping episode package with too long a name: %s", entry.Name.c_str());
      continue;
    }
    episode e;
    std::memcpy(e.Name, entry.Name.c_str(), entry.Name.size() + 1);
    episode* added = episodes->PushBack(e);
    if (!added) break;
    uint8_t result = added->LoadLevelList("levels.ini", added->Name);
    // An episode without a level could not be played.
    if (result == 0 && added->LevelList.Empty()) result = 255;
    if (result == 0) result = added->LoadPicture(video);
    // The picture is made last and cleans up after itself on failure, so an erased episode holds
    // no texture.
    if (result != 0) episodes->Erase(added);
  }
  ChangeDirectory(game_dir);
  return 0;
}

void ReleaseEpisodePictures(episode_array* episodes) {
  for (episode& e : *episodes) {
    video_system::ReleaseTexture(e.Picture);
    e.Picture = nullptr;
  }
}
