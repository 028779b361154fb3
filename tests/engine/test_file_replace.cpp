// Saving through a temporary file: the new contents replace the old file only
// when they were written whole; links stay links and modes are kept; and the
// temporary is a fresh file of the game's own, never a name planted beside
// the target, whatever the target's name.
#include "engine/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files_test_support.h"

using namespace files_test;

namespace {

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    // Names are relative to the current folder, as the game passes them.
    OldDirectory = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(Dir.Path.c_str()));
  }
  void TearDown() override { SetCurrentDirectory(OldDirectory.c_str()); }

  scratch_dir Dir;
  std::string OldDirectory;
};

TEST_F(FileReplaceTest, SwapsInTheNewFileOnlyOnCommit) {
  const std::string target = Dir / "players.dat";
  ASSERT_TRUE(WriteAll(target, "old"));
  {
    file_replacement r;
    ASSERT_TRUE(r.Open(target.c_str()));
    EXPECT_TRUE(FileWrite(r.Handle(), "half", 4));
    // Given up (a write failed, say): the old file stays and no temporary remains.
  }
  bytes back;
  ASSERT_TRUE(ReadAll(target, &back));
  EXPECT_EQ(back, Text("old"));
  EXPECT_EQ(Names(Dir.Path), std::vector<std::string>{"players.dat"});

  file_replacement r;
  ASSERT_TRUE(r.Open(target.c_str()));
  EXPECT_TRUE(FileWrite(r.Handle(), "new contents", 12));
  ASSERT_TRUE(ReadAll(target, &back));
  EXPECT_EQ(back, Text("old"));  // untouched until the commit
  EXPECT_TRUE(r.Commit());
  EXPECT_EQ(r.Handle(), nullptr);
  ASSERT_TRUE(ReadAll(target, &back));
  EXPECT_EQ(back, Text("new contents"));
  EXPECT_EQ(Names(Dir.Path), std::vector<std::string>{"players.dat"});
  EXPECT_FALSE(r.Commit());
}

TEST_F(FileReplaceTest, RefusesWhatCouldNotBeWrittenInPlace) {
  const std::string target = Dir / "system.ini";
  ASSERT_TRUE(WriteAll(target, "old"));
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  file_replacement r;
  EXPECT_FALSE(r.Open(target.c_str()));
  EXPECT_EQ(r.Handle(), nullptr);
  EXPECT_FALSE(r.Commit());
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0777), 0);
  EXPECT_FALSE(r.Open((Dir / "folder").c_str()));
  EXPECT_FALSE(r.Open((Dir / "no/such/dir/file").c_str()));
  bytes back;
  ASSERT_TRUE(ReadAll(target, &back));
  EXPECT_EQ(back, Text("old"));
}

TEST_F(FileReplaceTest, CreatesAMissingTarget) {
  const std::string target = Dir / "new.lev";
  file_replacement r;
  ASSERT_TRUE(r.Open(target.c_str()));
  EXPECT_TRUE(FileWrite(r.Handle(), "lev", 3));
  EXPECT_TRUE(r.Commit());
  bytes back;
  ASSERT_TRUE(ReadAll(target, &back));
  EXPECT_EQ(back, Text("lev"));
}

std::string LinkText(const std::string& link) {
  char buffer[4096];
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

uint32_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<uint32_t>(st.st_mode & 07777) : 0xFFFFFFFFu;
}

bool Save(const std::string& target, const std::string& text) {
  file_replacement r;
  return r.Open(target.c_str()) && FileWrite(r.Handle(), text.data(), static_cast<uint32_t>(text.size())) && r.Commit();
}

// A saved file that is a symbolic link stays one, and the file at the end of
// its chain gets the new contents, its temporary written beside it.
TEST_F(FileReplaceTest, WritesThroughLinksAndKeepsThem) {
  ASSERT_EQ(mkdir((Dir / "elsewhere").c_str(), 0777), 0);
  ASSERT_EQ(mkdir((Dir / "elsewhere/deeper").c_str(), 0777), 0);
  struct link_case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Links;  // link, what it names
    std::string Final;                                       // the file that is written
    bool FinalExists;
  };
  const link_case cases[] = {
      {"absolute", {{"players.dat", Dir / "elsewhere/real.dat"}}, Dir / "elsewhere/real.dat", true},
      {"relative chain",
       {{"system.ini", "elsewhere/first.lnk"}, {Dir / "elsewhere/first.lnk", "deeper/real.ini"}},
       Dir / "elsewhere/deeper/real.ini",
       true},
      {"dangling", {{"scores.dat", "elsewhere/not_yet.dat"}}, Dir / "elsewhere/not_yet.dat", false},
  };
  for (const link_case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.FinalExists) {
      ASSERT_TRUE(WriteAll(c.Final, "stale"));
    }
    for (const auto& link : c.Links) ASSERT_EQ(symlink(link.second.c_str(), link.first.c_str()), 0);
    const std::string first = c.Links.front().first;
    ASSERT_TRUE(Save(first, "fresh"));
    for (const auto& link : c.Links) {
      EXPECT_TRUE(IsLink(link.first)) << link.first;
      EXPECT_EQ(LinkText(link.first), link.second);
    }
    bytes back;
    ASSERT_TRUE(ReadAll(c.Final, &back));
    EXPECT_EQ(back, Text("fresh"));
    for (const std::string& folder : {Dir.Path, Dir / "elsewhere", Dir / "elsewhere/deeper"})
      for (const std::string& name : Names(folder)) EXPECT_EQ(name.find(".zarvo-"), std::string::npos) << name;
  }
}

TEST_F(FileReplaceTest, RefusesALoopOfLinks) {
  ASSERT_EQ(symlink("b.lnk", "a.lnk"), 0);
  ASSERT_EQ(symlink("a.lnk", "b.lnk"), 0);
  file_replacement r;
  EXPECT_FALSE(r.Open("a.lnk"));
  EXPECT_TRUE(IsLink("a.lnk"));
  EXPECT_TRUE(IsLink("b.lnk"));
  EXPECT_EQ(Names(Dir.Path), (std::vector<std::string>{"a.lnk", "b.lnk"}));
}

// Modes are read back by stat: root may write whatever the bits say.
TEST_F(FileReplaceTest, KeepsTheOldFilesMode) {
  for (const uint32_t mode : {0600u, 0640u, 0664u, 0700u, 0666u}) {
    SCOPED_TRACE(mode);
    const std::string target = Dir / "system.ini";
    ASSERT_TRUE(WriteAll(target, "old"));
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(Save(target, "new"));
    EXPECT_EQ(ModeOf(target), mode);
  }
  // Through a link, the file it leads to keeps its mode.
  ASSERT_TRUE(WriteAll(Dir / "real.dat", "old"));
  ASSERT_EQ(chmod((Dir / "real.dat").c_str(), 0600), 0);
  ASSERT_EQ(symlink("real.dat", "players.dat"), 0);
  ASSERT_TRUE(Save("players.dat", "new"));
  EXPECT_EQ(ModeOf(Dir / "real.dat"), 0600u);
  // A file that did not exist gets the usual default.
  const mode_t mask = umask(0);
  umask(mask);
  ASSERT_TRUE(Save(Dir / "fresh.lev", "lev"));
  EXPECT_EQ(ModeOf(Dir / "fresh.lev"), 0666u & ~static_cast<uint32_t>(mask));
}

// A link planted where a temporary might go, pointing out of the folder, is
// never written through: the file it names keeps its contents and mode, a
// dangling one creates nothing, and the saved target is the game's own file.
TEST_F(FileReplaceTest, LinksPlantedAtTemporaryNamesAreNeverWrittenThrough) {
  ASSERT_EQ(mkdir((Dir / "outside").c_str(), 0777), 0);
  const std::string victim = Dir / "outside/victim";
  const std::string unmade = Dir / "outside/unmade";
  for (const char* target : {"players.dat", "system.ini", "level.lev"}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(WriteAll(victim, "not the game's"));
    ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
    ASSERT_TRUE(WriteAll(target, "old"));
    ASSERT_EQ(chmod(target, 0600), 0);
    const std::string planted[] = {std::string(target) + ".tmp", std::string(target) + ".new",
                                   TemporaryPrefix(target) + "AAAAAA", TemporaryPrefix(target) + "zzzzzz"};
    for (size_t i = 0; i < 4; ++i)
      ASSERT_EQ(symlink((i % 2 ? unmade : victim).c_str(), planted[i].c_str()), 0) << planted[i];

    ASSERT_TRUE(Save(target, "fresh"));
    bytes back;
    ASSERT_TRUE(ReadAll(victim, &back));
    EXPECT_EQ(back, Text("not the game's"));
    EXPECT_EQ(ModeOf(victim), 0644u);
    EXPECT_FALSE(Exists(unmade));
    EXPECT_FALSE(IsLink(target));
    ASSERT_TRUE(ReadAll(target, &back));
    EXPECT_EQ(back, Text("fresh"));
    EXPECT_EQ(ModeOf(target), 0600u);
    // Links of the game's own temporary names are leftovers: they go, as links.
    EXPECT_TRUE(IsLink(planted[0]));
    EXPECT_TRUE(IsLink(planted[1]));
    EXPECT_FALSE(Exists(planted[2]));
    EXPECT_FALSE(Exists(planted[3]));
    unlink(planted[0].c_str());
    unlink(planted[1].c_str());
  }
  EXPECT_EQ(Names(Dir.Path), (std::vector<std::string>{"level.lev", "outside", "players.dat", "system.ini"}));
  EXPECT_EQ(Names(Dir / "outside"), std::vector<std::string>{"victim"});
}

// A save that a crash cut short leaves its temporary; the next saves are not
// blocked by it and leave no temporary of that file behind. Names that only
// look alike, and folders, are not the game's to remove.
TEST_F(FileReplaceTest, TemporariesLeftByACrashNeitherBlockNorPileUp) {
  const std::string target = "players.dat";
  ASSERT_TRUE(WriteAll(target, "old"));
  for (int crash = 0; crash < 3; ++crash) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      file_replacement r;
      const bool written = r.Open(target.c_str()) && FileWrite(r.Handle(), "half", 4);
      _exit(written ? 0 : 1);  // ends without committing or cleaning up
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The third crash removed the first two's leftovers before making its own.
  ASSERT_EQ(Names(Dir.Path).size(), 2u);
  const std::string prefix = TemporaryPrefix(target);
  const std::string alike[] = {prefix + "short", prefix + "longer1", TemporaryPrefix("other.dat") + "abcdef"};
  for (const std::string& name : alike) ASSERT_TRUE(WriteAll(name, "keep"));
  ASSERT_EQ(mkdir((prefix + "folder").c_str(), 0777), 0);

  for (int save = 0; save < 3; ++save) ASSERT_TRUE(Save(target, "saved " + std::to_string(save)));
  bytes back;
  ASSERT_TRUE(ReadAll(target, &back));
  EXPECT_EQ(back, Text("saved 2"));
  std::vector<std::string> expected = {target, alike[0], alike[1], alike[2], prefix + "folder"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(Dir.Path), expected);
}

// Every name a file name may be: the temporary's own name fits beside it.
TEST_F(FileReplaceTest, TargetsOfEveryLengthCanBeSaved) {
  for (const size_t length : {1u, 100u, 200u, 251u, 255u}) {
    SCOPED_TRACE(length);
    std::string name(length - (length > 4 ? 4 : 0), 'n');
    if (length > 4) name += ".lev";
    ASSERT_EQ(name.size(), length);
    ASSERT_TRUE(Save(name, "level")) << name;
    bytes back;
    ASSERT_TRUE(ReadAll(name, &back));
    EXPECT_EQ(back, Text("level"));
    EXPECT_EQ(Names(Dir.Path), std::vector<std::string>{name});
    ASSERT_EQ(unlink(name.c_str()), 0);
  }
  // A name cut inside a character keeps its prefix whole characters.
  const std::string wide = std::string(95, 'x') + "\xc3\xa9\xc3\xa9.lev";
  EXPECT_EQ(TemporaryPrefix(wide).substr(0, 96), "." + std::string(95, 'x'));
  EXPECT_EQ(TemporaryPrefix(wide)[96], '.');
  ASSERT_TRUE(Save(wide, "level"));
  EXPECT_EQ(Names(Dir.Path), std::vector<std::string>{wide});
}

}  // namespace
