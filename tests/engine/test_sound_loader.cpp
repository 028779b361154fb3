// WAV images, the file stream over the file layer, and the loader's search:
// on disk, then in the package, then in the search directory.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "engine/ogg_stream.h"
#include "engine/sound_loader.h"
#include "engine/sound_segment.h"
#include "engine/sound_stream.h"
#include "files_test_support.h"
#include "sound_test_support.h"

namespace {

using sound_test::bytes;

// Counts the entries of the process's descriptor directory. The dot entries and the descriptor
// opened for the listing itself are included, so the number is useful only for comparing two
// calls.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// Stored unless a method is given; 8 makes it deflated.
files_test::zip_member Member(const char* name, const bytes& data, uint16_t method = 0) {
  files_test::zip_member m;
  m.Name = name;
  m.Data = data;
  m.Method = method;
  return m;
}

// Runs ReadWave over an image in memory and gives back its result, 0 for success or 255 for
// failure. The stream is released on both outcomes.
uint8_t ParseImage(const bytes& image, sound_format* format, bytes* samples) {
  memory_stream* stream = memory_stream::Create(image.data(), static_cast<uint32_t>(image.size()));
  const uint8_t result = ReadWave(stream, format, samples);
  stream->Release();
  return result;
}

TEST(wave_image, ValidImagesGiveTheirSamples) {
  struct row {
    uint16_t channels, bits;
    uint32_t rate, frames;
  };
  // Both channel counts and both sample widths occur, with odd frame counts and a single frame
  // among them.
  const row rows[] = {{1, 16, 22050, 100}, {2, 16, 44100, 33}, {1, 8, 11025, 7}, {2, 8, 8000, 1}};
  for (const row& r : rows) {
    sound_format format;
    bytes samples;
    ASSERT_EQ(0, ParseImage(sound_test::Wave(r.channels, r.bits, r.rate, r.frames), &format, &samples));
    EXPECT_EQ(r.channels, format.Channels);
    EXPECT_EQ(r.bits, format.Bits);
    EXPECT_EQ(r.rate, format.Rate);
    EXPECT_EQ(sound_test::Pcm(r.channels, r.bits, r.frames), samples);
  }
}

TEST(wave_image, OtherChunksAndLongerFormatChunksAreSkipped) {
  // "fmt " of 18 bytes (with an extra size field), then an odd "LIST" chunk and its pad byte.
  bytes image = sound_test::Wave(1, 16, 22050, 10);
  // The first 36 bytes are the 12-byte RIFF header and the 24-byte format chunk. The data chunk is
  // set aside so that other chunks can be put in front of it.
  bytes tail(image.begin() + 36, image.end());  // "data" chunk
  image.resize(36);
  sound_test::Set32(&image, 16, 18);
  sound_test::Put16(&image, 0);
  sound_test::PutTag(&image, "LIST");
  // The chunk states 3 bytes, but RIFF chunks start on even offsets, so a reader has to step over
  // 4. Without the pad byte it would look for "data" one byte too early.
  sound_test::Put32(&image, 3);
  image.insert(image.end(), {'a', 'b', 'c', 0});
  image.insert(image.end(), tail.begin(), tail.end());
  // The RIFF size leaves out its own first 8 bytes: the image has grown from 64 to 78 bytes, so 70
  // is stored.
  sound_test::Set32(&image, 4, static_cast<uint32_t>(image.size() - 8));
  sound_format format;
  bytes samples;
  ASSERT_EQ(0, ParseImage(image, &format, &samples));
  EXPECT_EQ(sound_test::Pcm(1, 16, 10), samples);
}

TEST(wave_image, EveryTruncationFails) {
  const bytes image = sound_test::Wave(2, 16, 22050, 20);
  for (size_t size = 0; size < image.size(); ++size) {
    sound_format format;
    bytes samples;
    // The header still states the full sizes, so each cut leaves it promising more than there is.
    const bytes cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(255, ParseImage(cut, &format, &samples)) << size;
    EXPECT_TRUE(samples.empty()) << size;
  }
}

// One way to spoil a valid image; damage edits the bytes in place and may change their number.
struct broken_case {
  const char* what;
  std::function<void(bytes*)> damage;
};

// Shared by the parser test and the loader test, which both apply each case to a fresh image of 20
// stereo 16-bit frames: a 44-byte header and 80 bytes of data. The offsets are those of that plain
// layout, with the format fields from 20, the data tag at 36 and its size at 40. A data size of
// 78, for instance, would be 19.5 frames of 4 bytes.
std::vector<broken_case> BrokenHeaders() {
  using sound_test::Set16;
  using sound_test::Set32;
  // clang-format off
  return {
      {"not RIFF", [](bytes* b) { (*b)[0] = 'X'; }},
      {"not WAVE", [](bytes* b) { (*b)[8] = 'X'; }},
      {"RIFF size too small", [](bytes* b) { Set32(b, 4, 4); }},
      {"RIFF size short of the data", [](bytes* b) { Set32(b, 4, static_cast<uint32_t>(b->size() - 9)); }},
      {"fmt size below 16", [](bytes* b) { Set32(b, 16, 14); }},
      {"fmt size huge", [](bytes* b) { Set32(b, 16, 0xFFFFFFF0u); }},
      {"float format", [](bytes* b) { Set16(b, 20, 3); }},
      {"extensible format", [](bytes* b) { Set16(b, 20, 0xFFFE); }},
      {"format tag 0", [](bytes* b) { Set16(b, 20, 0); }},
      {"zero channels", [](bytes* b) { Set16(b, 22, 0); }},
      {"three channels", [](bytes* b) { Set16(b, 22, 3); Set16(b, 32, 6); }},
      {"zero rate", [](bytes* b) { Set32(b, 24, 0); Set32(b, 28, 0); }},
      {"absurd rate", [](bytes* b) { Set32(b, 24, 0x40000000); Set32(b, 28, 0x80000000u); }},
      {"bytes per second wrong", [](bytes* b) { Set32(b, 28, 12345); }},
      {"block align wrong", [](bytes* b) { Set16(b, 32, 3); }},
      {"24 bits", [](bytes* b) { Set16(b, 34, 24); Set16(b, 32, 6); }},
      {"zero bits", [](bytes* b) { Set16(b, 34, 0); }},
      {"data size huge", [](bytes* b) { Set32(b, 40, 0xFFFFFFFCu); Set32(b, 4, 0xFFFFFFF0u); }},
      {"data size beyond the file", [](bytes* b) { Set32(b, 40, 4000); Set32(b, 4, 4036); }},
      {"data size not whole frames", [](bytes* b) { Set32(b, 40, 78); }},
      {"empty data", [](bytes* b) { Set32(b, 40, 0); Set32(b, 4, 36); b->resize(44); }},
      {"data before fmt", [](bytes* b) { std::memcpy(b->data() + 12, "data", 4); }},
      {"no data chunk", [](bytes* b) { std::memcpy(b->data() + 36, "junk", 4); }},
      {"fmt twice", [](bytes* b) {
         bytes fmt(b->begin() + 12, b->begin() + 36);
         b->insert(b->begin() + 36, fmt.begin(), fmt.end());
         // The RIFF size is brought up to date, so the repeated chunk is the one thing wrong with
         // the image.
         Set32(b, 4, static_cast<uint32_t>(b->size() - 8));
       }},
  };
  // clang-format on
}

TEST(wave_image, BrokenHeadersFail) {
  for (const broken_case& c : BrokenHeaders()) {
    bytes image = sound_test::Wave(2, 16, 22050, 20);
    c.damage(&image);
    sound_format format;
    bytes samples;
    EXPECT_EQ(255, ParseImage(image, &format, &samples)) << c.what;
    // A failed read must not leave half-filled samples for the caller to play.
    EXPECT_TRUE(samples.empty()) << c.what;
  }
}

// Each pair of samples becomes its average, and the format is changed to match. The sum needs more
// than 16 bits: -32768 and -32767 add up to -65535, whose half, -32767.5, comes out as -32767.
TEST(wave_image, EffectsAreMixedDownToOneChannel) {
  sound_format format;
  format.Channels = 2;
  bytes samples;
  sound_test::Put16(&samples, 1000);
  sound_test::Put16(&samples, 3000);
  sound_test::Put16(&samples, static_cast<uint16_t>(-32768));
  sound_test::Put16(&samples, static_cast<uint16_t>(-32767));
  MixDownToMono(&format, &samples);
  EXPECT_EQ(1, format.Channels);
  ASSERT_EQ(4u, samples.size());
  EXPECT_EQ(2000, static_cast<int16_t>(samples[0] | samples[1] << 8));
  EXPECT_EQ(-32767, static_cast<int16_t>(samples[2] | samples[3] << 8));

  sound_format eight;
  eight.Channels = 2;
  eight.Bits = 8;
  // Eight-bit samples are unsigned: 0 and 255 average 127.5 and give 128, 100 and 103 average
  // 101.5 and give 102.
  bytes small = {0, 255, 100, 103};
  MixDownToMono(&eight, &small);
  EXPECT_EQ((bytes{128, 102}), small);
}

TEST(ogg_extension, TheLastExtensionOfTheLastComponentCounts) {
  struct row {
    const char* name;
    bool ogg;
  };
  // Both slash directions separate components, and case does not matter. A dot in a folder name
  // does not count, while a name that is nothing but the extension does.
  const row rows[] = {{"Music\\back1.ogg", true},
                      {"MUSIC\\BACK1.OGG", true},
                      {"a/b.OgG", true},
                      {"x.ogg.wav", false},
                      {"music.ogg\\x", false},
                      {"back.ogga", false},
                      {"noext", false},
                      {".ogg", true},
                      {"x.og", false}};
  for (const row& r : rows) EXPECT_EQ(r.ogg, HasOggExtension(r.name)) << r.name;
}

// A current directory, an executable directory and a package, all fresh.
class loader_files : public ::testing::Test {
 protected:
  // The current directory and the search directory are kept apart, so a test can tell where a
  // sound was found.
  void SetUp() override {
    ASSERT_FALSE(Scratch.Path.empty());
    ASSERT_EQ(0, mkdir((Scratch / "cur").c_str(), 0755));
    ASSERT_EQ(0, mkdir((Scratch / "exe").c_str(), 0755));
    char buffer[4096];
    ASSERT_NE(nullptr, getcwd(buffer, sizeof buffer));
    OldDirectory = buffer;
    ASSERT_EQ(0, chdir((Scratch / "cur").c_str()));
    Loader.SetSearchDirectory((Scratch / "exe").c_str());
    Loader.SetPackagePath((Scratch / "game.dat").c_str());
    // Counted after the set-up is done, so that TearDown compares like with like.
    Descriptors = OpenDescriptors();
  }
  void TearDown() override {
    EXPECT_EQ(Descriptors, OpenDescriptors()) << "a file was left open";
    // The loader is a member of the fixture and holds one reference of its own; a higher count
    // means that some stream was not released.
    EXPECT_EQ(1, Loader.RefCount) << "a stream kept the loader";
    // The process-wide current directory is put back, as later tests would otherwise run inside
    // the scratch directory.
    ASSERT_EQ(0, chdir(OldDirectory.c_str()));
  }
  // Writes the package anew, so a second call in one test replaces the members of the first.
  void Package(const std::vector<files_test::zip_member>& members) {
    ASSERT_TRUE(files_test::WriteAll(Scratch / "game.dat", files_test::BuildZip(members)));
  }
  // The number of frames of the sound loaded for `name`, or -1.
  int Frames(const char* name) {
    sound_segment* segment = nullptr;
    // A failure that still hands out a segment gives -2, so the checks for -1 also prove that the
    // pointer stayed null.
    if (Loader.GetObject(name, &segment) != STREAM_OK) return segment ? -2 : -1;
    // Two bytes per frame holds for 16-bit mono, which is also what a stereo effect has become by
    // then.
    const int frames = static_cast<int>(segment->Samples.size() / 2);
    segment->Release();
    return frames;
  }
  files_test::scratch_dir Scratch;
  std::string OldDirectory;
  audio_loader Loader;
  int Descriptors = 0;
};

TEST_F(loader_files, DiskThenPackageThenSearchDirectory) {
  // The length tells the source: 10 frames from the disk, 20 from the package, 30 from the search
  // directory. Each name is missing from the places that come before the one expected to supply
  // it.
  ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/click.wav", sound_test::Wave(1, 16, 22050, 10)));
  ASSERT_TRUE(files_test::WriteAll(Scratch / "exe/click.wav", sound_test::Wave(1, 16, 22050, 30)));
  ASSERT_TRUE(files_test::WriteAll(Scratch / "exe/hit1.wav", sound_test::Wave(1, 16, 22050, 30)));
  ASSERT_TRUE(files_test::WriteAll(Scratch / "exe/only.wav", sound_test::Wave(1, 16, 22050, 30)));
  Package({Member("click.wav", sound_test::Wave(1, 16, 22050, 20)),
           Member("HIT1.WAV", sound_test::Wave(1, 16, 22050, 20), 8),
           Member("pack.wav", sound_test::Wave(2, 16, 22050, 20))});
  EXPECT_EQ(10, Frames("click.wav"));  // the plain file beside the program wins
  EXPECT_EQ(20, Frames("hit1.wav"));   // then the package (deflated member)
  EXPECT_EQ(20, Frames("pack.wav"));   // stereo, mixed down
  EXPECT_EQ(30, Frames("only.wav"));   // then the search directory
  EXPECT_EQ(-1, Frames("missing.wav"));
}

TEST_F(loader_files, SearchDirectoryWithATrailingSlash) {
  ASSERT_TRUE(files_test::WriteAll(Scratch / "exe/only.wav", sound_test::Wave(1, 16, 22050, 30)));
  // The name must join correctly whether or not the directory already ends in a slash.
  Loader.SetSearchDirectory((Scratch.Path + "/exe/").c_str());
  EXPECT_EQ(30, Frames("only.wav"));
}

TEST_F(loader_files, OverlongPathsAreRefused) {
  const std::string long_name(300, 'a');
  EXPECT_EQ(-1, Frames(long_name.c_str()));
  // A directory that fits, joined with a name that makes the path too long.
  const std::string deep = Scratch.Path + "/exe/" + std::string(200, 'd');
  ASSERT_EQ(0, mkdir(deep.c_str(), 0755));
  const std::string name(70, 'n');
  // The file really exists at the joined path, so the failure comes from the length and not from a
  // missing file.
  ASSERT_TRUE(files_test::WriteAll(deep + "/" + name, sound_test::Wave(1, 16, 22050, 5)));
  ASSERT_EQ(STREAM_OK, Loader.SetSearchDirectory(deep.c_str()));
  EXPECT_EQ(-1, Frames(name.c_str()));
  EXPECT_EQ(STREAM_FAIL, Loader.SetSearchDirectory(std::string(300, 'x').c_str()));
  // A refused directory also clears the one set before, so no later search goes on in the old
  // place.
  EXPECT_EQ(0, Loader.SearchDirectory[0]);
}

TEST_F(loader_files, BrokenFilesFailWithNothingLeft) {
  for (const broken_case& c : BrokenHeaders()) {
    bytes image = sound_test::Wave(2, 16, 22050, 20);
    c.damage(&image);
    ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/broken.wav", image));
    EXPECT_EQ(-1, Frames("broken.wav")) << c.what;
    Package({Member("broken.wav", image)});
    // The disk comes first in the search, so the plain file has to go before the package copy can
    // be reached.
    ASSERT_EQ(0, unlink((Scratch / "cur/broken.wav").c_str()));
    EXPECT_EQ(-1, Frames("broken.wav")) << c.what << " (package)";
  }
  const bytes image = sound_test::Wave(1, 16, 22050, 20);
  // The header is valid but the last data byte is missing, so the length of the actual file has to
  // be checked too.
  ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/short.wav", bytes(image.begin(), image.end() - 1)));
  EXPECT_EQ(-1, Frames("short.wav"));
}

TEST_F(loader_files, NonOggFileNamedOggFails) {
  // The content is a valid WAV image, so it is the name that decides how a file is decoded.
  ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/back1.ogg", sound_test::Wave(2, 16, 22050, 20)));
  EXPECT_EQ(-1, Frames("back1.ogg"));
  ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/empty.ogg", bytes()));
  EXPECT_EQ(-1, Frames("empty.ogg"));
}

TEST_F(loader_files, OggMusicKeepsItsChannels) {
  Package({Member("MUSIC/BACK1.OGG", sound_test::Ogg(2, 22050, 4000))});
  sound_segment* segment = nullptr;
  ASSERT_EQ(STREAM_OK, Loader.GetObject("Music\\back1.ogg", &segment));
  EXPECT_EQ(2, segment->Format.Channels);
  EXPECT_EQ(22050u, segment->Format.Rate);
  // 4000 frames of 2 channels at 2 bytes each make 16000 bytes; unlike the effects, music is not
  // mixed down.
  EXPECT_EQ(4000u * 4, segment->Samples.size());
  segment->Release();
}

TEST_F(loader_files, StreamReadsAreExactAndSeeksFollowTheFileLayer) {
  const bytes data(1000, 7);
  ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/plain.bin", data));
  Package({Member("member.bin", data)});
  for (const char* name : {"plain.bin", "member.bin"}) {
    file_stream* stream = file_stream::Create();
    ASSERT_EQ(STREAM_OK, stream->Open(name, Loader.PackagePath, &Loader));
    // An open stream holds a reference to its loader and gives it back on release.
    EXPECT_EQ(2, Loader.RefCount);
    uint64_t position = 0;
    ASSERT_EQ(STREAM_OK, stream->Seek(-40, STREAM_SEEK_END, &position));
    EXPECT_EQ(960u, position);
    uint8_t buffer[100];
    uint32_t got = 12345;
    // Only 40 bytes are left, and asking for 100 fails as a whole instead of giving a short read.
    EXPECT_EQ(STREAM_FAIL, stream->Read(buffer, 100, &got)) << name;
    EXPECT_EQ(12345u, got);  // a failed read reports no count
    const stream_result past_end = stream->Seek(10, STREAM_SEEK_END, nullptr);
    // A plain file may be positioned beyond its end, a package member may not.
    EXPECT_EQ(std::string(name) == "plain.bin" ? STREAM_OK : STREAM_FAIL, past_end) << name;
    stream->Release();
    EXPECT_EQ(1, Loader.RefCount);
  }
}

TEST_F(loader_files, GetLoaderHandsOutTheOpeningLoader) {
  ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/plain.bin", bytes(10, 1)));
  file_stream* stream = file_stream::Create();
  EXPECT_EQ(nullptr, stream->GetLoader());
  ASSERT_EQ(STREAM_OK, stream->Open("plain.bin", nullptr, &Loader));
  audio_loader* loader = stream->GetLoader();
  EXPECT_EQ(&Loader, loader);
  // One reference is the loader's own, one is the stream's, and one belongs to the caller, who has
  // to release it as below.
  EXPECT_EQ(3, Loader.RefCount);
  loader->Release();
  stream->Release();
}

TEST_F(loader_files, CloneStartsAtThePositionAndMovesApart) {
  bytes data(2000);
  // Neighbouring bytes differ, so a read from a wrong offset nearby shows up in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(files_test::WriteAll(Scratch / "exe/data.bin", data));  // found through the search
  file_stream* stream = file_stream::Create();
  ASSERT_EQ(STREAM_OK, stream->Open("data.bin", nullptr, &Loader));
  ASSERT_EQ(STREAM_OK, stream->Seek(500, STREAM_SEEK_SET, nullptr));
  sound_stream* clone = nullptr;
  ASSERT_EQ(STREAM_OK, stream->Clone(&clone));
  uint8_t a[10], b[10];
  ASSERT_EQ(STREAM_OK, clone->Read(b, 10, nullptr));
  EXPECT_EQ(0, std::memcmp(b, data.data() + 500, 10));
  // The clone moves on to 520 before the original reads, so a position shared between them would
  // show in the next comparison.
  ASSERT_EQ(STREAM_OK, clone->Read(b, 10, nullptr));
  ASSERT_EQ(STREAM_OK, stream->Read(a, 10, nullptr));
  EXPECT_EQ(0, std::memcmp(a, data.data() + 500, 10));
  clone->Release();
  stream->Release();

  // An unopened stream clones into an unopened stream.
  file_stream* closed = file_stream::Create();
  sound_stream* copy = nullptr;
  // Cloning succeeds even with no file behind the stream; it is the read on the copy that fails.
  ASSERT_EQ(STREAM_OK, closed->Clone(&copy));
  uint8_t byte;
  EXPECT_EQ(STREAM_FAIL, copy->Read(&byte, 1, nullptr));
  copy->Release();
  closed->Release();
}

TEST_F(loader_files, SegmentsLoadFromAClonedStream) {
  ASSERT_TRUE(files_test::WriteAll(Scratch / "cur/click.wav", sound_test::Wave(1, 16, 22050, 10)));
  file_stream* stream = file_stream::Create();
  ASSERT_EQ(STREAM_OK, stream->Open("click.wav", nullptr, &Loader));
  sound_segment* segment = nullptr;
  ASSERT_EQ(STREAM_OK, Loader.GetObjectFromStream(stream, &segment));
  EXPECT_EQ(20u, segment->Samples.size());
  // Starts at 1 so that the 0 expected below must have been written by Seek.
  uint64_t position = 1;
  ASSERT_EQ(STREAM_OK, stream->Seek(0, STREAM_SEEK_CUR, &position));
  EXPECT_EQ(0u, position);  // the clone moved, not the stream
  segment->Release();
  stream->Release();
}

}  // namespace
