// The generator itself: a second run writes byte-identical data (the game
// package and the episode packages), and it
// refuses to run without an output directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_data_reader.h"

namespace {
std::string Generator() { return std::string(ZARVO_BINARY_DIR) + "/tools/zarvo_gen"; }
}  // namespace

TEST(Generator, SecondRunWritesTheSameBytes) {
  const std::string dir = std::string(ZARVO_BINARY_DIR) + "/test_tools_second_run";
  // The single quotes keep a path with spaces as one shell word. The assignment in front switches
  // leak detection off for the child process only, so that a leak report under the address
  // sanitizer cannot turn a finished run into a nonzero exit status.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + Generator() + "' --out '" + dir + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<uint8_t> first = game_data::ReadWhole(game_data::GamePackagePath());
  const std::vector<uint8_t> second = game_data::ReadWhole(dir + "/game.dat");
  // Two empty vectors compare equal, so without this the comparison below could pass with no data
  // at all.
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "two runs of the generator differ";
  for (const char* episode : {"FirstLight.epi", "DeepField.epi"}) {
    const std::vector<uint8_t> a = game_data::ReadWhole(std::string(ZARVO_GAME_DIR) + "/Levels/" + episode);
    const std::vector<uint8_t> b = game_data::ReadWhole(dir + "/Levels/" + episode);
    ASSERT_FALSE(a.empty()) << episode;
    EXPECT_TRUE(a == b) << episode << " differs between two runs";
  }
}

TEST(Generator, FailsWithoutAnOutputDirectory) {
  // The order of the redirections matters: stderr follows stdout only once stdout already points
  // to /dev/null.
  const std::string command = "'" + Generator() + "' > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}
