#pragma once
// Episode packages: "levels.ini" (UTF-16LE with its byte-order mark, one
// level file name per line inside "Levels { }"), the 160 x 120 picture
// "episode.tga" (a small rendering of the first level under the title) and
// the packaging of both with the level files into a .epi ZIP. The level
// files come from the game's own level writer (world/level_file.h), built
// from the designs of level_designs.h.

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

class world;
// An opaque episode picture with its title lettered on a space scene; with
// `preview`, the scene is that level drawn small, else a planet and bricks.
canvas PaintEpisodePicture(const std::string& title, uint32_t seed, const world* preview = nullptr);
// Draws what `w` holds onto c, the playfield inside the walls fitted to c.
void PaintLevelPreview(canvas& c, const world& w);

struct level_file {
  std::string Name;            // as listed in "levels.ini"
  std::vector<uint8_t> Bytes;  // written by the game's level writer
};
// The .epi package bytes with `picture` as "episode.tga" (null: the default
// picture of title and seed); empty when the list cannot be written.
std::vector<uint8_t> BuildEpisodePackage(const std::string& title, uint32_t seed, const std::vector<level_file>& levels,
                                         const canvas* picture = nullptr);

// Builds one designed level in `w` (walls, the star background of `seed`,
// then the design) and returns its bytes as the game's level writer saves
// it; empty when a piece cannot be placed or the save fails.
class level_maker;
std::vector<uint8_t> BuildLevelBytes(world& w, uint32_t seed, void (*design)(level_maker&));

// Writes "back.lev" into the game package and the episodes into
// <game_dir>/Levels through the game's level writer. Returns the number of
// episodes written, or -1 when a level or a package cannot be written.
class zip_writer;
int WriteLevels(const std::string& game_dir, zip_writer& game_package);
