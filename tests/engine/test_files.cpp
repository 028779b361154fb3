// The engine's folder services: entering folders by the game's names and
// listing them.
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/scratch_files.h"

using namespace files_test;

namespace {

// The tree covers what a listing must tell apart: a folder whose name ends like a file's, the same
// extension in both cases, and a file that does not match.
class engine_files : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    Cwd = cwd;
    ASSERT_EQ(mkdir((Dir / "Levels").c_str(), 0777), 0);
    ASSERT_EQ(mkdir((Dir / "Levels/Old.epi").c_str(), 0777), 0);
    ASSERT_TRUE(WriteAll(Dir / "Levels/b.epi", "b"));
    ASSERT_TRUE(WriteAll(Dir / "Levels/A.EPI", "a"));
    ASSERT_TRUE(WriteAll(Dir / "Levels/notes.txt", "n"));
  }
  // ChangeDirectory moves the whole process, so each test has to hand back the folder it started
  // in.
  void TearDown() override { ASSERT_EQ(chdir(Cwd.c_str()), 0); }
  scratch_dir Dir;
  std::string Cwd;
};

TEST_F(engine_files, EntersFoldersByTheGamesNames) {
  ASSERT_TRUE(ChangeDirectory(Dir.Path.c_str()));
  EXPECT_TRUE(ChangeDirectory("LEVELS")) << "letters in either case";
  // The bare name resolves just when the working folder really moved, which the return value alone
  // would not prove.
  EXPECT_TRUE(Exists("notes.txt"));
  ASSERT_TRUE(ChangeDirectory(Dir.Path.c_str()));
  EXPECT_TRUE(ChangeDirectory("levels\\old.EPI")) << "'\\\\' between components";
  EXPECT_FALSE(ChangeDirectory("Missing"));
  EXPECT_FALSE(ChangeDirectory((Dir / "Levels/notes.txt").c_str())) << "a file is no folder";
}

TEST_F(engine_files, ListsMatchingEntriesSortedByName) {
  // The stale entry shows that a listing replaces the vector's contents and does not append to
  // them.
  std::vector<file_entry> found = {{"left over", false}};
  ASSERT_TRUE(ListFiles((Dir / "levels/*.epi").c_str(), &found));
  // Matching ignores case and takes folders too, but sorting goes by character code: 'A' (65), 'O'
  // (79), 'b' (98). Sorting without case would put "b.epi" second.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].Name, "A.EPI");
  EXPECT_FALSE(found[0].IsDirectory);
  EXPECT_EQ(found[1].Name, "Old.epi");
  EXPECT_TRUE(found[1].IsDirectory);
  EXPECT_EQ(found[2].Name, "b.epi");
  ASSERT_TRUE(ChangeDirectory((Dir / "Levels").c_str()));
  ASSERT_TRUE(ListFiles("*.txt", &found)) << "the working folder";
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Name, "notes.txt");
  // A failed listing also empties the vector, so results of the previous call cannot be taken for
  // new ones.
  EXPECT_FALSE(ListFiles((Dir / "Missing/*").c_str(), &found));
  EXPECT_TRUE(found.empty());
}

}  // namespace
