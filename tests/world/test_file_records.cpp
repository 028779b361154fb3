/*
 * Saves an object grid through a real file on disk, loads it into a second grid and checks that
 * the reader ends exactly at the record's last byte.
 */
#include "world/file_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "world/object_grid.h"

namespace {

TEST(FileRecords, GridRecordThroughAPlainFile) {
  const std::string name = std::string(ZARVO_BINARY_DIR) + "/grid_record_test.bin";
  object_grid grid(0.5f, 0.25f, 3, 4, 5);
  file_handle* out = FileOpenWrite(name.c_str(), nullptr, 0);
  ASSERT_NE(out, nullptr);
  {
    file_record_writer writer(out);
    EXPECT_EQ(grid.Save(writer), 0);
  }
  ASSERT_TRUE(FileClose(out));
  file_handle* in = FileOpenRead(name.c_str(), nullptr, 0);
  ASSERT_NE(in, nullptr);
  file_record_reader reader(in);
  EXPECT_EQ(reader.Remaining(), 52u);
  // Built with other sizes and counts, so the 5 and 0.25 expected below can come from nowhere but
  // the record.
  object_grid back(1.0f, 1.0f, 1, 1, 1);
  EXPECT_EQ(back.Load(reader), 0);
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(back.Counts[2], 5);
  EXPECT_EQ(back.CellSize[2], 0.25f);
  uint32_t extra;
  EXPECT_FALSE(reader.ReadU32(&extra));
  EXPECT_TRUE(FileClose(in));
  std::remove(name.c_str());
}

}  // namespace
