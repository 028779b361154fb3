#pragma once
// Episode packages: "levels.ini" (UTF-16LE with its byte-order mark, one
// level file name per line inside "Levels { }"), the 160 x 120 picture
// "episode.tga" and the packaging of both with the level files into a .epi
// ZIP. The level files themselves come from the game's own level writer;
// until the generator has one, no episode is written (see WriteLevels).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/canvas.h"

constexpr int EPISODE_PICTURE_WIDTH = 160;
constexpr int EPISODE_PICTURE_HEIGHT = 120;

// True when the name can stand in a level list: not empty, printable ASCII,
// and none of the list's separators (space, tab, ";", "=", "//", "{", "}")
// nor the word "Levels".
bool IsListableLevelName(const std::string& name);

// The level list; empty when a name cannot be listed.
std::vector<uint8_t> EncodeLevelsIni(const std::vector<std::string>& level_files);

// An opaque episode picture with its title lettered on a space scene.
canvas PaintEpisodePicture(const std::string& title, uint32_t seed);

struct level_file {
  std::string Name;            // as listed in "levels.ini"
  std::vector<uint8_t> Bytes;  // written by the game's level writer
};
// The .epi package bytes; empty when the list cannot be written.
std::vector<uint8_t> BuildEpisodePackage(const std::string& title, uint32_t seed, const std::vector<level_file>& levels);

// Writes "back.lev" into the game package and the episodes into
// <game_dir>/Levels through the game's level writer. Returns the number of
// episodes written; with no level writer in the generator yet, it writes
// nothing and returns 0.
class zip_writer;
int WriteLevels(const std::string& game_dir, zip_writer& game_package);
