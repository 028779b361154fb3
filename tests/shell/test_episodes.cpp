#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/files_test_support.h"
#include "engine/video_fixture.h"
#include "platform/files.h"
#include "shell/episodes.h"
#include "support/png_bmp.h"
#include "support/tga.h"

using files_test::bytes;

namespace {

// UTF-16LE with the mark, as the game's text files are.
bytes Utf16(const std::u16string& text) {
  // The low byte goes first: 'L' (0x4C) becomes 4C 00. The cast to uint8_t drops the high byte,
  // which the next push adds.
  bytes b = {0xFF, 0xFE};
  for (char16_t c : text) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  return b;
}

std::vector<std::string> LevelFiles(const episode& e) {
  std::vector<std::string> out;
  for (const level_entry& l : e.LevelList) out.push_back(l.File);
  return out;
}

std::vector<std::string> ParseList(const std::u16string& text) {
  episode e;
  // The name must be set before parsing, since each level entry is expected to carry it as its
  // package.
  std::strcpy(e.Name, "pack.epi");
  const bytes b = Utf16(text);
  e.ParseLevelListImage(b.data(), b.size());
  for (const level_entry& l : e.LevelList) EXPECT_STREQ(l.Package, "pack.epi");
  return LevelFiles(e);
}

using names = std::vector<std::string>;

}  // namespace

TEST(LevelList, Grammar) {
  struct row {
    const char* what;
    std::u16string text;
    names levels;
  };
  // The brace must stand on the same line as the word: blanks and a tab between them are fine, a
  // line break loses the list. A missing closing brace loses nothing, because names count as they
  // are read. Text between or around lists is skipped.
  const row rows[] = {
      {"one per line", u"Levels {\r\na.lev\r\nb.lev\r\n}\r\n", {"a.lev", "b.lev"}},
      {"blanks between the word and the brace", u"Levels \t {a.lev}", {"a.lev"}},
      {"word and brace on separate lines", u"Levels\r\n{\r\na.lev\r\n}\r\n", {}},
      {"literals outside the list", u"x.lev Levels { a.lev } y.lev", {"a.lev"}},
      {"comment inside", u"Levels {\na.lev // b.lev\nc.lev\n}", {"a.lev", "c.lev"}},
      {"equals passed over", u"Levels { a.lev = b.lev ; c.lev }", {"a.lev", "b.lev", "c.lev"}},
      {"two lists add up", u"Levels { a.lev }\nfoo\nLevels { b.lev }", {"a.lev", "b.lev"}},
      {"no closing brace", u"Levels {\na.lev\nb.lev", {"a.lev", "b.lev"}},
      {"case matters", u"levels { a.lev }", {}},
      {"no list", u"a.lev b.lev", {}},
      {"empty", u"", {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(ParseList(r.text), r.levels);
  }
}

TEST(LevelList, LiteralsThatDoNotFitAreLeftOut) {
  // The 200-character name is dropped whole rather than cut, and reading goes on, so b.lev still
  // arrives. 127 characters is a length that still fits.
  const std::u16string long_name(200, u'x');
  EXPECT_EQ(ParseList(u"Levels { a.lev " + long_name + u" b.lev }"), names({"a.lev", "b.lev"}));
  const std::u16string just(127, u'y');
  EXPECT_EQ(ParseList(u"Levels { " + just + u" }"), names({std::string(127, 'y')}));
}

// Files of 0 and 1 bytes and odd sizes read no unit past their end (the
// sanitizer build sees any overrun).
TEST(LevelList, ShortAndOddFiles) {
  episode e;
  // A null pointer is allowed together with size 0.
  e.ParseLevelListImage(nullptr, 0);
  EXPECT_TRUE(e.LevelList.Empty());
  // The full text takes 28 bytes, 2 for the mark and 13 units of 2, so each of these sizes cuts it
  // short; odd sizes end in the middle of a unit.
  for (size_t size = 1; size < 24; ++size) {
    bytes b = Utf16(u"Levels{a.lev}");
    b.resize(size);
    // A fresh copy of just the cut bytes, so that reading past the size also leaves the buffer's
    // contents instead of landing in leftovers of the longer text.
    std::vector<uint8_t> exact(b.begin(), b.end());
    e.ParseLevelListImage(exact.data(), exact.size());
  }
  bytes odd = Utf16(u"Levels{a.lev}");
  // Makes 29 bytes: the last one is half a unit and must be ignored. The episode is the one used
  // in the loop, so the single name expected also shows that nothing from the cut texts remains.
  odd.push_back('z');
  e.ParseLevelListImage(odd.data(), odd.size());
  EXPECT_EQ(LevelFiles(e), names({"a.lev"}));
}

class EpisodeScan : public video_fixture {
 protected:
  void SetUp() override {
    // The base goes first, since the scan needs its video system.
    video_fixture::SetUp();
    Cwd = GetCurrentDirectory();
    char dir[] = "/tmp/zarvo_episodes_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Game = dir;
    ASSERT_EQ(mkdir((Game + "/Levels").c_str(), 0755), 0);
  }
  void TearDown() override {
    // The order matters: pictures are released while the array that points to them and the video
    // system still exist, and the process leaves the temporary directory before it is deleted.
    ReleaseEpisodePictures(&Episodes);
    Episodes.FreeBuffer();
    SetCurrentDirectory(Cwd.c_str());
    files_test::RemoveTree(Game);
    video_fixture::TearDown();
  }
  static bytes Picture(int w, int h, uint32_t argb) {
    return test_tga::Encode(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
  }
  // A null list or picture leaves that member out of the package, which is how the tests build
  // incomplete ones.
  void Package(const std::string& name, const std::u16string* list, const bytes* picture) {
    std::vector<files_test::zip_member> members;
    if (list) members.push_back({"levels.ini", Utf16(*list), 8, "", ""});
    if (picture) members.push_back({"episode.tga", *picture, 0, "", ""});
    ASSERT_TRUE(files_test::WriteAll(Game + "/Levels/" + name, files_test::BuildZip(members)));
  }
  names Scanned() {
    // Each scan must succeed and end in the game directory, whatever it found; the tests that use
    // this helper check both without saying so.
    EXPECT_EQ(ScanEpisodes(Game.c_str(), Video(), &Episodes), 0);
    EXPECT_EQ(GetCurrentDirectory(), Game);
    names out;
    for (const episode& e : Episodes) out.push_back(e.Name);
    return out;
  }
  std::string Cwd, Game;
  episode_array Episodes;
};

TEST_F(EpisodeScan, KeepsPlayablePackagesInNameOrder) {
  const std::u16string list = u"Levels {\r\n1.lev\r\n2.lev\r\n}\r\n";
  const std::u16string empty = u"Levels {\r\n}\r\n";
  const bytes pic = Picture(160, 120, 0xFF112233);
  // Written as b, then a, so that the expected order cannot come from the order of creation.
  Package("b.epi", &list, &pic);
  Package("a.epi", &list, &pic);
  // From here each package has one defect: no list, no picture, a list without levels, or a
  // picture that cannot be decoded. One defect is enough to leave it out, and the scan as a whole
  // still returns 0.
  Package("no_list.epi", nullptr, &pic);
  Package("no_picture.epi", &list, nullptr);
  Package("no_levels.epi", &empty, &pic);
  const bytes junk = {1, 2, 3};
  Package("broken_picture.epi", &list, &junk);
  ASSERT_TRUE(files_test::WriteAll(Game + "/Levels/other.zip", bytes{0}));
  EXPECT_EQ(Scanned(), names({"a.epi", "b.epi"}));
  EXPECT_EQ(LevelFiles(Episodes[0]), names({"1.lev", "2.lev"}));
  EXPECT_STREQ(Episodes[0].LevelList[1].Package, "a.epi");
  ASSERT_NE(Episodes[0].Picture, nullptr);
  EXPECT_EQ(Episodes[0].Picture->Width(), 160);
  EXPECT_EQ(Episodes[0].Picture->Pixels()[0], 0xFF112233u);
}

TEST_F(EpisodeScan, PicturesInPngAndBmpAreShown) {
  const std::u16string list = u"Levels { 1.lev }";
  std::vector<uint32_t> px(160 * 120, 0xFF204080);
  px[1] = 0xFF000000;  // no colour key: black stays
  const bytes png = test_png::Encode(160, 120, px), bmp = test_bmp::Encode(160, 120, px);
  Package("a.epi", &list, &png);
  Package("b.epi", &list, &bmp);
  ASSERT_EQ(Scanned(), names({"a.epi", "b.epi"}));
  for (const episode& e : Episodes) {
    ASSERT_NE(e.Picture, nullptr) << e.Name;
    EXPECT_EQ(std::vector<uint32_t>(e.Picture->Pixels(), e.Picture->Pixels() + 160 * 120), px) << e.Name;
  }
}

TEST_F(EpisodeScan, PictureIsCutOrPaddedNeverScaled) {
  const std::u16string list = u"Levels { 1.lev }";
  // Blue where the 160 by 120 cut should fall and red outside it. Scaling by 0.8 would bring red
  // into the bottom right corner, so a blue pixel at (159, 119) proves a cut.
  std::vector<uint32_t> big(200 * 150, 0xFF0000FF);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      if (x >= 160 || y >= 120) big[y * 200 + x] = 0xFFFF0000;
  const bytes large = test_tga::Encode(200, 150, big);
  const bytes small = Picture(100, 50, 0xFF00FF00);
  Package("large.epi", &list, &large);
  Package("small.epi", &list, &small);
  ASSERT_EQ(Scanned(), names({"large.epi", "small.epi"}));
  const uint32_t* l = Episodes[0].Picture->Pixels();
  EXPECT_EQ(l[0], 0xFF0000FFu);
  EXPECT_EQ(l[119 * 160 + 159], 0xFF0000FFu);
  const uint32_t* s = Episodes[1].Picture->Pixels();
  // The 100 by 50 picture ends at (99, 49). The pixel to its right and the first one of the row
  // below it must be 0, fully transparent.
  EXPECT_EQ(s[49 * 160 + 99], 0xFF00FF00u);
  EXPECT_EQ(s[49 * 160 + 100], 0u);
  EXPECT_EQ(s[50 * 160], 0u);
}

TEST_F(EpisodeScan, PlainFilesInLevelsServeEveryPackage) {
  const std::u16string list = u"Levels { own.lev }";
  const bytes pic = Picture(160, 120, 0xFF010203);
  Package("a.epi", &list, &pic);
  // Has neither list nor picture of its own and becomes an episode through the plain files alone.
  Package("b.epi", nullptr, nullptr);
  ASSERT_TRUE(files_test::WriteAll(Game + "/Levels/levels.ini", Utf16(u"Levels { plain.lev }")));
  ASSERT_TRUE(files_test::WriteAll(Game + "/Levels/episode.tga", pic));
  ASSERT_EQ(Scanned(), names({"a.epi", "b.epi"}));
  // The plain list wins even over a package's own: own.lev does not appear.
  EXPECT_EQ(LevelFiles(Episodes[0]), names({"plain.lev"}));
  EXPECT_EQ(LevelFiles(Episodes[1]), names({"plain.lev"}));
}

TEST_F(EpisodeScan, TooLongPackageNamesAreSkipped) {
  const std::u16string list = u"Levels { 1.lev }";
  const bytes pic = Picture(160, 120, 0xFF010203);
  // 144 bytes with the extension, more than a name can hold; the package is passed over, not
  // stored under a shortened name.
  const std::string long_name = std::string(140, 'n') + ".epi";
  const std::string fits = std::string(123, 'f') + ".epi";  // 127 bytes and the zero
  Package(long_name, &list, &pic);
  Package(fits, &list, &pic);
  EXPECT_EQ(Scanned(), names({fits}));
}

TEST_F(EpisodeScan, NoPackagesOrNoFolderEndInTheGameDirectory) {
  EXPECT_EQ(Scanned(), names());
  // Without the folder the scan must not fall back to the game directory itself; the package
  // placed there would otherwise show up as an episode.
  files_test::RemoveTree(Game + "/Levels");
  // Packages beside the program are no episodes.
  const std::u16string list = u"Levels { 1.lev }";
  const bytes pic = Picture(160, 120, 0xFF010203);
  std::vector<files_test::zip_member> members = {{"levels.ini", Utf16(list), 0, "", ""},
                                                 {"episode.tga", pic, 0, "", ""}};
  ASSERT_TRUE(files_test::WriteAll(Game + "/stray.epi", files_test::BuildZip(members)));
  EXPECT_EQ(Scanned(), names());
}
