#pragma once
// Episode packages: each "*.epi" in the "Levels" folder of the game directory
// is a ZIP package holding a level list "levels.ini" (UTF-16LE text, its first
// unit a byte-order mark) and a 160 x 120 picture "episode.tga". The scan at
// start-up keeps, in directory order, every package whose list names at least
// one level and whose picture could be made; nothing is reported for those it
// leaves out. The scan always ends in the game directory. A plain file of
// either name in "Levels" is read for every package instead of its member.
// Names are kept in 128-byte fields; a package whose name does not fit is
// skipped (its best scores could not be filed under it).
#include <cstddef>
#include <cstdint>

#include "engine/containers.h"

class texture;
class video_system;
struct file_handle;

constexpr uint32_t EPISODE_NAME_BYTES = 128;
constexpr int32_t EPISODE_PICTURE_WIDTH = 160;
constexpr int32_t EPISODE_PICTURE_HEIGHT = 120;

struct level_entry {
  char File[EPISODE_NAME_BYTES] = {};     // level file name as listed, zero-terminated
  char Package[EPISODE_NAME_BYTES] = {};  // the package it is loaded from (the episode's Name)
};

// One episode. `Picture` belongs to the episode list's owner, which releases
// it before the video system shuts down (copies of an episode share it).
struct episode {
  char Name[EPISODE_NAME_BYTES] = {};  // the package's file name in "Levels"
  growable_array<level_entry, 10> LevelList;
  texture* Picture = nullptr;

  // Reads the level list `name` (plain file first, then the member of
  // `package`). 0; 5 when it cannot be opened or closed.
  uint8_t LoadLevelList(const char* name, const char* package);
  // Reads the open file whole and takes its level list. 0.
  uint8_t ParseLevelList(file_handle* file);
  // Takes the level list of the file bytes (the first two are the mark);
  // any size is safe.
  void ParseLevelListImage(const uint8_t* data, size_t size);
  // Makes `Picture` from "episode.tga": its top left 160 x 120 pixels, a
  // smaller picture padded with transparent black. 0; 5 when the file cannot
  // be opened; 255 when it cannot be read or decoded or no texture can be made.
  uint8_t LoadPicture(video_system& video);
};

using episode_array = growable_array<episode, 10>;

// Scans "Levels" below `game_dir` (an absolute folder) into `episodes`
// (emptied first), with pictures made by `video`, and makes `game_dir` the
// current folder again. Always 0.
uint8_t ScanEpisodes(const char* game_dir, video_system& video, episode_array* episodes);
// Releases the pictures of every episode.
void ReleaseEpisodePictures(episode_array* episodes);
