#pragma once
// The designed levels: the menu background "back.lev" and the episodes, each
// a list of levels played in order. A design only places pieces through a
// level_maker; the writer starts every level (walls and a star background
// from the level's seed) and saves it through the game's own level writer.
#include <cstdint>
#include <vector>

class level_maker;

using level_build = void (*)(level_maker& m);

struct level_design {
  const char* File;  // name in the episode package and its "levels.ini"
  uint32_t Seed;     // star background and every other random choice
  level_build Build;
};

struct episode_design {
  const char* Package;  // file name in "Levels"
  const char* Title;    // lettered on the episode picture
  uint32_t Seed;        // the picture's sky
  std::vector<level_design> Levels;
};

// The menu background: a running field behind the menus.
void BuildMenuBackground(level_maker& m);
constexpr uint32_t kMenuBackgroundSeed = 20061;

// Every episode, in the order they are written.
const std::vector<episode_design>& EpisodeDesigns();
