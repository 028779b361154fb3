/*
 * Checks path lookup, folder listing, wildcard matching, renaming and plain_file against real
 * files, mostly by asking for names in a different case from the one on disk. The fixture builds
 * the same small Levels tree before each test that uses it, and the tests rely on its exact names
 * and one-letter contents. Wildcards and the executable's path are tested without it.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_files.h"

using namespace files_test;

namespace {

class PlatformFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
    // half-built tree.
    ASSERT_FALSE(Dir.Path.empty());
    ASSERT_EQ(mkdir((Dir / "Levels").c_str(), 0777), 0);
    // A folder whose name fits "*.epi", so that the listing test can show folders being matched
    // like files.
    ASSERT_EQ(mkdir((Dir / "Levels/Sub.EPI").c_str(), 0777), 0);
    ASSERT_TRUE(WriteAll(Dir / "Levels/Beta.epi", "b"));
    ASSERT_TRUE(WriteAll(Dir / "Levels/alpha.EPI", "a"));
    ASSERT_TRUE(WriteAll(Dir / "Levels/notes.txt", "n"));
    // Holds ".epi" in the middle only; a pattern that need not reach the end of the name would
    // wrongly list it.
    ASSERT_TRUE(WriteAll(Dir / "Levels/alpha.epi.bak", "x"));
  }
  scratch_dir Dir;
};

TEST_F(PlatformFilesTest, ResolvesEachComponentIgnoringCase) {
  EXPECT_EQ(ResolvePath((Dir.Path + "\\LEVELS\\beta.EPI").c_str()), Dir / "Levels/Beta.epi");
  // The "." component stays in the result; only the case of the others is corrected.
  EXPECT_EQ(ResolvePath((Dir / "levels/./ALPHA.epi").c_str()), Dir / "Levels/./alpha.EPI");
  // An exact name is taken as it stands.
  EXPECT_EQ(ResolvePath((Dir / "Levels/Beta.epi").c_str()), Dir / "Levels/Beta.epi");
  // What matches nothing is kept, so that new files land in the existing folder.
  EXPECT_EQ(ResolvePath((Dir / "levels/New.lev").c_str()), Dir / "Levels/New.lev");
  // Once "none" is not found, the rest is kept as written, although a Levels folder exists one
  // level up.
  EXPECT_EQ(ResolvePath((Dir / "none/levels").c_str()), Dir / "none/levels");
  EXPECT_EQ(ResolvePath(""), "");
  EXPECT_EQ(FoldSeparators("Music\\back1.ogg"), "Music/back1.ogg");
  EXPECT_TRUE(PathExists((Dir / "LEVELS/NOTES.TXT").c_str()));
  EXPECT_TRUE(IsDirectory((Dir / "levels").c_str()));
  EXPECT_FALSE(IsDirectory((Dir / "levels/notes.txt").c_str()));
  EXPECT_TRUE(IsWritableFile((Dir / "levels/notes.txt").c_str()));
  // chmod goes straight to the system, so it needs the exact name on disk.
  ASSERT_EQ(chmod((Dir / "Levels/notes.txt").c_str(), 0444), 0);
  EXPECT_FALSE(IsWritableFile((Dir / "levels/notes.txt").c_str()));
}

TEST_F(PlatformFilesTest, ListsMatchingEntriesSortedWithFolders) {
  std::vector<directory_entry> entries;
  ASSERT_TRUE(ListDirectory((Dir.Path + "\\levels\\*.epi").c_str(), &entries));
  ASSERT_EQ(entries.size(), 3u);
  // The order is by byte value, not alphabetical: 'B' is 0x42, 'S' 0x53 and 'a' 0x61, so alpha.EPI
  // comes last.
  EXPECT_EQ(entries[0].Name, "Beta.epi");
  EXPECT_EQ(entries[1].Name, "Sub.EPI");
  EXPECT_TRUE(entries[1].IsDirectory);
  EXPECT_EQ(entries[2].Name, "alpha.EPI");
  EXPECT_FALSE(entries[2].IsDirectory);
  ASSERT_TRUE(ListDirectory((Dir / "Levels/*").c_str(), &entries));
  // Three .epi entries, notes.txt and alpha.epi.bak make 5: "." and ".." are left out, and the
  // earlier 3 entries are replaced rather than added to.
  EXPECT_EQ(entries.size(), 5u);
  EXPECT_FALSE(ListDirectory((Dir / "Nowhere/*").c_str(), &entries));
  EXPECT_TRUE(entries.empty());
}

TEST(PlatformWildcard, MatchesLikeTheGameExpects) {
  struct wildcard_case {
    const char* Pattern;
    const char* Name;
    bool Match;
  };
  // The pattern must cover the whole name. A star may stand for nothing, as in ".epi", or for
  // several characters: in "aXbYbZc" the two stars can take "X" and "YbZ".
  const wildcard_case cases[] = {
      {"*.epi", "a.epi", true},
      {"*.epi", "A.EPI", true},
      {"*.epi", "a.epi.bak", false},
      {"*.epi", ".epi", true},
      {"*", "anything", true},
      {"?.lev", "a.lev", true},
      {"?.lev", "ab.lev", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"back*.ogg", "back1.ogg", true},
      {"", "", true},
      {"", "a", false},
  };
  for (const wildcard_case& c : cases)
    EXPECT_EQ(MatchWildcard(c.Pattern, c.Name), c.Match) << c.Pattern << " " << c.Name;
}

TEST_F(PlatformFilesTest, CurrentDirectoryAndRename) {
  // The current directory belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const std::string old = GetCurrentDirectory();
  ASSERT_FALSE(old.empty());
  ASSERT_TRUE(SetCurrentDirectory((Dir.Path + "\\LEVELS").c_str()));
  EXPECT_EQ(GetCurrentDirectory(), Dir / "Levels");
  EXPECT_TRUE(RenameFile("NOTES.txt", "Beta.EPI"));  // replaces Beta.epi, found by case
  bytes back;
  ASSERT_TRUE(ReadAll("Beta.epi", &back));
  // "n" is what SetUp wrote to notes.txt, so the target now has the source's contents under its
  // own old spelling.
  EXPECT_EQ(back, Text("n"));
  EXPECT_FALSE(Exists("notes.txt"));
  EXPECT_TRUE(RemoveFile("beta.epi"));
  EXPECT_FALSE(RemoveFile("beta.epi"));
  EXPECT_FALSE(SetCurrentDirectory("no-such-folder"));
  ASSERT_TRUE(SetCurrentDirectory(old.c_str()));
}

TEST(PlatformExecutable, DirectoryHoldsTheRunningProgram) {
  const std::string exe = ExecutablePath();
  const std::string dir = ExecutableDirectory();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.compare(0, dir.size(), dir), 0);
  // The directory comes without its final slash: for "/a/prog" it is "/a", and index 2 of the full
  // path is the separator.
  EXPECT_EQ(exe[dir.size()], '/');
  EXPECT_NE(dir.back(), '/');
}

TEST_F(PlatformFilesTest, PlainFileLoopsAndReportsTheEnd) {
  plain_file f;
  ASSERT_TRUE(f.Create((Dir / "big.bin").c_str()));
  std::vector<uint8_t> data(300000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(f.Write(data.data(), static_cast<uint32_t>(data.size())));
  uint64_t size = 0, at = 0;
  ASSERT_TRUE(f.Size(&size));
  EXPECT_EQ(size, data.size());
  ASSERT_TRUE(f.Seek(0));
  std::vector<uint8_t> back(data.size() + 10);
  uint32_t count = 0;
  // Asking for 10 bytes more than the file holds makes Read return false, yet count still gives
  // the 300000 bytes that did arrive.
  EXPECT_FALSE(f.Read(back.data(), static_cast<uint32_t>(back.size()), &count));
  EXPECT_EQ(count, data.size());
  back.resize(count);
  EXPECT_EQ(back, data);
  ASSERT_TRUE(f.Tell(&at));
  EXPECT_EQ(at, data.size());
  EXPECT_TRUE(f.Close());
  EXPECT_FALSE(f.Close());
  EXPECT_FALSE(f.OpenExisting((Dir / "Levels").c_str()));  // a folder is not a file
  EXPECT_TRUE(f.OpenReadOnly((Dir / "big.bin").c_str()));
}

}  // namespace
