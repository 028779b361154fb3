// For review, not a check: with ZARVO_LEVEL_PREVIEWS naming a folder, every
// generated level is loaded by the game and drawn there as a 400 x 300 PNG
// with the generator's own painters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_data_reader.h"
#include "tools/gen/art.h"
#include "tools/gen/episode_writer.h"
#include "tools/gen/media_files.h"
#include "world/game.h"

TEST(LevelPreviews, DrawnForReviewWhenAsked) {
  const char* dir = std::getenv("ZARVO_LEVEL_PREVIEWS");
  if (dir == nullptr) GTEST_SKIP() << "set ZARVO_LEVEL_PREVIEWS to a folder to draw the levels";
  const std::string levels = std::string(ZARVO_GAME_DIR) + "/Levels/";
  game g;
  for (const std::string& package :
       {levels + "FirstLight.epi", levels + "DeepField.epi", game_data::GamePackagePath()}) {
    const game_data::archive a(package);
    ASSERT_TRUE(a.Valid) << package;
    for (const std::string& name : a.Order) {
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lev") != 0) continue;
      ASSERT_EQ(g.LoadLevel(name.c_str(), package.c_str()), 0) << name;
      canvas c(400, 300);
      PaintSpaceBackground(c, 1);
      PaintLevelPreview(c, *g.World);
      EXPECT_TRUE(WriteFileWhole(std::string(dir) + "/" + name + ".png", EncodePng(c)));
    }
  }
}
