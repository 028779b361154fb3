/*
 * Checks how the directory part is cut from a program path: quotes are dropped wherever they
 * stand, and what precedes the last slash or backslash is kept without that separator.
 */
#include <gtest/gtest.h>

#include "engine/game_system.h"

TEST(ExecutableDirectory, QuotesDroppedCutAtTheLastSeparator) {
  struct row {
    const char* path;
    const char* directory;
  };
  const row rows[] = {
      {"/usr/games/zarvo/zarvo", "/usr/games/zarvo"},
      {"\"/usr/games/zarvo/zarvo\"", "/usr/games/zarvo"},
      {"/usr/ga\"mes/za\"rvo", "/usr/games"},
      {"C:\\Games\\Zarvo\\zarvo.exe", "C:\\Games\\Zarvo"},
      {"zarvo", ""},   // no separator: the current directory is taken
      {"/zarvo", ""},  // the separator is the first character
      {"\"/zarvo", ""},
      {"", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(ExecutableDirectoryOf(r.path), r.directory);
  }
}

TEST(ExecutableDirectory, LongPathsAreKeptWhole) {
  // The expected result is 601 characters long, so any shorter fixed limit would show.
  const std::string dir = "/" + std::string(600, 'd');
  EXPECT_EQ(ExecutableDirectoryOf(dir + "/zarvo"), dir);
}
