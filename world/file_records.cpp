/*
 * Computes the bytes left in the file, so that loaders can reject impossible counts.
 */
#include "world/file_records.h"

uint64_t file_record_reader::Remaining() const {
  const uint32_t size = FileGetSize(File_);
  const uint32_t position = FileTell(File_);
  if (position == 0xFFFFFFFFu || position > size) return 0;
  return size - position;
}
