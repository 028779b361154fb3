// Ogg Vorbis music presented as a WAVE image: the header fields, PCM exactly
// as vorbisfile decodes it, seeks by frame, clones, and files that are not Ogg.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/file_handle.h"
#include "engine/ogg_stream.h"
#include "engine/sound_segment.h"
#include "files_test_support.h"
#include "sound_test_support.h"

namespace {

using sound_test::bytes;

// Counts the entries of /proc/self/fd. The count includes "." and ".." and the descriptor opendir
// itself uses, so it means something only when compared with another count taken the same way.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// The image's fields are little-endian. The top byte is widened to unsigned before the shift,
// since a byte of 0x80 or more shifted by 24 would not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// vorbisfile's own decode of a file, from frame `first` on.
bytes ReferencePcm(const std::string& path, ogg_int64_t first = 0) {
  OggVorbis_File vf;
  bytes out;
  // A file that does not open gives an empty result, with nothing to clear.
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  if (first) ov_pcm_seek(&vf, first);
  char buffer[4096];
  int bitstream = 0;
  // ov_read is asked for little-endian, two-byte, signed samples, the layout the image's data has.
  // It returns 0 at the end and a negative number at a gap or an error; either one ends the loop.
  long n;
  while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &bitstream)) > 0) out.insert(out.end(), buffer, buffer + n);
  ov_clear(&vf);
  return out;
}

// Every byte from the stream's position to its end, in reads of `step` bytes.
bytes ReadToEnd(sound_stream* stream, uint32_t step) {
  bytes out;
  std::vector<uint8_t> buffer(step);
  // A short read does not stop the loop; only a failure or a successful read of zero bytes does.
  // The caller gets whatever came before a failure.
  for (;;) {
    uint32_t got = 0;
    if (stream->Read(buffer.data(), step, &got) != STREAM_OK) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    if (got == 0) break;
  }
  return out;
}

// Each test runs inside its own scratch directory holding one stereo and one mono file, so the
// tests can use bare file names. TearDown then checks that every file opened during the test was
// closed and every loader reference given back.
class ogg_files : public ::testing::Test {
 protected:
  void SetUp() override {
    char buffer[4096];
    ASSERT_NE(nullptr, getcwd(buffer, sizeof buffer));
    OldDirectory = buffer;
    ASSERT_EQ(0, chdir(Scratch.Path.c_str()));
    Stereo = sound_test::Ogg(2, 22050, 6000);
    Mono = sound_test::Ogg(1, 11025, 5000);
    ASSERT_TRUE(files_test::WriteAll("stereo.ogg", Stereo));
    ASSERT_TRUE(files_test::WriteAll("mono.ogg", Mono));
    // Counted last, once the files are written, so that a difference in TearDown can only come
    // from the test's own streams.
    Descriptors = OpenDescriptors();
  }
  void TearDown() override {
    EXPECT_EQ(Descriptors, OpenDescriptors()) << "a file was left open";
    // An open stream holds a reference on the loader, so 1 means that only the fixture's own is
    // left. A test that forgets a Release fails here.
    EXPECT_EQ(1, Loader.RefCount);
    // The fixture's members are destroyed after TearDown, so the process has left the scratch
    // directory by the time Scratch goes.
    ASSERT_EQ(0, chdir(OldDirectory.c_str()));
  }
  // The caller owns the stream and must Release it. The check is an EXPECT because a gtest ASSERT
  // cannot be used in a function that returns a value; the stream therefore comes back even if
  // Open failed.
  ogg_stream* Open(const char* name, const char* package = nullptr) {
    ogg_stream* stream = ogg_stream::Create();
    EXPECT_EQ(STREAM_OK, stream->Open(name, package, &Loader)) << name;
    return stream;
  }
  files_test::scratch_dir Scratch;
  std::string OldDirectory;
  audio_loader Loader;
  bytes Stereo, Mono;
  int Descriptors = 0;
};

TEST_F(ogg_files, HeaderDescribesTheMusic) {
  struct row {
    const char* name;
    uint16_t channels;
    uint32_t rate, frames;
  };
  // These figures repeat the arguments SetUp encodes the files with, and must change together with
  // them.
  const row rows[] = {{"stereo.ogg", 2, 22050, 6000}, {"mono.ogg", 1, 11025, 5000}};
  for (const row& r : rows) {
    ogg_stream* stream = Open(r.name);
    uint8_t h[44];
    uint32_t got = 0;
    ASSERT_EQ(STREAM_OK, stream->Read(h, 44, &got));
    ASSERT_EQ(44u, got);
    // Bytes in one frame at 16 bits a sample: 4 for stereo, 2 for mono.
    const uint32_t align = r.channels * 2u;
    EXPECT_EQ(0, std::memcmp(h, "RIFF", 4));
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36: for stereo, 4
    // * 6000 + 36 = 24036.
    EXPECT_EQ(align * r.frames + 36, U32(h + 4));
    EXPECT_EQ(0, std::memcmp(h + 8, "WAVEfmt ", 8));
    EXPECT_EQ(16u, U32(h + 16));
    EXPECT_EQ(1, U16(h + 20));
    EXPECT_EQ(r.channels, U16(h + 22));
    EXPECT_EQ(r.rate, U32(h + 24));
    EXPECT_EQ(align * r.rate, U32(h + 28));
    EXPECT_EQ(align, U16(h + 32));
    EXPECT_EQ(16, U16(h + 34));
    EXPECT_EQ(0, std::memcmp(h + 36, "data", 4));
    EXPECT_EQ(align * r.frames, U32(h + 40));
    stream->Release();
  }
}

TEST_F(ogg_files, SamplesAreVorbisfilesOwnDecode) {
  for (const char* name : {"stereo.ogg", "mono.ogg"}) {
    const bytes reference = ReferencePcm(Scratch / name);
    ASSERT_FALSE(reference.empty());
    // Steps of 100 cross from header to samples within the first read, and 1 MiB is more than the
    // whole image (24044 bytes for stereo), so one read has to deliver everything.
    for (uint32_t step : {100u, 4096u, 1u << 20}) {
      ogg_stream* stream = Open(name);
      const bytes image = ReadToEnd(stream, step);
      ASSERT_GE(image.size(), 44u);
      EXPECT_EQ(reference, bytes(image.begin() + 44, image.end())) << name << " in reads of " << step;
      EXPECT_EQ(stream->DataSize(), image.size() - 44);
      EXPECT_EQ(image.size(), stream->Position);
      stream->Release();
    }
  }
}

TEST_F(ogg_files, AReadAtTheStartGivesHeaderThenSamples) {
  const bytes reference = ReferencePcm(Scratch / "stereo.ogg");
  ogg_stream* stream = Open("stereo.ogg");
  uint8_t buffer[100];
  uint32_t got = 0;
  ASSERT_EQ(STREAM_OK, stream->Read(buffer, 100, &got));
  EXPECT_EQ(100u, got);
  EXPECT_EQ(100u, stream->Position);
  EXPECT_EQ(0, std::memcmp(buffer, stream->Header, 44));
  // The 100 bytes are the 44 of the header and then 56 of PCM, which is 14 stereo frames.
  EXPECT_EQ(0, std::memcmp(buffer + 44, reference.data(), 56));
  stream->Release();
}

TEST_F(ogg_files, TheEndGivesTheRestThenNothing) {
  ogg_stream* stream = Open("mono.ogg");
  const uint32_t end = stream->DataSize() + 44;
  // The mono image is 44 + 2 * 5000 = 10044 bytes, so this leaves 20 to read. A read that asks for
  // more is cut short and still succeeds, and one at the very end succeeds with zero bytes.
  ASSERT_EQ(STREAM_OK, stream->Seek(end - 20, STREAM_SEEK_SET, nullptr));
  uint8_t buffer[100];
  uint32_t got = 0;
  ASSERT_EQ(STREAM_OK, stream->Read(buffer, 100, &got));
  EXPECT_EQ(20u, got);
  ASSERT_EQ(STREAM_OK, stream->Read(buffer, 100, &got));
  EXPECT_EQ(0u, got);
  stream->Release();
}

TEST_F(ogg_files, SeeksGoToTheFrameOfThePosition) {
  const bytes from_1000 = ReferencePcm(Scratch / "mono.ogg", 1000);
  ogg_stream* stream = Open("mono.ogg");
  uint64_t position = 0;
  // A mono frame is 2 bytes, so 2000 bytes past the header is frame 1000, where the reference
  // starts.
  ASSERT_EQ(STREAM_OK, stream->Seek(44 + 2000, STREAM_SEEK_SET, &position));
  EXPECT_EQ(2044u, position);
  uint8_t buffer[64];
  ASSERT_EQ(STREAM_OK, stream->Read(buffer, sizeof buffer, nullptr));
  EXPECT_EQ(0, std::memcmp(buffer, from_1000.data(), sizeof buffer));

  // From the end and from the current position.
  ASSERT_EQ(STREAM_OK, stream->Seek(-100, STREAM_SEEK_CUR, &position));
  // The read of 64 bytes moved the position from 2044 to 2108, so going back 100 gives 2008.
  EXPECT_EQ(2044u + 64 - 100, position);
  ASSERT_EQ(STREAM_OK, stream->Seek(-2, STREAM_SEEK_END, &position));
  EXPECT_EQ(stream->DataSize() + 42, position);

  // Inside the header: the decoder goes back to the first frame.
  const bytes all = ReferencePcm(Scratch / "mono.ogg");
  // The position was just before the end, so the decoder has to be taken back as well. The 12
  // bytes read are the last 4 of the header and the first 4 mono frames.
  ASSERT_EQ(STREAM_OK, stream->Seek(40, STREAM_SEEK_SET, &position));
  uint8_t mixed[12];
  ASSERT_EQ(STREAM_OK, stream->Read(mixed, sizeof mixed, nullptr));
  EXPECT_EQ(0, std::memcmp(mixed, stream->Header + 40, 4));
  EXPECT_EQ(0, std::memcmp(mixed + 4, all.data(), 8));
  stream->Release();
}

TEST_F(ogg_files, AFailedSeekMovesNothing) {
  const bytes from_1000 = ReferencePcm(Scratch / "mono.ogg", 1000);
  ogg_stream* stream = Open("mono.ogg");
  ASSERT_EQ(STREAM_OK, stream->Seek(44 + 2000, STREAM_SEEK_SET, nullptr));
  // An arbitrary value that must survive, showing that a failed seek does not write its result.
  uint64_t position = 7;
  EXPECT_EQ(STREAM_FAIL, stream->Seek(stream->DataSize() + 44 + 1000, STREAM_SEEK_SET, &position));
  EXPECT_EQ(7u, position);
  EXPECT_EQ(2044u, stream->Position);
  // The position alone would not show where the decoder stands; the samples must still be those of
  // frame 1000.
  uint8_t buffer[64];
  ASSERT_EQ(STREAM_OK, stream->Read(buffer, sizeof buffer, nullptr));
  EXPECT_EQ(0, std::memcmp(buffer, from_1000.data(), sizeof buffer));
  stream->Release();
}

TEST_F(ogg_files, AcloneDecodesFromTheSamePlaceOnItsOwn) {
  ogg_stream* stream = Open("stereo.ogg");
  // The header and 100 stereo frames, so the clone is taken in the middle of the music.
  uint8_t skip[44 + 400];
  ASSERT_EQ(STREAM_OK, stream->Read(skip, sizeof skip, nullptr));
  sound_stream* clone = nullptr;
  ASSERT_EQ(STREAM_OK, stream->Clone(&clone));
  uint8_t a[256], b[256];
  ASSERT_EQ(STREAM_OK, clone->Read(b, sizeof b, nullptr));
  // The second read overwrites the first, leaving b with PCM bytes 656 to 911. The original reads
  // only afterwards and must still get bytes 400 to 655, which fails if the two share a decoder or
  // a file position.
  ASSERT_EQ(STREAM_OK, clone->Read(b, sizeof b, nullptr));
  ASSERT_EQ(STREAM_OK, stream->Read(a, sizeof a, nullptr));
  const bytes reference = ReferencePcm(Scratch / "stereo.ogg");
  EXPECT_EQ(0, std::memcmp(a, reference.data() + 400, sizeof a));
  EXPECT_EQ(0, std::memcmp(b, reference.data() + 400 + 256, sizeof b));
  EXPECT_TRUE(clone->KeepsChannels());
  clone->Release();
  stream->Release();
}

TEST_F(ogg_files, ThePackageMemberPresentsTheSameImage) {
  files_test::zip_member member;
  // The member's name differs from the one opened below in case and in the kind of slash, so the
  // lookup has to treat both as equal.
  member.Name = "MUSIC/BACK1.OGG";
  member.Data = Stereo;
  member.Method = 8;
  ASSERT_TRUE(files_test::WriteAll("game.dat", files_test::BuildZip({member})));
  ogg_stream* disk = Open("stereo.ogg");
  ogg_stream* packed = Open("Music\\back1.ogg", "game.dat");
  EXPECT_EQ(ReadToEnd(disk, 4096), ReadToEnd(packed, 4096));
  disk->Release();
  packed->Release();
}

TEST_F(ogg_files, FilesThatAreNotOggFailAndAreClosed) {
  bytes truncated(Stereo.begin(), Stereo.begin() + 100);
  // Another sound format, an empty file, one byte repeated 5000 times, and a good file cut after
  // 100 bytes, far too short to hold the Vorbis headers.
  const bytes cases[] = {sound_test::Wave(2, 16, 22050, 100), bytes(), bytes(5000, 0x4F), truncated};
  for (const bytes& data : cases) {
    ASSERT_TRUE(files_test::WriteAll("bad.ogg", data));
    ogg_stream* stream = ogg_stream::Create();
    EXPECT_EQ(STREAM_FAIL, stream->Open("bad.ogg", nullptr, &Loader)) << data.size();
    // A failed Open leaves the stream with neither file nor loader. Read and Seek must then report
    // failure, and Release must still work.
    EXPECT_EQ(nullptr, stream->File);
    EXPECT_EQ(nullptr, stream->Loader);
    uint8_t byte;
    EXPECT_EQ(STREAM_FAIL, stream->Read(&byte, 1, nullptr));
    EXPECT_EQ(STREAM_FAIL, stream->Seek(0, STREAM_SEEK_SET, nullptr));
    stream->Release();
    // The same data through the loader: the failure is passed on and the caller's pointer stays
    // null.
    sound_segment* segment = nullptr;
    EXPECT_EQ(STREAM_FAIL, Loader.GetObject("bad.ogg", &segment));
    EXPECT_EQ(nullptr, segment);
  }
  ogg_stream* missing = ogg_stream::Create();
  EXPECT_EQ(STREAM_FAIL, missing->Open("nowhere.ogg", nullptr, &Loader));
  missing->Release();
}

TEST_F(ogg_files, ReopeningAStreamClosesTheFirstFile) {
  ogg_stream* stream = Open("stereo.ogg");
  ASSERT_EQ(STREAM_OK, stream->Open("mono.ogg", nullptr, &Loader));
  // Byte 22 is the low byte of the channel count, so 1 shows that the header was rebuilt for the
  // mono file.
  EXPECT_EQ(1, stream->Header[22]);
  // One reference is the fixture's and one the open stream's; 3 would mean that the first Open's
  // was never given back.
  EXPECT_EQ(2, Loader.RefCount);
  stream->Release();
}

// vorbisfile seeks through these callbacks with 64-bit offsets, far past the
// end when it bisects a crafted file: both kinds of file refuse any position
// outside 0..the size, and stay where they were.
TEST_F(ogg_files, SeekCallbacksStayInsideBothKindsOfFile) {
  ASSERT_TRUE(files_test::WriteAll("ten.bin", "0123456789"));
  const files_test::zip_member member{"TEN.BIN", files_test::Text("0123456789"), 8, "", ""};
  ASSERT_TRUE(files_test::WriteAll("game.dat", files_test::BuildZip({member})));
  struct seek_case {
    int64_t Offset;
    int Origin;
    long Expected;  // the position afterwards; -1: refused, the position stays 3
  };
  // Each case starts from position 3 in a file of 10 bytes. From the current position, 7 reaches
  // 10, which is allowed since the end itself is a valid position, while 8 gives 11 and is
  // refused. INT64_MAX added to 3 would overflow, so the range has to be checked without that sum.
  // Origin 7 is none of the three known ones. In the last group, 2^32 + 5 cut to 32 bits would be
  // 5, a valid position.
  const seek_case cases[] = {
      {0, SEEK_SET, 0},
      {10, SEEK_SET, 10},
      {11, SEEK_SET, -1},
      {-1, SEEK_SET, -1},
      {INT64_MAX, SEEK_SET, -1},
      {INT64_MIN, SEEK_SET, -1},
      {4, SEEK_CUR, 7},
      {7, SEEK_CUR, 10},
      {8, SEEK_CUR, -1},
      {-3, SEEK_CUR, 0},
      {-4, SEEK_CUR, -1},
      {INT64_MAX, SEEK_CUR, -1},
      {INT64_MIN, SEEK_CUR, -1},
      {0, SEEK_END, 10},
      {-10, SEEK_END, 0},
      {1, SEEK_END, -1},
      {-11, SEEK_END, -1},
      {0, 7, -1},
      // Offsets whose low 32 bits alone would land inside the file.
      {(1ll << 32) + 5, SEEK_SET, -1},
      {(1ll << 32) - 10, SEEK_END, -1},
      {-(1ll << 32) + 1, SEEK_CUR, -1},
  };
  const ov_callbacks callbacks = OggFileCallbacks();
  // The cast gives both elements the same type; a bare nullptr beside a string literal would leave
  // the list's type undeducible.
  for (const char* package : {static_cast<const char*>(nullptr), "game.dat"}) {
    file_handle* file = FileOpenRead("ten.bin", package, package ? FILE_MODE_PACKAGE_ONLY : FILE_MODE_ANY);
    ASSERT_NE(file, nullptr);
    for (const seek_case& c : cases) {
      SCOPED_TRACE(std::string(package ? "member" : "plain") + " offset " + std::to_string(c.Offset) + " origin " +
                   std::to_string(c.Origin));
      // Puts the file back to 3 before each case, so that no case depends on the one before and a
      // refused seek shows as an unchanged 3.
      ASSERT_TRUE(FileSeek(file, 3));
      EXPECT_EQ(callbacks.seek_func(file, c.Offset, c.Origin), c.Expected < 0 ? -1 : 0);
      EXPECT_EQ(callbacks.tell_func(file), c.Expected < 0 ? 3 : c.Expected);
    }
    callbacks.close_func(file);
  }
}

// Every audio page but the first and the last is damaged, so the music
// decodes to far fewer frames than its last page claims: a seek towards the
// claimed end runs out of music while decoding.
TEST_F(ogg_files, ASeekBeyondWhatDecodesMovesNothing) {
  const bytes music = sound_test::Ogg(1, 11025, 200000);
  ASSERT_TRUE(files_test::WriteAll("music.ogg", music));
  bytes damaged = music;
  std::vector<size_t> pages;
  // Walks the file page by page. An Ogg page has a 27-byte header whose last byte counts the
  // segments, then one length byte for each segment, then the body. With two segments of 255 and
  // 10 bytes, the next page begins 27 + 2 + 265 = 294 bytes on.
  for (size_t at = 0; at + 27 <= damaged.size() && std::memcmp(&damaged[at], "OggS", 4) == 0;) {
    pages.push_back(at);
    size_t body = 0;
    for (int i = 0; i < damaged[at + 26]; ++i) body += damaged[at + 27 + i];
    at += 27 + damaged[at + 26] + body;
  }
  // With five pages the loop below damages exactly one, page 3; with fewer it would damage none
  // and the test would show nothing.
  ASSERT_GT(pages.size(), 4u);
  // The byte before page i + 1 is the last one of page i. Changing it spoils the checksum but no
  // length, so the pages stay where they are and libogg drops the damaged ones.
  for (size_t i = 3; i + 1 < pages.size(); ++i) damaged[pages[i + 1] - 1] ^= 0x55;  // the checksum fails
  ASSERT_TRUE(files_test::WriteAll("damaged.ogg", damaged));

  // Taken from the undamaged file; frame 1000 lies early in the music, ahead of the damage.
  const bytes from_1000 = ReferencePcm(Scratch / "music.ogg", 1000);
  ogg_stream* stream = Open("damaged.ogg");
  // The size still follows the last page's claim of 200000 frames, although far fewer can be
  // decoded.
  ASSERT_EQ(stream->DataSize(), 200000u * 2);
  ASSERT_EQ(STREAM_OK, stream->Seek(44 + 2000, STREAM_SEEK_SET, nullptr));
  uint64_t position = 7;
  // Frame 190000 is inside the claimed size, so a check against DataSize lets it through and the
  // failure comes from decoding. By then the decoder has moved, and it must be brought back to
  // frame 1000 for the read below to match.
  EXPECT_EQ(STREAM_FAIL, stream->Seek(44 + 2 * 190000, STREAM_SEEK_SET, &position));
  EXPECT_EQ(7u, position);
  EXPECT_EQ(2044u, stream->Position);
  uint8_t buffer[64];
  uint32_t got = 0;
  ASSERT_EQ(STREAM_OK, stream->Read(buffer, sizeof buffer, &got));
  ASSERT_EQ(sizeof buffer, got);
  EXPECT_EQ(0, std::memcmp(buffer, from_1000.data(), sizeof buffer));
  stream->Release();
}

// Pages of two streams spliced together, found by fuzzing: vorbisfile's own
// seek on it made libogg call memmove with a negative size. Every seek, and
// the clone that seeks, now ends cleanly.
TEST_F(ogg_files, ACraftedFileSurvivesEverySeek) {
  bytes crafted;
  // The path is built from the source directory because the test's working directory is the
  // scratch one.
  const std::string seed = std::string(ZARVO_SOURCE_DIR) + "/fuzz/corpus/ogg/pagein_negative_memmove.ogg";
  ASSERT_TRUE(files_test::ReadAll(seed, &crafted));
  ASSERT_TRUE(files_test::WriteAll("crafted.ogg", crafted));
  ogg_stream* stream = Open("crafted.ogg");
  // What is read does not matter here, only that reading comes to an end.
  ReadToEnd(stream, 4096);
  struct seek {
    int64_t Move;
    uint32_t Origin;
  };
  // The order mixes jumps to the end with jumps back to the start, so that each seek begins from
  // the state the previous one left.
  for (const seek& s : {seek{44 + 400, STREAM_SEEK_SET}, seek{-8, STREAM_SEEK_END}, seek{10, STREAM_SEEK_SET},
                        seek{0, STREAM_SEEK_END}, seek{44, STREAM_SEEK_SET}}) {
    const uint32_t before = stream->Position;
    // Either outcome is accepted, but a refused seek must keep the position.
    if (stream->Seek(s.Move, s.Origin, nullptr) != STREAM_OK) {
      EXPECT_EQ(before, stream->Position);
    }
    uint8_t buffer[100];
    stream->Read(buffer, sizeof buffer, nullptr);
  }
  sound_stream* clone = nullptr;
  // Cloning may fail on this file too; there is a clone to release only when it succeeds.
  if (stream->Clone(&clone) == STREAM_OK) clone->Release();
  stream->Release();
}

}  // namespace
