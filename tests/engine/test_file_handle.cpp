#include "engine/file_handle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/package_file.h"
#include "files_test_support.h"

using namespace files_test;

namespace {

class FileHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    // Names are relative to the current folder, as the game passes them.
    OldDirectory = GetCurrentDirectory();
    // The tests below write names such as "font.tga" without a folder; with the working folder
    // left where it was, those files would land wherever the test program was started.
    ASSERT_TRUE(SetCurrentDirectory(Dir.Path.c_str()));
    Package = Dir / "game.dat";
    // The members serve different tests: "font.tga" is the name that plain files will compete
    // with, "Music/back1.ogg" holds ten digits so that the byte at offset n is the digit n, and
    // "only.txt" has no plain counterpart.
    ASSERT_TRUE(WriteAll(Package, BuildZip({{"font.tga", Text("member font"), 8, "", ""},
                                            {"Music/back1.ogg", Text("0123456789"), 0, "", ""},
                                            {"only.txt", Text("only in the package"), 8, "", ""}})));
  }

  // Takes the whole file in one read from the current position, so the handle must still stand at
  // its start. The string gets its full size first because FileRead fills memory the caller
  // provides.
  static std::string ReadText(file_handle* h) {
    std::string s(FileGetSize(h), '\0');
    uint32_t count = 0;
    EXPECT_TRUE(FileRead(h, &s[0], static_cast<uint32_t>(s.size()), &count));
    EXPECT_EQ(count, s.size());
    return s;
  }

  // The working folder belongs to the whole process, so without this the next test would start
  // inside this test's scratch folder.
  void TearDown() override { SetCurrentDirectory(OldDirectory.c_str()); }

  scratch_dir Dir;
  std::string OldDirectory;
  std::string Package;
};

// With mode 0 the plain file is tried first: both sources hold "font.tga", and kind and text show
// that the package was passed over.
TEST_F(FileHandleTest, PlainFileOverridesMemberOfTheSameName) {
  ASSERT_TRUE(WriteAll("font.tga", "plain font"));
  file_handle* h = FileOpenRead("font.tga", Package.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Kind, FILE_KIND_PLAIN);
  EXPECT_EQ(ReadText(h), "plain font");
  EXPECT_TRUE(FileClose(h));
}

// Write permission decides even though the file is opened for reading: mode 0444 leaves it
// readable, yet the open skips it and takes the member from the package.
TEST_F(FileHandleTest, ReadOnlyPlainFileCountsAsMissing) {
  const std::string plain = "font.tga";
  ASSERT_TRUE(WriteAll(plain, "plain font"));
  ASSERT_EQ(chmod(plain.c_str(), 0444), 0);
  file_handle* h = FileOpenRead(plain.c_str(), Package.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Kind, FILE_KIND_MEMBER);
  EXPECT_EQ(ReadText(h), "member font");
  EXPECT_TRUE(FileClose(h));
  // Without a package to fall back on, the open fails.
  EXPECT_EQ(FileOpenRead(plain.c_str(), nullptr, 0), nullptr);
}

TEST_F(FileHandleTest, ModesChooseWhereToLook) {
  const std::string plain = "font.tga";
  ASSERT_TRUE(WriteAll(plain, "plain font"));
  struct mode_case {
    uint32_t Mode;
    uint32_t Kind;  // 0: no handle
  };
  // A mode with 2 set gives the plain file, even when 1 is set too (3). A mode with 1 set and 2
  // clear goes to the package (1 and 5). The higher bits in 5 and 0x102 change nothing.
  const mode_case cases[] = {{0, FILE_KIND_PLAIN}, {1, FILE_KIND_MEMBER}, {2, FILE_KIND_PLAIN},
                             {3, FILE_KIND_PLAIN}, {5, FILE_KIND_MEMBER}, {0x102, FILE_KIND_PLAIN}};
  for (const mode_case& c : cases) {
    file_handle* h = FileOpenRead(plain.c_str(), Package.c_str(), c.Mode);
    ASSERT_NE(h, nullptr) << c.Mode;
    EXPECT_EQ(h->Kind, c.Kind) << c.Mode;
    FileClose(h);
  }
  // The member alone: mode 2 never looks into the package.
  EXPECT_EQ(FileOpenRead("only.txt", Package.c_str(), 2), nullptr);
  // The same name with mode 0 succeeds, because the search goes on to the package once no plain
  // file is found.
  file_handle* h = FileOpenRead("only.txt", Package.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ReadText(h), "only in the package");
  FileClose(h);
}

// Null is the one sign of failure, whether the package is absent, the name is in neither place or
// the name itself is null. Closing a null handle succeeds, so a caller may close without testing
// first.
TEST_F(FileHandleTest, MissingFileAndMissingPackageGiveNullAndCreateNothing) {
  const std::string missing_package = Dir / "none.dat";
  EXPECT_EQ(FileOpenRead((Dir / "nothing.txt").c_str(), missing_package.c_str(), 0), nullptr);
  EXPECT_FALSE(Exists(missing_package));
  EXPECT_EQ(FileOpenRead("nothing.txt", Package.c_str(), 0), nullptr);
  EXPECT_EQ(FileOpenRead(nullptr, Package.c_str(), 0), nullptr);
  EXPECT_TRUE(FileClose(nullptr));
}

// A member and a plain file of the same ten bytes behave alike at their ends.
TEST_F(FileHandleTest, SeekTellAndReadsAtTheEndMatchForBothKinds) {
  ASSERT_TRUE(WriteAll(Dir / "ten.bin", "0123456789"));
  file_handle* plain = FileOpenRead((Dir / "ten.bin").c_str(), nullptr, 0);
  // Both the separator and the case differ from the stored name "Music/back1.ogg", so this open
  // also checks that member names are folded.
  file_handle* member = FileOpenRead("music\\BACK1.ogg", Package.c_str(), 0);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(member->Kind, FILE_KIND_MEMBER);
  for (file_handle* h : {plain, member}) {
    SCOPED_TRACE(h->Kind);
    EXPECT_EQ(FileGetSize(h), 10u);
    EXPECT_EQ(FileTell(h), 0u);
    // No read below can yield 99, so a count of 0 proves that FileRead stored it and did not leave
    // the variable alone.
    uint32_t count = 99;
    char buf[16] = {};
    EXPECT_TRUE(FileRead(h, buf, 0, &count));  // 0 bytes always succeed
    EXPECT_EQ(count, 0u);
    // The position just behind the last byte is legal for both kinds; reading zero bytes there
    // succeeds, and the count pointer may be null.
    EXPECT_TRUE(FileSeek(h, 10));  // exactly the size
    EXPECT_EQ(FileTell(h), 10u);
    EXPECT_TRUE(FileRead(h, buf, 0, nullptr));
    // From offset 6 just 4 of the 8 requested bytes remain. The call returns false although it
    // delivered data, so a caller that accepts short reads has to look at the count, and the
    // position ends at 10.
    ASSERT_TRUE(FileSeek(h, 6));
    // A read past the end delivers what remains and says how much.
    EXPECT_FALSE(FileRead(h, buf, 8, &count));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(FileTell(h), 10u);
    EXPECT_FALSE(FileRead(h, buf, 1, &count));
    EXPECT_EQ(count, 0u);
    // Having run into the end does not spoil the handle: a seek back makes reads work again. This
    // read leaves both handles at 2 + 3 = 5, the position the check after the loop expects.
    ASSERT_TRUE(FileSeek(h, 2));
    EXPECT_TRUE(FileRead(h, buf, 3, &count));
    EXPECT_EQ(std::string(buf, 3), "234");
  }
  // Only a member refuses a position past its end, and keeps its position.
  EXPECT_FALSE(FileSeek(member, 11));
  EXPECT_EQ(FileTell(member), 5u);
  // The largest 32-bit offset must be refused as well; taken as a signed number it would be -1 and
  // slip past a check against the size.
  EXPECT_FALSE(FileSeek(member, 0xFFFFFFFFu));
  EXPECT_TRUE(FileClose(plain));
  EXPECT_TRUE(FileClose(member));
}

TEST_F(FileHandleTest, MemberDataEndsInAZeroByte) {
  file_handle* h = FileOpenRead("font.tga", Package.c_str(), 0);
  ASSERT_NE(h, nullptr);
  // The index equals the size, one place behind the last data byte, so text in a member can be
  // handled as a zero-terminated string without a copy.
  EXPECT_EQ(h->Entry->Data[FileGetSize(h)], 0);
  EXPECT_FALSE(FileWrite(h, "x", 1));  // members are never written
  FileClose(h);
}

// Opening for writing empties the file at once, before any write. Without that, three bytes over
// the old text would leave "newuch longer old content".
TEST_F(FileHandleTest, WriteCreatesOrTruncatesAndReadsBack) {
  const std::string path = Dir / "out.bin";
  ASSERT_TRUE(WriteAll(path, "a much longer old content"));
  file_handle* w = FileOpenWrite(path.c_str(), nullptr, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FileGetSize(w), 0u);
  EXPECT_TRUE(FileWrite(w, "new", 3));
  // Writing zero bytes succeeds even from a null pointer and leaves the position at 3.
  EXPECT_TRUE(FileWrite(w, nullptr, 0));
  EXPECT_EQ(FileTell(w), 3u);
  EXPECT_TRUE(FileClose(w));
  bytes back;
  ASSERT_TRUE(ReadAll(path, &back));
  EXPECT_EQ(back, Text("new"));
  EXPECT_EQ(FileOpenWrite(path.c_str(), nullptr, 1), nullptr);  // packages are never written
  // Missing parent folders are not created on the way; the open fails instead.
  EXPECT_EQ(FileOpenWrite((Dir / "no/such/folder.bin").c_str(), nullptr, 0), nullptr);
}

TEST_F(FileHandleTest, ShortWriteIsReportedAsFailure) {
  // This device can be opened but refuses data as a full disk would. Where it is absent or cannot
  // be opened, the test is skipped, as there is no other simple way to provoke the failure.
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  file_handle* w = FileOpenWrite("/dev/full", nullptr, 0);
  if (!w) GTEST_SKIP() << "cannot open /dev/full";
  // At 70000 bytes the block is larger than a usual stream buffer, so the refusal shows in
  // FileWrite itself and does not wait for the close.
  const std::vector<char> block(70000, 'x');
  EXPECT_FALSE(FileWrite(w, block.data(), static_cast<uint32_t>(block.size())));
  FileClose(w);
}

TEST_F(FileHandleTest, NamesFoldBackslashesAndCase) {
  ASSERT_EQ(mkdir((Dir / "Levels").c_str(), 0777), 0);
  ASSERT_TRUE(WriteAll(Dir / "Levels/Episode1.EPI", "epi"));
  // Joined by hand because the query needs backslashes; the folder and the file name both differ
  // in case from what is on disk.
  const std::string query = Dir.Path + "\\levels\\episode1.epi";
  file_handle* h = FileOpenRead(query.c_str(), nullptr, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ReadText(h), "epi");
  FileClose(h);
  // Writing through a name of another case lands in the existing folder and file.
  file_handle* w = FileOpenWrite((Dir.Path + "\\LEVELS\\EPISODE1.epi").c_str(), nullptr, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(FileWrite(w, "new", 3));
  EXPECT_TRUE(FileClose(w));
  bytes back;
  // Reads under the original spelling: had the write made a second folder or file in the other
  // case, this one would still hold "epi".
  ASSERT_TRUE(ReadAll(Dir / "Levels/Episode1.EPI", &back));
  EXPECT_EQ(back, Text("new"));
}

// The new extension replaces what follows the last dot of the last component, with '/' and '\\'
// both counting as separators, so the dot in "dir.v1" is left alone. A dot that begins the
// component starts no extension: ".hidden" becomes ".hidden.lev". The extension passed in is
// itself cut at its dot, so "lev.bak" adds just ".lev".
TEST(MakeFileName, ReplacesOnlyTheExtensionOfTheLastComponent) {
  struct name_case {
    const char* Base;
    const char* Extension;
    const char* Expected;
  };
  const name_case cases[] = {
      {"level", "lev", "level.lev"},
      {"level.lev", "lev", "level.lev"},
      {"level.txt", "lev", "level.lev"},
      {"my.level.txt", "lev", "my.level.lev"},
      {"dir.v1/lev", "lev", "dir.v1/lev.lev"},
      {"dir.v1\\lev", "lev", "dir.v1\\lev.lev"},
      {"./x", "lev", "./x.lev"},
      {"../x.old", "lev", "../x.lev"},
      {"/home/u/.local/share/zarvo/a", "lev", "/home/u/.local/share/zarvo/a.lev"},
      {".hidden", "lev", ".hidden.lev"},
      {"a.", "lev", "a.lev"},
      {"a", "lev.bak", "a.lev"},
      {"", "lev", ".lev"},
  };
  for (const name_case& c : cases) EXPECT_EQ(MakeFileName(c.Base, c.Extension), c.Expected) << c.Base;

  // The buffer form counts the closing zero: "abc.lev" is 7 characters and fills the 8 bytes
  // exactly. One character more fails and leaves an empty string, so no shortened name can be
  // mistaken for a real one.
  char small[8];
  EXPECT_TRUE(MakeFileName("abc", "lev", small, sizeof small));
  EXPECT_STREQ(small, "abc.lev");
  EXPECT_FALSE(MakeFileName("abcd", "lev", small, sizeof small));  // 9 bytes needed
  EXPECT_STREQ(small, "");
}

}  // namespace
