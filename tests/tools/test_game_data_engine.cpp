// The generated data read by the game's own code: every picture, the font
// and the cursor open through the file layer's package reader, and every
// sound and music loop the shell asks for loads through the audio loader.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "engine/sound_loader.h"
#include "engine/sound_segment.h"
#include "game_data_reader.h"
#include "shell/asset_table.h"

namespace {
std::vector<uint8_t> ReadThroughFileLayer(const char* name, bool* ok) {
  *ok = false;
  const std::string package = game_data::GamePackagePath();
  file_handle* h = FileOpenRead(name, package.c_str(), FILE_MODE_PACKAGE_ONLY);
  if (!h) return {};
  std::vector<uint8_t> out(FileGetSize(h));
  uint32_t count = 0;
  const bool read = FileRead(h, out.data(), uint32_t(out.size()), &count);
  *ok = FileClose(h) && read && count == out.size();
  return out;
}
}  // namespace

TEST(GameDataThroughEngine, EveryPictureOpensThroughThePackageReader) {
  const game_data::archive package(game_data::GamePackagePath());
  ASSERT_TRUE(package.Valid);
  std::set<std::string> files = {FONT_FILE, CURSOR_FILE};
  for (size_t i = 0; i < g_image_entry_count; ++i) files.insert(g_image_entries[i].File);
  for (const std::string& name : files) {
    bool ok = false;
    const std::vector<uint8_t> bytes = ReadThroughFileLayer(name.c_str(), &ok);
    ASSERT_TRUE(ok) << name << " does not open through the package reader";
    EXPECT_TRUE(bytes == package.Read(name)) << name << " reads back different bytes";
  }
  // Lookups ignore the case of letters and take backslashes for slashes.
  bool ok = false;
  EXPECT_FALSE(ReadThroughFileLayer("METALBOXES2.TGA", &ok).empty());
  EXPECT_TRUE(ok);
  EXPECT_FALSE(ReadThroughFileLayer("Music\\back3.ogg", &ok).empty());
  EXPECT_TRUE(ok);
}

TEST(GameDataThroughEngine, EverySoundLoadsThroughTheAudioLoader) {
  audio_loader loader;
  const std::string package = game_data::GamePackagePath();
  loader.SetPackagePath(package.c_str());
  for (int k = 0; k < SOUND_COUNT; ++k) {
    const char* name = g_sound_files[g_sound_load_order[k]];
    sound_segment* segment = nullptr;
    ASSERT_EQ(STREAM_OK, loader.GetObject(name, &segment)) << name;
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->Format.Bits, 16) << name;
    EXPECT_EQ(segment->Format.Channels, HasOggExtension(name) ? 2 : 1) << name;
    EXPECT_GT(segment->Samples.size(), segment->Format.Rate / 50u) << name;
    segment->Release();
  }
  EXPECT_EQ(loader.RefCount, 1) << "a stream kept the loader";
}
