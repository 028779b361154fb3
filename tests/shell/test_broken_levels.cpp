// Episodes whose packages hold level files that cannot be loaded: such a level
// is never played. It is passed over with a log line as if it had been
// completed (without a bonus), and the menu background is as it always is
// once the episode is over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "menu_screens_fixture.h"
#include "world/object_template.h"

namespace {

using files_test::bytes;

std::vector<uint32_t> Kinds(const world* w) {
  std::vector<uint32_t> kinds;
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = w->Objects.Next(o))
    kinds.push_back(o->Template ? o->Template->KindId : 0);
  return kinds;
}

bytes GeneratedLevel(const char* name) {
  const std::string package = std::string(ZARVO_GAME_DIR) + "/Levels/FirstLight.epi";
  file_handle* f = FileOpenRead(name, package.c_str(), FILE_MODE_PACKAGE_ONLY);
  EXPECT_NE(f, nullptr) << name;
  if (!f) return {};
  bytes b(FileGetSize(f));
  EXPECT_TRUE(FileRead(f, b.data(), static_cast<uint32_t>(b.size()), nullptr));
  FileClose(f);
  return b;
}

// Every way a listed level can fail before it is played. "missing.lev" is
// listed but not in the package.
struct broken_level {
  const char* File;
  bytes Data;
};

std::vector<broken_level> BrokenKinds() {
  const bytes good = GeneratedLevel("fl01.lev");
  if (good.size() < 64) return {};
  bytes nan_box = good;
  files_test::Set32(&nan_box, 8, 0x7FC00000u);  // the world box's min x
  bytes version = good;
  files_test::Set32(&version, 0, 2);
  bytes half = good;
  half.resize(good.size() / 2);
  return {{"garbage.lev", files_test::Text("no level at all, just some words in a file")},
          {"empty.lev", {}},
          {"nanbox.lev", nan_box},
          {"version2.lev", version},
          {"missing.lev", {}},
          {"half.lev", half}};
}

class BrokenLevels : public MenuScreens {
 protected:
  void SetUp() override {
    MenuScreens::SetUp();
    MakeScratchGameDir();
    ASSERT_EQ(symlink((std::string(ZARVO_GAME_DIR) + "/game.dat").c_str(), (Scratch + "/game.dat").c_str()), 0);
    ASSERT_EQ(mkdir((Scratch + "/Levels").c_str(), 0755), 0);
    ASSERT_TRUE(SetCurrentDirectory(Scratch.c_str()));
    System.Console.Init(1);
    Good1 = GeneratedLevel("fl01.lev");
    Good2 = GeneratedLevel("fl02.lev");
    ASSERT_EQ(Shell.LoadMenuBackground(), 0);
    MenuKinds = Kinds(Shell.Game->World);
  }
  void TearDown() override {
    System.Console.Deinit();
    MenuScreens::TearDown();
  }
  // "Broken.epi" listing `files` in order; every one of `members` is in it.
  void Episode(const std::vector<const char*>& files, const std::vector<broken_level>& members) {
    std::vector<files_test::zip_member> zip;
    for (const broken_level& m : members)
      if (std::strcmp(m.File, "missing.lev") != 0) zip.push_back({m.File, m.Data, 8, "", ""});
    ASSERT_TRUE(files_test::WriteAll(Scratch + "/Levels/Broken.epi", files_test::BuildZip(zip)));
    Shell.Episodes = episode_array();
    episode e;
    std::strcpy(e.Name, "Broken.epi");
    for (const char* f : files) {
      level_entry l;
      std::strcpy(l.File, f);
      std::strcpy(l.Package, e.Name);
      e.LevelList.PushBack(l);
    }
    Shell.Episodes.PushBack(e);
    Shell.CurrentEpisode = Shell.EpisodePage = Shell.Episodes.Begin();
  }
  std::vector<broken_level> WithGood(std::vector<broken_level> members) const {
    members.push_back({"good1.lev", Good1});
    members.push_back({"good2.lev", Good2});
    return members;
  }
  std::vector<uint32_t> KindsOf(const bytes& level) {
    files_test::WriteAll(Scratch + "/probe.lev", level);
    game other;
    SetCurrentDirectory(Scratch.c_str());
    EXPECT_EQ(other.LoadLevel("probe.lev", nullptr), 0);
    unlink((Scratch + "/probe.lev").c_str());
    return Kinds(other.World);
  }
  // The menu level's objects first: what the menu view sends in is appended.
  bool HoldsMenuLevel() const {
    const std::vector<uint32_t> now = Kinds(Shell.Game->World);
    return now.size() >= MenuKinds.size() && std::equal(MenuKinds.begin(), MenuKinds.end(), now.begin());
  }
  size_t Index() const { return static_cast<size_t>(Shell.CurrentLevel - Shell.CurrentEpisode->LevelList.Begin()); }
  std::vector<std::string> Skipped() const {
    std::vector<std::string> out;
    files_test::bytes b;
    if (!files_test::ReadAll(Scratch + "/console.log", &b)) return out;
    std::string line;
    for (size_t i = 2; i + 1 < b.size(); i += 2) {
      if (b[i] == '\n') {
        if (line.rfind("Skipping level ", 0) == 0) out.push_back(line);
        line.clear();
      } else {
        line += static_cast<char>(b[i]);
      }
    }
    return out;
  }
  static std::string SkipLine(const char* file) {
    return std::string("Skipping level ") + file + " of episode Broken.epi: it cannot be loaded";
  }

  bytes Good1, Good2;
  std::vector<uint32_t> MenuKinds;
};

}  // namespace

// One broken level of each kind between two good ones: play goes from the
// first good level straight to the second, score and balls carried over.
TEST_F(BrokenLevels, EachKindIsSkippedBetweenGoodLevels) {
  const std::vector<uint32_t> first = KindsOf(Good1), second = KindsOf(Good2);
  ASSERT_NE(first, second);
  ASSERT_EQ(BrokenKinds().size(), 6u);
  for (const broken_level& broken : BrokenKinds()) {
    SCOPED_TRACE(broken.File);
    System.Widgets.RemoveAll();
    Episode({"good1.lev", broken.File, "good2.lev"}, WithGood({broken}));
    ASSERT_EQ(Shell.StartEpisode(), 0);
    EXPECT_EQ(Index(), 0u);
    EXPECT_EQ(Kinds(Shell.Game->World), first);
    System.Widgets.Update();
    EXPECT_TRUE(Has(SCREEN_PLAY));

    Shell.Game->Score = 4321;
    Shell.Game->SpareBalls = 6;
    EXPECT_EQ(Shell.NextLevel(), 0);
    EXPECT_EQ(Index(), 2u);
    EXPECT_EQ(Kinds(Shell.Game->World), second);
    EXPECT_EQ(Shell.Game->Score, 4321);
    EXPECT_EQ(Shell.Game->SpareBalls, 6);
    ASSERT_FALSE(Skipped().empty());
    EXPECT_EQ(Skipped().back(), SkipLine(broken.File));
    System.Widgets.Update();
    EXPECT_TRUE(Has(SCREEN_PLAY));
    EXPECT_FALSE(Has(SCREEN_BEST_TIMES));
  }
  EXPECT_EQ(Skipped().size(), BrokenKinds().size());
}

// Broken levels first, between and last: the episode starts at its first good
// level, and after the last good one it ends with its table, the score filed
// and the menu background running as always.
TEST_F(BrokenLevels, LeadingAndTrailingBrokenLevelsEndWithTheTable) {
  Episode(
      {"garbage.lev", "empty.lev", "good1.lev", "nanbox.lev", "version2.lev", "missing.lev", "good2.lev", "half.lev"},
      WithGood(BrokenKinds()));
  Shell.Game->Score = 77;
  ASSERT_EQ(Shell.StartEpisode(), 0);
  EXPECT_EQ(Index(), 2u);
  EXPECT_EQ(Shell.Game->Score, 0);
  EXPECT_EQ(Shell.Game->SpareBalls, 10);
  EXPECT_EQ(Kinds(Shell.Game->World), KindsOf(Good1));
  EXPECT_EQ(Skipped(), (std::vector<std::string>{SkipLine("garbage.lev"), SkipLine("empty.lev")}));

  ASSERT_EQ(Shell.NextLevel(), 0);
  EXPECT_EQ(Index(), 6u);
  EXPECT_EQ(Kinds(Shell.Game->World), KindsOf(Good2));

  Shell.Game->Score = 900;
  EXPECT_EQ(Shell.NextLevel(), 255);
  ASSERT_EQ(Skipped().size(), 6u);
  EXPECT_EQ(Skipped().back(), SkipLine("half.lev"));
  System.Widgets.Update();
  EXPECT_FALSE(Has(SCREEN_PLAY));
  EXPECT_TRUE(Has(SCREEN_BEST_TIMES));
  EXPECT_EQ(Shell.LastRank, 0);
  ASSERT_EQ(Shell.Players.Count(), 1u);
  EXPECT_EQ(Shell.Players.Begin()->Value.Score, 900u);
  EXPECT_TRUE(HoldsMenuLevel());
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
  EXPECT_EQ(GetCurrentDirectory(), Scratch);
}

// An episode none of whose levels loads was never played: no score is filed,
// the menu background runs on, and the player is back at the episode menu.
TEST_F(BrokenLevels, AnEpisodeWithoutAPlayableLevelLeadsBackToTheEpisodeMenu) {
  std::vector<const char*> files;
  for (const broken_level& b : BrokenKinds()) files.push_back(b.File);
  Episode(files, BrokenKinds());
  ASSERT_EQ(Shell.CreateBatMenu(), 0);
  Click(SCREEN_BAT_MENU, 0xc64);
  EXPECT_EQ(Skipped().size(), files.size());
  EXPECT_FALSE(Has(SCREEN_PLAY));
  EXPECT_FALSE(Has(SCREEN_BAT_MENU));
  EXPECT_TRUE(Has(SCREEN_EPISODES));
  EXPECT_FALSE(Has(SCREEN_BEST_TIMES));
  EXPECT_EQ(Shell.Players.Count(), 0u);
  EXPECT_TRUE(HoldsMenuLevel());
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
  EXPECT_EQ(GetCurrentDirectory(), Scratch);
}

// A listed name that is absolute or goes up a folder is never opened, though
// a level file stands where it leads: it is skipped like a broken level. A
// name that merely holds two dots is an ordinary name.
TEST_F(BrokenLevels, NamesLeadingOutOfTheLevelsFolderAreNotOpened) {
  ASSERT_TRUE(files_test::WriteAll(Scratch + "/outside.lev", Good2));
  ASSERT_EQ(mkdir((Scratch + "/Levels/sub").c_str(), 0755), 0);
  ASSERT_TRUE(files_test::WriteAll(Scratch + "/Levels/sub/x.lev", Good2));
  const std::string absolute = Scratch + "/outside.lev";
  ASSERT_LT(absolute.size(), sizeof(level_entry::File));
  const std::vector<const char*> outward = {"../outside.lev",        "..\\outside.lev",     absolute.c_str(),
                                            "sub/../../outside.lev", "sub\\..\\sub\\x.lev", "/dev/zero"};
  std::vector<const char*> files = outward;
  files.push_back("good1.lev");
  files.push_back("a..b.lev");
  Episode(files, {{"good1.lev", Good1}, {"a..b.lev", Good2}});
  ASSERT_EQ(Shell.StartEpisode(), 0);
  EXPECT_EQ(Index(), outward.size());
  EXPECT_EQ(Kinds(Shell.Game->World), KindsOf(Good1));
  std::vector<std::string> lines;
  for (const char* f : outward) lines.push_back(SkipLine(f));
  EXPECT_EQ(Skipped(), lines);

  ASSERT_EQ(Shell.NextLevel(), 0);
  EXPECT_EQ(Index(), outward.size() + 1);
  EXPECT_EQ(Kinds(Shell.Game->World), KindsOf(Good2));
  EXPECT_EQ(Skipped().size(), outward.size());
}
