// The generator's writers read back by the game's own readers: ZIP members
// (stored, deflated, empty, nested names) through the package reader, and
// episode packages with their level list and picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "game_data_reader.h"
#include "tools/gen/episode_writer.h"
#include "tools/gen/image_files.h"
#include "tools/gen/media_files.h"
#include "tools/gen/zip_writer.h"

namespace {

std::string ScratchPath(const char* name) { return std::string(ZARVO_BINARY_DIR) + "/test_tools_" + name; }

// A missing member and an empty one both come back as an empty vector; *ok tells them apart. It
// starts false and turns true only when the open, the read and the close have all succeeded.
std::vector<uint8_t> ReadMember(const std::string& package, const char* name, bool* ok) {
  *ok = false;
  file_handle* h = FileOpenRead(name, package.c_str(), FILE_MODE_PACKAGE_ONLY);
  if (!h) return {};
  std::vector<uint8_t> out(FileGetSize(h));
  // The result is kept rather than returned at once, so that the handle is closed after a failed
  // read too.
  const bool read = FileRead(h, out.data(), uint32_t(out.size()), nullptr);
  *ok = FileClose(h) && read;
  return out;
}

}  // namespace

TEST(ZipWriter, MembersReadBackThroughThePackageReader) {
  std::vector<uint8_t> repetitive(20000), random_bytes(3000);
  for (size_t i = 0; i < repetitive.size(); ++i) repetitive[i] = uint8_t(i % 7);
  uint32_t x = 1;
  // Takes the top byte of each 32-bit state, because the low bits of such a generator repeat after
  // short periods and might compress. The first state is 1103527590, which gives the byte 65.
  for (uint8_t& b : random_bytes) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
  struct member {
    const char* Name;
    std::vector<uint8_t> Data;
    uint32_t Method;
  };
  // The last column is the ZIP method the writer has to choose by itself: 8 is deflate, 0 is
  // stored. The seven-byte cycle shrinks well, while the noise, the empty member and the
  // three-byte one are expected to stay stored.
  const member members[] = {{"deflated.bin", repetitive, 8},
                            {"stored.bin", random_bytes, 0},
                            {"empty.bin", {}, 0},
                            {"Music/nested.ogg", {1, 2, 3}, 0}};
  zip_writer zip;
  for (const member& m : members) ASSERT_TRUE(zip.Add(m.Name, m.Data));
  const std::string path = ScratchPath("writer.zip");
  ASSERT_TRUE(WriteFileWhole(path, zip.Finish()));
  const game_data::archive a(path);
  ASSERT_TRUE(a.Valid);
  for (const member& m : members) {
    ASSERT_TRUE(a.Has(m.Name)) << m.Name;
    EXPECT_EQ(a.Members.at(m.Name).Method, m.Method) << m.Name;
    bool ok = false;
    const std::vector<uint8_t> back = ReadMember(path, m.Name, &ok);
    EXPECT_TRUE(ok) << m.Name;
    EXPECT_TRUE(back == m.Data) << m.Name;
  }
  bool ok = false;
  // The package reader has to find a member whatever the letter case, and with a backslash in
  // place of the slash.
  EXPECT_EQ(ReadMember(path, "MUSIC\\NESTED.OGG", &ok).size(), 3u);
  // Same members, same bytes.
  zip_writer again;
  // Finish already ran once on the first writer, so the comparison also relies on a second call
  // returning the same archive.
  for (const member& m : members) again.Add(m.Name, m.Data);
  EXPECT_TRUE(again.Finish() == zip.Finish());
}

TEST(ZipWriter, RefusesAnEmptyName) {
  zip_writer zip;
  EXPECT_FALSE(zip.Add("", {1}));
  EXPECT_EQ(zip.Count(), 0u);
}

TEST(EpisodeWriter, LevelListIsUtf16WithItsMarkAndOneNamePerLine) {
  const std::vector<uint8_t> list = EncodeLevelsIni({"a01.lev", "a02.lev"});
  const std::string expected = "Levels {\r\n  a01.lev\r\n  a02.lev\r\n}\r\n";
  // Two bytes for the mark and two for each character: the expected text has 10 + 11 + 11 + 3 = 35
  // characters, so the list takes 72 bytes.
  ASSERT_EQ(list.size(), 2 + 2 * expected.size());
  EXPECT_EQ(list[0], 0xff);
  EXPECT_EQ(list[1], 0xfe);
  for (size_t i = 0; i < expected.size(); ++i) {
    // Little-endian order: the character comes first, then a zero high byte, as all the text is
    // ASCII.
    EXPECT_EQ(list[2 + 2 * i], uint8_t(expected[i]));
    EXPECT_EQ(list[3 + 2 * i], 0);
  }
}

TEST(EpisodeWriter, NamesTheListCannotHoldAreRefused) {
  for (const char* bad : {"", "two words.lev", "tab\t.lev", "a;b.lev", "a=b.lev", "a//b.lev", "{.lev", "}.lev",
                          "Levels1.lev", "\xc4.lev"}) {
    EXPECT_FALSE(IsListableLevelName(bad)) << bad;
    // One bad name empties the whole list, even beside a good one, so a caller has to treat an
    // empty result as failure.
    EXPECT_TRUE(EncodeLevelsIni({"ok.lev", bad}).empty()) << bad;
  }
  EXPECT_TRUE(IsListableLevelName("level-01_b.lev"));
  EXPECT_TRUE(IsListableLevelName("sub/level.lev"));
}

TEST(EpisodeWriter, PackageHoldsListPictureAndLevels) {
  const std::vector<level_file> levels = {{"one.lev", {1, 2, 3, 4}}, {"two.lev", {5, 6}}};
  const std::vector<uint8_t> epi = BuildEpisodePackage("Test", 7, levels);
  ASSERT_FALSE(epi.empty());
  const std::string path = ScratchPath("episode.epi");
  ASSERT_TRUE(WriteFileWhole(path, epi));
  bool ok = false;
  EXPECT_TRUE(ReadMember(path, "levels.ini", &ok) == EncodeLevelsIni({"one.lev", "two.lev"}));
  EXPECT_TRUE(ok);
  const game_data::picture picture = game_data::DecodeTga(ReadMember(path, "episode.tga", &ok));
  ASSERT_TRUE(picture.Valid);
  EXPECT_EQ(picture.Width, EPISODE_PICTURE_WIDTH);
  EXPECT_EQ(picture.Height, EPISODE_PICTURE_HEIGHT);
  for (uint32_t px : picture.Pixels) ASSERT_EQ(px >> 24, 0xffu) << "the picture is loaded without a key: opaque";
  EXPECT_TRUE(ReadMember(path, "two.lev", &ok) == levels[1].Bytes);
  // The refusal carries through to the package: one unlistable level name yields no bytes, not a
  // package without that level.
  EXPECT_TRUE(BuildEpisodePackage("Bad", 1, {{"bad name.lev", {}}}).empty());
}
