#pragma once
// Where world objects send what leaves the world: sounds by slot of the
// shell's sound table, points and spare balls for the game in progress, and
// the floating labels of caught capsules. The shell installs one sink for the
// program; with none installed (tools, most tests) all of it goes nowhere.
// Every sound of the world plays with the repeat value 1.
#include <cstdint>

class world_sink {
 public:
  virtual ~world_sink() = default;
  // Unpositioned effect of sound slot `slot`.
  virtual void PlaySound(int32_t slot) = 0;
  // Positioned effect of sound slot `slot` at (x, y, z) in world units.
  virtual void PlaySound3D(int32_t slot, float x, float y, float z) = 0;
  // Adds `points` to the game's score.
  virtual void AddScore(int32_t points) = 0;
  // One more spare ball for the game in progress.
  virtual void AddSpareBall() = 0;
  // Shows the interface text of table row `text_row` as a label floating up
  // over the play screen.
  virtual void ShowFloatingLabel(int32_t text_row) = 0;
};

// The program's sink, or null. Not owned.
extern world_sink* g_world_sink;
