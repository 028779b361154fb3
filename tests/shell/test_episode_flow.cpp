#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game_system.h"
#include "engine/random.h"
#include "engine/widget_system.h"
#include "platform/files.h"
#include "shell/game_shell.h"
#include "shell/screens.h"
#include "world/game.h"
#include "world/object_template.h"
#include "world/world.h"

namespace {

// The kinds of a world's objects in list order: enough to tell two levels apart.
std::vector<uint32_t> Kinds(const world* w) {
  // An object without a template still adds a 0, so the result has one number per object and a
  // differing count also shows up as a difference.
  std::vector<uint32_t> kinds;
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = w->Objects.Next(o))
    kinds.push_back(o->Template ? o->Template->KindId : 0);
  return kinds;
}

// The shell over the generated game directory, with an episode of three of
// the "FirstLight" levels and best scores of two episodes.
class EpisodeFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    Cwd = GetCurrentDirectory();
    g_game_system = &System;
    Shell.GameDir = ZARVO_GAME_DIR;
    Shell.CreateGame();
    ASSERT_NE(Shell.Game, nullptr);
    std::strcpy(Episode.Name, "FirstLight.epi");
    for (const char* name : {"fl01.lev", "fl02.lev", "fl03.lev"}) {
      level_entry e;
      std::strcpy(e.File, name);
      std::strcpy(e.Package, Episode.Name);
      Episode.LevelList.PushBack(e);
    }
    Shell.CurrentEpisode = &Episode;
  }
  void TearDown() override {
    SetCurrentDirectory(Cwd.c_str());
    g_game_system = nullptr;
  }
  // What loading `file` from `package` in "Levels" puts in a world.
  std::vector<uint32_t> LevelKinds(const char* file, const char* package) {
    // Leaves the process in "Levels". A test that checks the directory the shell chose has to do
    // so before calling this.
    game other;
    SetCurrentDirectory((std::string(ZARVO_GAME_DIR) + "/Levels").c_str());
    EXPECT_EQ(other.LoadLevel(file, package), 0);
    return Kinds(other.World);
  }
  // Appends to the end, so the order of the calls is the order of the stored list; nothing is
  // sorted here.
  void AddScore(const char* episode, uint32_t score) {
    player_record r;
    r.Name[0] = u'A';
    std::strcpy(r.Episode, episode);
    r.Score = score;
    Shell.Players.PushBack(r);
  }
  // The scores of one episode in list order.
  std::vector<uint32_t> Scores(const char* episode) const {
    std::vector<uint32_t> out;
    for (auto* n = Shell.Players.Begin(); n != Shell.Players.End(); n = Shell.Players.Next(n))
      if (std::strcmp(n->Value.Episode, episode) == 0) out.push_back(n->Value.Score);
    return out;
  }
  // Ends the episode with `score` from its last level.
  uint8_t Finish(int32_t score) {
    // End() - 1 is the last entry, so NextLevel finds no successor and takes the end-of-episode
    // path. StartEpisode is skipped, and with it the reset of the score.
    Shell.CurrentLevel = Episode.LevelList.End() - 1;
    Shell.Game->Score = score;
    return Shell.NextLevel();
  }

  std::string Cwd;
  game_system System;
  game_shell Shell;
  episode Episode;
};

}  // namespace

TEST_F(EpisodeFlow, MenuBackgroundComesFromTheGamePackageAndTurns) {
  RandScript({0, 32767});
  ASSERT_EQ(Shell.LoadMenuBackground(), 0);
  EXPECT_EQ(GetCurrentDirectory(), std::string(ZARVO_GAME_DIR));
  int turning = 0;
  world* w = Shell.Game->World;
  ASSERT_GT(w->Objects.Count(), 0u);
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = w->Objects.Next(o)) {
    // Objects without a physics body have no angular velocity to read.
    if (!o->Body) continue;
    const uint32_t kind = o->Template->KindId;
    const dReal* spin = dBodyGetAngularVel(o->Body);
    // Both ends of the ranges count: 0x706 and 0x73b must turn, 0x707 and 0x73c are not looked at.
    const bool spins =
        (kind >= 0x701 && kind <= 0x706) || kind == 0x721 || kind == 0x722 || (kind >= 0x731 && kind <= 0x73b);
    if (spins) {
      ++turning;
      EXPECT_EQ(spin[0], 0);
      EXPECT_EQ(spin[1], 0);
      // The turn is about the z axis alone, between -0.1 and 0.1; the 1e-6 leaves room for float
      // rounding.
      EXPECT_GE(spin[2], -0.1 - 1e-6);
      EXPECT_LE(spin[2], 0.1 + 1e-6);
    }
  }
  // Without this the test would pass on a level that has no turning object, as the loop would
  // check nothing.
  EXPECT_GT(turning, 0);
  RandClearScript();
}

TEST_F(EpisodeFlow, MissingBackgroundLevelFails) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char dir[] = "/tmp/zarvo_flow_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  Shell.GameDir = dir;
  EXPECT_EQ(Shell.LoadMenuBackground(), 255);
  // A failed load, too, must end in the game directory.
  EXPECT_EQ(GetCurrentDirectory(), std::string(dir));
  rmdir(dir);
}

TEST_F(EpisodeFlow, StartsAtTheFirstLevelAndGoesOnLevelByLevel) {
  // Values that differ from a fresh start, so that the 10 balls, zero score and zero time below
  // prove a reset.
  Shell.Game->SpareBalls = 2;
  Shell.Game->Score = 500;
  Shell.Game->PlayTime = 9000;
  EXPECT_EQ(Shell.StartEpisode(), 0);
  EXPECT_EQ(Shell.CurrentLevel, Episode.LevelList.Begin());
  EXPECT_EQ(Shell.Game->SpareBalls, 10);
  EXPECT_EQ(Shell.Game->Score, 0);
  EXPECT_EQ(Shell.Game->PlayTime, 0u);
  EXPECT_EQ(GetCurrentDirectory(), std::string(ZARVO_GAME_DIR) + "/Levels");
  const std::vector<uint32_t> first = Kinds(Shell.Game->World);
  // Comes after the directory check because LevelKinds changes the directory itself.
  EXPECT_EQ(first, LevelKinds("fl01.lev", "FirstLight.epi"));

  // Score and balls carry over to the next level.
  Shell.Game->Score = 1234;
  Shell.Game->SpareBalls = 7;
  EXPECT_EQ(Shell.NextLevel(), 0);
  EXPECT_EQ(Shell.CurrentLevel, Episode.LevelList.Begin() + 1);
  EXPECT_EQ(Kinds(Shell.Game->World), LevelKinds("fl02.lev", "FirstLight.epi"));
  EXPECT_EQ(Shell.Game->Score, 1234);
  EXPECT_EQ(Shell.Game->SpareBalls, 7);
}

TEST_F(EpisodeFlow, EndOfTheEpisodeFilesTheScoreAndBringsBackTheMenuLevel) {
  widget root;
  root.Id = SCREEN_PLAY;
  System.Widgets.Add(root);
  // Hangs below the play screen through ParentId; its disappearance shows that the whole subtree
  // goes, not just the root.
  widget child;
  child.Id = SCREEN_PLAY + 1;
  child.ParentId = SCREEN_PLAY;
  System.Widgets.Add(child);
  // A state other than GAME_RUNNING, so the check further down can see that the menu level set it
  // anew.
  Shell.Game->SetState(GAME_OVER);

  EXPECT_EQ(Finish(300), 255);
  // Ranks count from 0, so the first score of an episode gets 0.
  EXPECT_EQ(Shell.LastRank, 0);
  EXPECT_EQ(Scores("FirstLight.epi"), std::vector<uint32_t>{300});
  const player_record& r = Shell.Players.Begin()->Value;
  // A new record's name is 23 blanks with the terminator at index 23.
  for (uint32_t i = 0; i < 23; ++i) EXPECT_EQ(r.Name[i], u' ');
  EXPECT_EQ(r.Name[23], 0);
  EXPECT_EQ(System.Widgets.Find(SCREEN_PLAY), nullptr);
  EXPECT_EQ(System.Widgets.Find(SCREEN_PLAY + 1), nullptr);
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
  EXPECT_EQ(GetCurrentDirectory(), std::string(ZARVO_GAME_DIR));
  // The reference for the menu level: the same file loaded straight into a separate game.
  game menu;
  SetCurrentDirectory(ZARVO_GAME_DIR);
  ASSERT_EQ(menu.LoadLevel("back.lev", "game.dat"), 0);
  EXPECT_EQ(Kinds(Shell.Game->World), Kinds(menu.World));
}

TEST_F(EpisodeFlow, RankAmongTheSevenBestOfTheEpisode) {
  struct row {
    const char* what;
    uint32_t score;
    int32_t rank;
    std::vector<uint32_t> after;
  };
  const std::vector<uint32_t> stored = {700, 600, 500, 400, 300, 200, 100};
  const row rows[] = {
      {"above all", 900, 0, {900, 700, 600, 500, 400, 300, 200}},
      {"tie goes first", 500, 2, {700, 600, 500, 500, 400, 300, 200}},
      {"below all", 50, -1, stored},
      {"equal to the last", 100, 6, {700, 600, 500, 400, 300, 200, 100}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    Shell.Players.Clear();
    AddScore("Other.epi", 1);  // other episodes are neither counted nor moved
    for (uint32_t s : stored) {
      AddScore("FirstLight.epi", s);
      AddScore("Other.epi", s + 1);
    }
    // Nor is a record of a version the game does not know, kept for the file.
    player_record foreign;
    foreign.Foreign = true;
    foreign.ForeignBytes[0] = 9;
    Shell.Players.Insert(Shell.Players.Next(Shell.Players.Begin()), foreign);
    Finish(static_cast<int32_t>(r.score));
    EXPECT_EQ(Shell.LastRank, r.rank);
    EXPECT_EQ(Scores("FirstLight.epi"), r.after);
    EXPECT_EQ(Scores("Other.epi").size(), 8u);
    EXPECT_EQ(Shell.Players.Begin()->Value.Score, 1u);
    EXPECT_TRUE(Shell.Players.Next(Shell.Players.Begin())->Value.Foreign);
    EXPECT_EQ(Shell.Players.Count(), 16u);
  }
}

TEST_F(EpisodeFlow, FewStoredScoresAlwaysTakeTheNewOne) {
  AddScore("Other.epi", 5);
  AddScore("FirstLight.epi", 10);
  // With one score stored there is room among the seven, so even 0 is filed, behind the 10 at rank
  // 1.
  Finish(0);
  EXPECT_EQ(Shell.LastRank, 1);
  EXPECT_EQ(Scores("FirstLight.epi"), (std::vector<uint32_t>{10, 0}));
  // Appended at the end of the list when the walk ran through it.
  EXPECT_EQ(Shell.Players.Prev(Shell.Players.End())->Value.Score, 0u);
}

TEST_F(EpisodeFlow, NoEpisodeOrAStrayLevelPointerIsHarmless) {
  Shell.CurrentEpisode = nullptr;
  EXPECT_EQ(Shell.StartEpisode(), 0);
  EXPECT_EQ(Shell.CurrentLevel, nullptr);
  EXPECT_EQ(Shell.NextLevel(), 255);
  // With no episode set, NextLevel still reports the end but files no record.
  EXPECT_TRUE(Shell.Players.Begin() == Shell.Players.End());

  // A level pointer that is not one of the episode's entries ends the episode.
  Shell.CurrentEpisode = &Episode;
  // A local entry, so its address cannot match one inside the episode's list.
  level_entry stray;
  Shell.CurrentLevel = &stray;
  Shell.Game->Score = 42;
  EXPECT_EQ(Shell.NextLevel(), 255);
  EXPECT_EQ(Scores("FirstLight.epi"), std::vector<uint32_t>{42});
}
