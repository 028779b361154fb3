/*
 * Builds small zip archives in memory, damages or cuts many of them, and checks what package_file
 * makes of them, mostly straight from the buffer and in a few tests through a path or the file
 * layer. The fixture makes a three-member archive together with a layout of its header offsets;
 * tests patch a copy at those offsets, so the shared archive stays whole. Lookups go through
 * OpenData, which normalises the name first because OpenEntry expects that. Members are reached
 * along two routes: the central directory found from the end record, and a scan of the local
 * headers when no usable directory is found. Damage may cost a member but must not yield wrong
 * contents.
 */
#include "engine/package_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/file_handle.h"
#include "files_test_support.h"

using namespace files_test;

namespace {

// Repeatable test data that deflate can shrink but not to almost nothing. In each block of 64
// bytes the first 40 cycle through the letters a to g and the last 24 are noise from a linear
// congruential generator. The same n and seed give the same bytes, so expected contents can be
// rebuilt at will.
bytes Pattern(size_t n, uint32_t seed) {
  bytes out(n);
  uint32_t x = seed;
  for (size_t i = 0; i < n; ++i) {
    // The state advances for letter bytes too, so the noise at index i depends on the seed and i
    // alone.
    x = x * 214013u + 2531011u;
    out[i] = static_cast<uint8_t>((i % 64 < 40) ? 'a' + (i % 7) : (x >> 16));
  }
  return out;
}

// The method is the zip method number: 0 is stored, 8 is deflated.
zip_member Member(const std::string& name, const bytes& data, uint16_t method) {
  zip_member m;
  m.Name = name;
  m.Data = data;
  m.Method = method;
  return m;
}

// The data of the member called `name`, or false when it does not open.
bool OpenData(package_file& p, const std::string& name, bytes* out) {
  // OpenEntry compares against normalised names, so the raw name must be converted here;
  // "Dir/c.txt" is asked for as "DIR/C.TXT".
  package_entry* e = p.OpenEntry(NormalizePackageName(name).c_str());
  if (!e) return false;
  out->assign(e->Data.get(), e->Data.get() + e->Record.UncompressedSize);
  // The buffer holds one byte more than the member, and that byte is zero, so text can be read as
  // a C string. The size wrap case in DamagedMembersFailToOpen exists because of this extra byte.
  EXPECT_EQ(e->Data[e->Record.UncompressedSize], 0) << name;
  EXPECT_EQ(e->Position, 0u);
  return true;
}

class PackageTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test gets its own archive and Layout. The order matters to the
  // tests that index by number: 0 is stored, 1 is the 3000-byte deflated member and 2 is deflated
  // in a subfolder.
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    Members = {Member("a.txt", Text("hello stored"), 0), Member("b.bin", Pattern(3000, 7), 8),
               Member("Dir/c.txt", Text("tail member"), 8)};
    Archive = BuildZip(Members, "", &Layout);
  }
  scratch_dir Dir;
  std::vector<zip_member> Members;
  zip_layout Layout;
  bytes Archive;
};

TEST_F(PackageTest, ReadsStoredAndDeflatedMembersAlike) {
  package_file p(Archive.data(), Archive.size());
  ASSERT_EQ(p.EntryCount(), 3u);
  for (const zip_member& m : Members) {
    bytes data;
    ASSERT_TRUE(OpenData(p, m.Name, &data)) << m.Name;
    EXPECT_EQ(data, m.Data) << m.Name;
  }
  // The same content stored and deflated reads back the same.
  const bytes content = Pattern(5000, 3);
  // One archive holds both forms, so the two entries differ in method and name but must yield
  // equal bytes.
  const bytes two = BuildZip({Member("s", content, 0), Member("d", content, 8)});
  package_file q(two.data(), two.size());
  bytes s, d;
  ASSERT_TRUE(OpenData(q, "s", &s));
  ASSERT_TRUE(OpenData(q, "d", &d));
  EXPECT_EQ(s, content);
  EXPECT_EQ(d, content);
}

TEST_F(PackageTest, LookupIgnoresCaseAndSlashDirection) {
  package_file p(Archive.data(), Archive.size());
  for (const char* query : {"dir/c.txt", "DIR\\C.TXT", "Dir\\c.TXT"}) {
    bytes data;
    EXPECT_TRUE(OpenData(p, query, &data)) << query;
    EXPECT_EQ(data, Text("tail member"));
  }
  // One character short and one character long: the whole name has to match, not a common prefix.
  EXPECT_EQ(p.FindEntry("DIR/C.TX"), nullptr);
  EXPECT_EQ(p.FindEntry("DIR/C.TXT2"), nullptr);
  EXPECT_EQ(p.OpenEntry("c.txt"), nullptr);  // queries arrive normalised
  EXPECT_EQ(p.OpenEntry(nullptr), nullptr);
}

// Checks both overloads of the normaliser, the one writing into a buffer and the one returning a
// string. Latin letters are upper-cased and backslashes turned into slashes, while Cyrillic
// letters change code page but keep their case: 0xE0 loses 0x40 and becomes 0xA0, whereas 0xF0
// loses 0x10 and becomes 0xE0, because code page 866 splits its lower case into two ranges.
TEST(PackageNames, NormalisationTable) {
  struct name_case {
    const char* In;
    const char* Out;
  };
  const name_case cases[] = {
      {"music\\Back1.ogg", "MUSIC/BACK1.OGG"},
      {"a-z_0~9", "A-Z_0~9"},
      {"\x80\xA8\xBF", "   "},   // 0x80-0xBF become blanks
      {"\xC0\xDF", "\x80\x9F"},  // upper-case Cyrillic 1251 -> 866
      {"\xE0\xEF", "\xA0\xAF"},  // first half of the lower case
      {"\xF0\xFF", "\xE0\xEF"},  // second half
      {"", ""},
  };
  for (const name_case& c : cases) {
    // The longest result in the table has 15 characters, so 32 bytes leave room for it and its
    // terminator.
    char out[32];
    NormalizePackageName(c.In, out);
    EXPECT_STREQ(out, c.Out) << c.In;
    EXPECT_EQ(NormalizePackageName(std::string(c.In)), c.Out);
  }
}

TEST(PackageDirectory, LongCommentIsFoundThroughTheEndRecord) {
  for (size_t length : {0u, 1000u, 1001u, 40000u, 65535u}) {
    // Even lengths fill the comment with P and odd ones with K, the first two letters of the
    // record signature. The backward search therefore meets many near matches before the real
    // record. 65535 is the most the 16-bit length field can hold.
    const std::string comment(length, "PK"[length % 2]);
    const bytes zip = BuildZip({Member("x", Text("x data"), 8)}, comment);
    package_file p(zip.data(), zip.size());
    EXPECT_EQ(p.Comment(), comment) << length;
    bytes data;
    EXPECT_TRUE(OpenData(p, "x", &data)) << length;
  }
}

// The end record is searched in overlapping windows from the end: wherever the
// comment length puts it, across every window seam and up to the longest
// comment, it is found (the comment is only read from the end record). The
// member is larger than a window, so that no seam falls into the window at 0.
TEST(PackageDirectory, EndRecordIsFoundAfterAnyCommentLength) {
  const zip_member member = Member("x", Pattern(5000, 5), 0);
  std::vector<size_t> missed;
  // Single steps are used near both ends of the range and steps of 499 in between, which keeps the
  // run time down. From 2100 the long steps reach 63477, and single steps then go on to 65535
  // itself.
  for (size_t length = 0; length <= 65535; length += (length < 2100 || length >= 63400) ? 1 : 499) {
    const bytes zip = BuildZip({member}, std::string(length, 'c'));
    package_file p(zip.data(), zip.size());
    // The entry count alone would prove little, since the local headers would also give one
    // member; the comment length shows that the end record was really found.
    if (p.Comment().size() != length || p.EntryCount() != 1) missed.push_back(length);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(missed.empty()) << missed.size() << " comment lengths missed, first " << missed.front();

  // The search ends with the window that reaches the longest comment's bound:
  // a record followed by a window's length of bytes more than that is not
  // looked for, and the members come from the local headers instead.
  for (size_t tail : {65535u - 4u, 65535u - 3u + 1024u}) {
    bytes zip = BuildZip({member}, "abc");
    zip.resize(zip.size() + tail, 'c');
    package_file p(zip.data(), zip.size());
    EXPECT_EQ(p.Comment(), tail < 65535u ? "abc" : "") << tail;
    EXPECT_EQ(p.EntryCount(), 1u) << tail;
  }
}

// Names of up to 1,023 bytes are read; a longer one ends the directory walk
// (and the local-header scan) at once, keeping the members read before it.
TEST(PackageDirectory, NamesEndTheWalkPastOneThousandTwentyThreeBytes) {
  for (size_t length : {1023u, 1024u}) {
    const bool kept = length <= 1023;
    const std::vector<zip_member> members = {Member("first", Text("one"), 0),
                                             Member(std::string(length, 'n'), Text("two"), 0),
                                             Member("last", Text("three"), 8)};
    zip_layout layout;
    bytes zip = BuildZip(members, "", &layout);
    {
      SCOPED_TRACE(length);
      package_file p(zip.data(), zip.size());
      EXPECT_EQ(p.EntryCount(), kept ? 3u : 1u);
      bytes data;
      EXPECT_TRUE(OpenData(p, "first", &data));
      EXPECT_EQ(OpenData(p, "last", &data), kept);
    }
    {
      SCOPED_TRACE("local headers, " + std::to_string(length));
      // Offset 3 lies inside the first local header, so no central header can be read there and
      // the local scan takes over. It must apply the same name limit as the directory walk.
      Set32(&zip, layout.EndRecord + END_DIRECTORY_OFFSET, 3);  // no directory there
      package_file p(zip.data(), zip.size());
      EXPECT_EQ(p.EntryCount(), kept ? 3u : 1u);
    }
  }
}

TEST_F(PackageTest, GarbageDirectoryOffsetFallsBackToTheLocalHeaders) {
  // Three kinds of bad offset: inside the first local header, far beyond the file, and at the end
  // record, which is a real zip structure but not a central header.
  for (uint32_t offset : {1u, 0xFFFFFFF0u, static_cast<uint32_t>(Layout.EndRecord)}) {
    bytes zip = Archive;
    Set32(&zip, Layout.EndRecord + END_DIRECTORY_OFFSET, offset);
    package_file p(zip.data(), zip.size());
    EXPECT_EQ(p.Comment(), "");
    ASSERT_EQ(p.EntryCount(), 3u) << offset;
    for (const zip_member& m : Members) {
      bytes data;
      ASSERT_TRUE(OpenData(p, m.Name, &data)) << m.Name;
      EXPECT_EQ(data, m.Data);
    }
  }
}

// A name ending in a slash and the name "c:" both count as folders. Skipping one must still step
// over its name, extra field and comment, or the next header would be read from the wrong place.
TEST(PackageDirectory, FolderEntriesAreSkippedWithTheirExtraAndComment) {
  zip_member folder = Member("Music/", bytes(), 0);
  folder.Extra = "extra bytes";
  folder.Comment = "a comment";
  zip_member drive = Member("c:", bytes(), 0);
  // The comment holds the central header signature, so a walk that hunted for signatures instead
  // of adding up lengths would see a false header here.
  drive.Comment = "PK\x01\x02 inside a comment";
  const bytes zip = BuildZip({folder, Member("Music/back1.ogg", Text("ogg"), 0), drive, Member("z", Text("zz"), 8)});
  package_file p(zip.data(), zip.size());
  ASSERT_EQ(p.EntryCount(), 2u);
  EXPECT_EQ(p.EntryAt(0).Name, "Music/back1.ogg");
  EXPECT_EQ(p.EntryAt(1).Name, "z");
  // The local-header scan skips them too.
  zip_layout layout;
  bytes no_directory = BuildZip({folder, Member("Music/back1.ogg", Text("ogg"), 0)}, "", &layout);
  // Cutting at the start of the directory drops it and the end record, which leaves the local
  // headers as the sole source.
  no_directory.resize(layout.Directory);
  package_file q(no_directory.data(), no_directory.size());
  ASSERT_EQ(q.EntryCount(), 1u);
  bytes data;
  EXPECT_TRUE(OpenData(q, "music/back1.ogg", &data));
  EXPECT_EQ(data, Text("ogg"));
}

// Duplicates are judged by the raw name, lookups by the normalised one. The third member thus
// takes over slot 0 from the first, while "SAME" gets a slot of its own; a query for either
// spelling then stops at slot 0 and yields "second".
TEST(PackageDirectory, DuplicateNameReplacesTheEarlierEntryInPlace) {
  const bytes zip = BuildZip({Member("same", Text("first"), 0), Member("other", Text("o"), 0),
                              Member("same", Text("second"), 8), Member("SAME", Text("third"), 0)});
  package_file p(zip.data(), zip.size());
  ASSERT_EQ(p.EntryCount(), 3u);
  EXPECT_EQ(p.EntryAt(0).Name, "same");
  EXPECT_EQ(p.EntryAt(0).Record.Method, 8);
  EXPECT_EQ(p.EntryAt(1).Name, "other");
  EXPECT_EQ(p.EntryAt(2).Name, "SAME");
  bytes data;
  ASSERT_TRUE(OpenData(p, "same", &data));  // the first equal name after normalising
  EXPECT_EQ(data, Text("second"));
}

TEST_F(PackageTest, MissingPackageHasNoMembersAndIsNotCreated) {
  const std::string path = Dir / "none.epi";
  package_file p(path.c_str(), false);
  EXPECT_EQ(p.EntryCount(), 0u);
  EXPECT_EQ(p.OpenEntry("A.TXT"), nullptr);
  EXPECT_FALSE(Exists(path));
  // A valid pointer with size 0 counts as an empty package, just like a missing file.
  package_file empty(Archive.data(), 0);
  EXPECT_EQ(empty.EntryCount(), 0u);
}

TEST_F(PackageTest, OpensAMemberTwiceFromOnePackage) {
  const std::string path = Dir / "game.dat";
  ASSERT_TRUE(WriteAll(path, Archive));
  package_file p(path.c_str(), false);
  package_entry* first = p.OpenEntry("B.BIN");
  package_entry* second = p.OpenEntry("B.BIN");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each open gives a separate entry, so two readers of the same member do not share a position.
  EXPECT_NE(first, second);
  EXPECT_EQ(0, std::memcmp(first->Data.get(), second->Data.get(), 3000));
}

// Damage to one member's record or data: that member fails to open, nothing
// crashes, and the archive's other members are unaffected where the damage
// leaves them alone.
TEST_F(PackageTest, DamagedMembersFailToOpen) {
  // One way to spoil the archive: Damage edits a fresh copy through the layout, and Member tells
  // which entry must then refuse to open.
  struct damage_case {
    const char* What;
    size_t Member;  // index into Members
    std::function<void(bytes*, const zip_layout&)> Damage;
  };
  const size_t a = 0, b = 1, c = 2;
  // These turn a member index and a field offset within its header into an absolute position in
  // the archive. Central and local headers repeat much of the same data, so each case chooses
  // which copy to spoil.
  auto central = [](const zip_layout& l, size_t i, size_t field) { return l.CentralHeaders[i] + field; };
  auto local = [](const zip_layout& l, size_t i, size_t field) { return l.LocalHeaders[i] + field; };
  const damage_case cases[] = {
      {"stored sizes differ", a,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, a, CENTRAL_COMPRESSED), 13); }},
      {"stored size larger than the data", a,
       [&](bytes* z, const zip_layout& l) {
         // Both sizes are changed alike, so comparing them finds nothing wrong. The 200 bytes run
         // past the 12 real ones into the next member, still inside the file.
         Set32(z, central(l, a, CENTRAL_COMPRESSED), 200);
         Set32(z, central(l, a, CENTRAL_UNCOMPRESSED), 200);
       }},
      {"stored size past the end of the file", a,
       [&](bytes* z, const zip_layout& l) {
         Set32(z, central(l, a, CENTRAL_COMPRESSED), 0x7FFFFFFF);
         Set32(z, central(l, a, CENTRAL_UNCOMPRESSED), 0x7FFFFFFF);
       }},
      {"uncompressed size one short", b,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, b, CENTRAL_UNCOMPRESSED), 2999); }},
      {"uncompressed size one long", b,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, b, CENTRAL_UNCOMPRESSED), 3001); }},
      {"uncompressed size wraps when one is added", b,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, b, CENTRAL_UNCOMPRESSED), 0xFFFFFFFF); }},
      {"uncompressed size beyond what deflate can produce", b,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, b, CENTRAL_UNCOMPRESSED), 200u << 20); }},
      {"compressed size wraps the offset", b,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, b, CENTRAL_COMPRESSED), 0xFFFFFFFF); }},
      {"compressed data cut short", b,
       [&](bytes* z, const zip_layout& l) {
         const size_t at = central(l, b, CENTRAL_COMPRESSED);
         // Takes the low 16 bits of the compressed size and writes them back less 10; bytes 0x34
         // 0x05 would be 1332 and become 1322. Two bytes are enough because 3000 bytes of input
         // compress to well under 65536.
         Set32(z, at, ((*z)[at] | ((*z)[at + 1] << 8)) - 10);
       }},
      {"compressed size zero for non-empty data", b,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, b, CENTRAL_COMPRESSED), 0); }},
      {"corrupt deflate data", b,
       [&](bytes* z, const zip_layout& l) {
         // The data starts after the 30-byte local header and the 5-byte name. Ten bytes are left
         // alone and the next 40 are changed, each for certain, as XOR with a non-zero value
         // alters any byte.
         for (size_t i = 0; i < 40; ++i) (*z)[local(l, b, 30 + 5) + 10 + i] ^= 0x5A;
       }},
      {"CRC mismatch, deflated", b, [&](bytes* z, const zip_layout& l) { (*z)[central(l, b, CENTRAL_CRC)] ^= 1; }},
      {"CRC mismatch, stored", a, [&](bytes* z, const zip_layout& l) { (*z)[central(l, a, CENTRAL_CRC) + 3] ^= 0x80; }},
      {"unknown method", c, [&](bytes* z, const zip_layout& l) { Set16(z, central(l, c, CENTRAL_METHOD), 12); }},
      {"local header offset wraps", a,
       [&](bytes* z, const zip_layout& l) { Set32(z, central(l, a, CENTRAL_OFFSET), 0xFFFFFFF0); }},
      {"local header offset at another member", a,
       [&](bytes* z, const zip_layout& l) {
         // A genuine local header stands at this offset, so its signature alone cannot show that
         // it belongs to another member.
         Set32(z, central(l, a, CENTRAL_OFFSET), static_cast<uint32_t>(l.LocalHeaders[c]));
       }},
      {"local header offset inside the data", c,
       [&](bytes* z, const zip_layout& l) {
         Set32(z, central(l, c, CENTRAL_OFFSET), static_cast<uint32_t>(l.LocalHeaders[c] + 3));
       }},
      {"local signature damaged", c, [&](bytes* z, const zip_layout& l) { (*z)[local(l, c, 2)] = 7; }},
      {"local extra length runs past the end", c,
       [&](bytes* z, const zip_layout& l) { Set16(z, local(l, c, LOCAL_EXTRA_LENGTH), 0xFFFF); }},
      {"local name length points into the data", a,
       [&](bytes* z, const zip_layout& l) { Set16(z, local(l, a, LOCAL_NAME_LENGTH), 7); }},
  };
  for (const damage_case& dc : cases) {
    SCOPED_TRACE(dc.What);
    // Every case starts from the undamaged archive, so the damage does not add up.
    bytes zip = Archive;
    dc.Damage(&zip, Layout);
    package_file p(zip.data(), zip.size());
    bytes data;
    EXPECT_FALSE(OpenData(p, Members[dc.Member].Name, &data));
    for (size_t i = 0; i < Members.size(); ++i) {
      if (i == dc.Member) continue;
      // Every other member opens with its own bytes, or (damage to the
      // directory walk) not at all, never with wrong contents.
      if (OpenData(p, Members[i].Name, &data)) {
        EXPECT_EQ(data, Members[i].Data) << Members[i].Name;
      }
    }
  }
}

TEST_F(PackageTest, DamagedDirectoriesNeverTrustTheirCounts) {
  {
    SCOPED_TRACE("huge entry count and directory size");
    bytes zip = Archive;
    // The end record holds two 16-bit entry counts side by side, and both are raised. All three
    // members must still be found, so neither these nor the directory size may steer the walk.
    Set16(&zip, Layout.EndRecord + END_COUNT - 2, 0xFFFF);
    Set16(&zip, Layout.EndRecord + END_COUNT, 0xFFFF);
    Set32(&zip, Layout.EndRecord + END_DIRECTORY_SIZE, 0xFFFFFFFF);
    package_file p(zip.data(), zip.size());
    EXPECT_EQ(p.EntryCount(), 3u);
    bytes data;
    EXPECT_TRUE(OpenData(p, "b.bin", &data));
  }
  {
    SCOPED_TRACE("over-long name ends the walk, keeping what was read");
    bytes zip = Archive;
    Set16(&zip, Layout.CentralHeaders[1] + CENTRAL_NAME_LENGTH, 0xFFFF);
    package_file p(zip.data(), zip.size());
    // One entry, not three: once the walk has read something, its result stands and the local
    // headers are not scanned as well.
    ASSERT_EQ(p.EntryCount(), 1u);
    bytes data;
    EXPECT_TRUE(OpenData(p, "a.txt", &data));
    EXPECT_EQ(data, Members[0].Data);
  }
  {
    SCOPED_TRACE("comment length past the end");
    bytes zip = Archive;
    // The archive has no comment, so a length of 500 points past its end and the record is not
    // accepted.
    Set16(&zip, Layout.EndRecord + END_COMMENT_LENGTH, 500);
    package_file p(zip.data(), zip.size());
    EXPECT_EQ(p.EntryCount(), 3u);  // read by the local headers instead
    EXPECT_EQ(p.Comment(), "");
  }
  // An end record without a comment takes 22 bytes, so these sizes run from nothing over one byte
  // too few to just enough. At size 0 the data pointer may be null.
  for (size_t n : {0u, 1u, 4u, 21u, 22u}) {
    SCOPED_TRACE(n);
    const bytes zeros(n, 0);
    package_file p(zeros.data(), zeros.size());
    EXPECT_EQ(p.EntryCount(), 0u);
  }
  // With no members the archive has nothing but its end record, which is valid and gives an empty
  // package.
  const bytes only_end = BuildZip({});
  package_file empty(only_end.data(), only_end.size());
  EXPECT_EQ(empty.EntryCount(), 0u);
}

// A local header whose sizes add up to exactly 2^32 would lead a 32-bit scan
// back to the same header for ever.
TEST(PackageLocalScan, WrappingSizesCannotLoopTheScan) {
  bytes zip;
  Put32(&zip, 0x04034b50);
  for (int i = 0; i < 5; ++i) Put16(&zip, 0);
  Put32(&zip, 0);
  // The value is 2^32 - 30. Added to the 30 header bytes at offset 0 it gives 2^32, which is 0 in
  // 32 bits, the very header being read.
  Put32(&zip, 0xFFFFFFFFu - 30 + 1);  // 0 + 30 + size = 2^32
  Put32(&zip, 4);
  Put16(&zip, 0);
  Put16(&zip, 0);
  zip.insert(zip.end(), 64, 'x');
  package_file p(zip.data(), zip.size());
  // Whether the entry is kept does not matter here; what counts is that the constructor returns at
  // all.
  EXPECT_LE(p.EntryCount(), 1u);
  EXPECT_EQ(p.OpenEntry(""), nullptr);
  // The same with a name, and a second header right behind it.
  bytes chained = BuildZip({Member("one", Text("1"), 0), Member("two", Text("22"), 0)});
  // The second header starts at 34: 30 header bytes, 3 for the name "one" and 1 of data.
  const size_t second = 30 + 3 + 1;
  chained.resize(second + 30 + 3 + 2);  // drop the directory
  // The size becomes 2^32 - 67, and 34 + 30 + 3 + 67 less than 2^32 wraps to 0, so a 32-bit scan
  // would go back to the first header. The member is still listed but cannot open, as its data
  // would run far past the end.
  Set32(&chained, second + LOCAL_COMPRESSED, 0xFFFFFFFFu - second - 30 - 3 + 1);
  package_file q(chained.data(), chained.size());
  EXPECT_EQ(q.EntryCount(), 2u);
  bytes data;
  EXPECT_TRUE(OpenData(q, "one", &data));
  EXPECT_FALSE(OpenData(q, "two", &data));
}

// Cut at every length, through the file layer: never a crash, never wrong
// contents, never a file created or changed.
TEST_F(PackageTest, TruncatedAtEveryOffsetFailsCleanly) {
  const std::string path = Dir / "cut.epi";
  size_t opened = 0;
  for (size_t length = 0; length < Archive.size(); ++length) {
    const bytes cut(Archive.begin(), Archive.begin() + static_cast<std::ptrdiff_t>(length));
    ASSERT_TRUE(WriteAll(path, cut));
    for (const zip_member& m : Members) {
      file_handle* h = FileOpenRead(m.Name.c_str(), path.c_str(), FILE_MODE_PACKAGE_ONLY);
      // Failing to open is a valid outcome for a cut archive; what does open must be complete and
      // correct.
      if (!h) continue;
      ++opened;
      bytes data(FileGetSize(h));
      uint32_t count = 0;
      EXPECT_TRUE(FileRead(h, data.data(), static_cast<uint32_t>(data.size()), &count));
      EXPECT_EQ(data, m.Data) << m.Name << " at length " << length;
      EXPECT_TRUE(FileClose(h));
    }
    bytes after;
    ASSERT_TRUE(ReadAll(path, &after));
    // Reading must leave the package as it was, byte for byte, even when it is damaged.
    ASSERT_EQ(after, cut);
  }
  // Without the directory, the local headers still give the members that are whole.
  EXPECT_GT(opened, 0u);
  std::vector<directory_entry> entries;
  ASSERT_TRUE(ListDirectory((Dir / "*").c_str(), &entries));
  // One entry in the scratch directory proves that the failed opens left no new file behind.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "cut.epi");
}

// Runs a real import in the shell with its output discarded; exit status 0 means that both modules
// are there.
bool HavePython() { return std::system("python3 -c 'import zipfile, zlib' >/dev/null 2>&1") == 0; }

TEST_F(PackageTest, ReadsEveryMemberOfAnArchiveMadeByPython) {
  if (!HavePython()) GTEST_SKIP() << "python3 with zipfile not available";
  struct payload {
    const char* Name;
    bytes Data;
    bool Deflate;
  };
  const std::vector<payload> payloads = {
      {"stored.bin", Pattern(5000, 1), false},
      {"deflated.txt", Pattern(20000, 2), true},
      {"Music/back1.ogg", Pattern(70000, 3), true},
      {"empty.txt", bytes(), true},
      {"empty_stored", bytes(), false},
      {"UPPER/Case.TGA", Pattern(777, 4), true},
  };
  // The script also writes a folder entry, which must not show up in the count below. The payload
  // files have to be written before the script runs, since it reads them by path.
  std::string script =
      "import zipfile\n"
      "z = zipfile.ZipFile('" +
      (Dir / "py.zip") +
      "', 'w')\n"
      "z.writestr(zipfile.ZipInfo('folder/'), b'')\n";
  for (size_t i = 0; i < payloads.size(); ++i) {
    const std::string source = Dir / ("payload" + std::to_string(i));
    ASSERT_TRUE(WriteAll(source, payloads[i].Data));
    script += "z.write('" + source + "', '" + payloads[i].Name + "', " +
              (payloads[i].Deflate ? "zipfile.ZIP_DEFLATED" : "zipfile.ZIP_STORED") + ")\n";
  }
  script += "z.comment = b'made by python'\nz.close()\n";
  ASSERT_TRUE(WriteAll(Dir / "make.py", script));
  ASSERT_EQ(std::system(("python3 '" + (Dir / "make.py") + "'").c_str()), 0);

  const std::string package = Dir / "py.zip";
  package_file p(package.c_str(), false);
  EXPECT_EQ(p.EntryCount(), payloads.size());
  EXPECT_EQ(p.Comment(), "made by python");
  for (const payload& pl : payloads) {
    file_handle* h = FileOpenRead(pl.Name, package.c_str(), FILE_MODE_PACKAGE_ONLY);
    ASSERT_NE(h, nullptr) << pl.Name;
    bytes data(FileGetSize(h));
    // A null count pointer is allowed. For the two empty members this is a read of zero bytes and
    // must still succeed.
    EXPECT_TRUE(FileRead(h, data.data(), static_cast<uint32_t>(data.size()), nullptr));
    EXPECT_EQ(data, pl.Data) << pl.Name;
    EXPECT_TRUE(FileClose(h));
  }
}

}  // namespace
