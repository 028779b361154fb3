#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>

#include "engine/files_test_support.h"
#include "shell/best_scores.h"

using files_test::bytes;
using files_test::scratch_dir;

namespace {

player_record Record(const char16_t* name, const char* episode, uint32_t score) {
  player_record r;
  for (int i = 0; name[i] && i < 23; ++i) r.Name[i] = name[i];
  std::strncpy(r.Episode, episode, sizeof r.Episode - 1);
  r.Score = score;
  return r;
}

bytes RecordBytes(uint32_t version, uint8_t fill, uint32_t score) {
  bytes b;
  files_test::Put32(&b, version);
  for (uint32_t i = 0; i < 48 + 128; ++i) b.push_back(fill);
  files_test::Put32(&b, score);
  return b;
}

bytes FileOf(uint32_t count, const std::vector<bytes>& records) {
  bytes b;
  files_test::Put32(&b, count);
  for (const bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

}  // namespace

TEST(BestScores, RoundTripKeepsRecordsAndOrder) {
  scratch_dir dir;
  const std::string path = dir / "players.dat";
  players_list list;
  list.PushBack(Record(u"Ann", "one.epi", 900));
  list.PushBack(Record(u"Bob", "two.epi", 800));
  list.PushBack(Record(u"Cy", "one.epi", 100));
  ASSERT_EQ(list.Save(path.c_str(), nullptr), 0);

  bytes file;
  ASSERT_TRUE(files_test::ReadAll(path, &file));
  EXPECT_EQ(file.size(), 4u + 3 * 184u);
  EXPECT_EQ(file[0], 3);
  EXPECT_EQ(file[4], 1);  // the first record's version

  players_list back;
  ASSERT_EQ(back.Load(path.c_str(), nullptr), 0);
  ASSERT_EQ(back.Count(), 3u);
  const char16_t* names[] = {u"Ann", u"Bob", u"Cy"};
  const char* episodes[] = {"one.epi", "two.epi", "one.epi"};
  const uint32_t scores[] = {900, 800, 100};
  int i = 0;
  for (auto* n = back.Begin(); n != back.End(); n = n->Next, ++i) {
    EXPECT_EQ(std::u16string(n->Value.Name), names[i]);
    EXPECT_STREQ(n->Value.Episode, episodes[i]);
    EXPECT_EQ(n->Value.Score, scores[i]);
  }
}

TEST(BestScores, EmptyListSavesFourBytesAndLoadsBack) {
  scratch_dir dir;
  const std::string path = dir / "players.dat";
  players_list list;
  ASSERT_EQ(list.Save(path.c_str(), nullptr), 0);
  bytes file;
  ASSERT_TRUE(files_test::ReadAll(path, &file));
  EXPECT_EQ(file, bytes({0, 0, 0, 0}));
  list.PushBack(Record(u"x", "e.epi", 1));
  EXPECT_EQ(list.Load(path.c_str(), nullptr), 0);
  EXPECT_EQ(list.Count(), 0u);
}

// Files of every shape: the result, how many records remain, and whether the
// list held before the load is kept.
TEST(BestScores, LoadOfBrokenFiles) {
  struct row {
    const char* what;
    bytes data;
    uint8_t result;
    uint32_t records;  // 99: the old list is kept
  };
  const bytes good = RecordBytes(1, 'a', 5);
  bytes truncated_record = good;
  truncated_record.resize(4 + 30);  // the version and part of the name
  bytes short_count = {7, 0};
  const row rows[] = {
      {"empty file", {}, 5, 99},
      {"short count", short_count, 5, 0},
      {"count 0 followed by records", FileOf(0, {good, good}), 5, 2},
      {"negative count", FileOf(0xFFFFFFFEu, {good}), 5, 1},
      {"count below the records present", FileOf(1, {good, good, good}), 5, 3},
      {"count above the records present", FileOf(5, {good, good}), 5, 2},
      {"huge count, one record", FileOf(0x7FFFFFFF, {good}), 5, 1},
      {"count agrees, no records", FileOf(0, {}), 0, 0},
      {"first record version 2", FileOf(1, {RecordBytes(2, 'a', 5)}), 5, 1},
      {"bad second record", FileOf(2, {good, RecordBytes(0, 'a', 5)}), 5, 2},
      {"record cut inside the name", FileOf(1, {truncated_record}), 5, 0},
      {"truncated file",
       [&] {
         bytes b = FileOf(2, {good, good});
         b.resize(b.size() - 100);
         return b;
       }(),
       5, 1},
      {"count and one byte", bytes({1, 0, 0, 0, 1}), 5, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scratch_dir dir;
    const std::string path = dir / "players.dat";
    ASSERT_TRUE(files_test::WriteAll(path, r.data));
    players_list list;
    list.PushBack(Record(u"old", "old.epi", 1));
    list.PushBack(Record(u"old", "old.epi", 2));
    list.PushBack(Record(u"old", "old.epi", 3));
    EXPECT_EQ(list.Load(path.c_str(), nullptr), r.result);
    if (r.records == 99) {
      EXPECT_EQ(list.Count(), 3u);
      EXPECT_STREQ(list.Begin()->Value.Episode, "old.epi");
    } else {
      EXPECT_EQ(list.Count(), r.records);
    }
    for (auto* n = list.Begin(); n != list.End(); n = n->Next) {
      EXPECT_EQ(n->Value.Name[23], 0);
      EXPECT_EQ(n->Value.Episode[127], 0);
    }
  }
}

TEST(BestScores, MissingFileLeavesListAlone) {
  scratch_dir dir;
  players_list list;
  list.PushBack(Record(u"a", "b", 1));
  EXPECT_EQ(list.Load((dir / "none.dat").c_str(), nullptr), 5);
  EXPECT_EQ(list.Count(), 1u);
}

TEST(BestScores, FieldsWithoutTerminatorAreCut) {
  scratch_dir dir;
  const std::string path = dir / "players.dat";
  ASSERT_TRUE(files_test::WriteAll(path, FileOf(1, {RecordBytes(1, 'Q', 77)})));
  players_list list;
  ASSERT_EQ(list.Load(path.c_str(), nullptr), 0);
  ASSERT_EQ(list.Count(), 1u);
  const player_record& r = list.Begin()->Value;
  EXPECT_EQ(std::u16string(r.Name).size(), 23u);
  EXPECT_EQ(std::strlen(r.Episode), 127u);
  EXPECT_EQ(r.Score, 77u);
}

// A record cut short at the end of the file is not kept half read; the whole
// one before it is.
TEST(BestScores, CutRecordKeepsNoHalfField) {
  scratch_dir dir;
  const std::string path = dir / "players.dat";
  bytes b = FileOf(2, {RecordBytes(1, 'Q', 77), RecordBytes(1, 'R', 88)});
  b.resize(4 + 184 + 4 + 48 + 60);  // the second one's name whole, half its episode
  ASSERT_TRUE(files_test::WriteAll(path, b));
  players_list list;
  EXPECT_EQ(list.Load(path.c_str(), nullptr), 5);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Begin()->Value.Name[0], u'Q' | (u'Q' << 8));
  EXPECT_EQ(list.Begin()->Value.Score, 77u);
}

// A count that disagrees with the file's size and records of an unknown
// version among good ones: every good record is read, in order, whatever the
// count says; the unknown ones are kept apart from every table, and saving
// writes all six back, the unknown ones byte for byte in their places.
TEST(BestScores, DamagedCountAndUnknownVersionKeepEveryRecord) {
  std::vector<bytes> records;
  const uint32_t versions[] = {1, 1, 7, 1, 0xFFFFFFFFu, 1};
  for (uint32_t i = 0; i < 6; ++i) {
    bytes r = RecordBytes(versions[i], static_cast<uint8_t>(versions[i] == 1 ? 0 : 0xE0 + i), 100 + i);
    r[4] = static_cast<uint8_t>('A' + i);  // name "A", "B", ...
    std::memcpy(&r[52], "one.epi", 7);
    records.push_back(r);
  }
  const uint32_t scores[] = {100, 101, 0, 103, 0, 105};
  for (uint32_t count : {0xFFFFFFFFu, 0x80000000u, 0u, 3u, 6u, 40u}) {
    SCOPED_TRACE(static_cast<int32_t>(count));
    scratch_dir dir;
    const std::string path = dir / "players.dat";
    ASSERT_TRUE(files_test::WriteAll(path, FileOf(count, records)));
    players_list list;
    EXPECT_EQ(list.Load(path.c_str(), nullptr), 5);
    ASSERT_EQ(list.Count(), 6u);
    uint32_t i = 0;
    for (auto* n = list.Begin(); n != list.End(); n = n->Next, ++i) {
      const bool known = versions[i] == 1;
      EXPECT_EQ(n->Value.Foreign, !known);
      EXPECT_EQ(n->Value.Score, scores[i]);
      EXPECT_EQ(n->Value.Name[0], known ? static_cast<char16_t>('A' + i) : u'\0');
      EXPECT_STREQ(n->Value.Episode, known ? "one.epi" : "");
    }

    // What shutdown does with it: the file holds the six as they were.
    ASSERT_EQ(list.Save(path.c_str(), nullptr), 0);
    bytes saved;
    ASSERT_TRUE(files_test::ReadAll(path, &saved));
    EXPECT_EQ(saved, FileOf(6, records));
    players_list back;
    EXPECT_EQ(back.Load(path.c_str(), nullptr), 5);
    ASSERT_EQ(back.Count(), 6u);
    i = 0;
    for (auto* n = back.Begin(); n != back.End(); n = n->Next, ++i) EXPECT_EQ(n->Value.Score, scores[i]);
  }
}

TEST(BestScores, FailedSaveKeepsTheOldFile) {
  scratch_dir dir;
  const std::string sub = dir / "gone";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  const std::string path = sub + "/players.dat";
  players_list list;
  list.PushBack(Record(u"keep", "k.epi", 3));
  ASSERT_EQ(list.Save(path.c_str(), nullptr), 0);
  bytes before;
  ASSERT_TRUE(files_test::ReadAll(path, &before));

  // A folder that may not be written: the save fails and the file stays.
  ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
  players_list other;
  const bool root = geteuid() == 0;
  const uint8_t result = other.Save(path.c_str(), nullptr);
  chmod(sub.c_str(), 0755);
  if (!root) {
    EXPECT_EQ(result, 5);
  }
  bytes after;
  ASSERT_TRUE(files_test::ReadAll(path, &after));
  if (!root) {
    EXPECT_EQ(after, before);
  }
  EXPECT_EQ(files_test::Names(sub), std::vector<std::string>{"players.dat"});
}

// The record laid out byte by byte: version, name units, episode bytes and
// score at their offsets, read from a hand-made file and written back alike.
TEST(BestScores, RecordFieldsStandAtTheirOffsets) {
  bytes record(184, 0);
  record[0] = 1;                                                                   // version at 0
  record[4] = 'A', record[6] = 'n', record[8] = 'n';                               // name units at 4
  record[10 + 2 * 5] = 'z';                                                        // past the terminator, kept
  std::memcpy(&record[52], "one.epi", 7);                                          // episode at 52
  record[52 + 100] = 'q';                                                          // past the terminator, kept
  record[180] = 0x78, record[181] = 0x56, record[182] = 0x34, record[183] = 0x12;  // score at 180
  const bytes file = FileOf(1, {record});

  scratch_dir dir;
  const std::string path = dir / "players.dat";
  ASSERT_TRUE(files_test::WriteAll(path, file));
  players_list list;
  ASSERT_EQ(list.Load(path.c_str(), nullptr), 0);
  ASSERT_EQ(list.Count(), 1u);
  const player_record& r = list.Begin()->Value;
  EXPECT_EQ(std::u16string(r.Name), u"Ann");
  EXPECT_STREQ(r.Episode, "one.epi");
  EXPECT_EQ(r.Score, 0x12345678u);

  ASSERT_EQ(list.Save(path.c_str(), nullptr), 0);
  bytes again;
  ASSERT_TRUE(files_test::ReadAll(path, &again));
  EXPECT_EQ(again, file);
}

// A write that comes up short (here: the file size limit) fails the save,
// and the file that was there stays whole.
TEST(BestScores, ShortWriteFailsAndKeepsTheOldFile) {
  scratch_dir dir;
  const std::string path = dir / "players.dat";
  players_list old_list;
  old_list.PushBack(Record(u"keep", "k.epi", 3));
  ASSERT_EQ(old_list.Save(path.c_str(), nullptr), 0);
  bytes before;
  ASSERT_TRUE(files_test::ReadAll(path, &before));

  players_list bigger;
  for (uint32_t i = 0; i < 3; ++i) bigger.PushBack(Record(u"new", "n.epi", i));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;  // the count and part of the first record
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const uint8_t result = bigger.Save(path.c_str(), nullptr);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(result, 255);
  bytes after;
  ASSERT_TRUE(files_test::ReadAll(path, &after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(files_test::Names(dir.Path), std::vector<std::string>{"players.dat"});
}
