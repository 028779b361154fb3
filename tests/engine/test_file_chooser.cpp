// The file chooser's model and layout without a window: listing, folder
// entry and the way up, the typed name, accepting and cancelling, scrolling,
// and what the drawing puts where.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/file_chooser.h"
#include "engine/file_chooser_view.h"
#include "engine/file_chooser_words.h"
#include "engine/file_dialog.h"
#include "engine/files_test_support.h"
#include "engine/game_config.h"
#include "engine/text_strings.h"
#include "engine/widget_fakes.h"

namespace {

// A folder's name gets a trailing slash, so comparing one list of strings checks the order of the
// rows and which of them are folders at once. The way up is a folder too and comes out as "../".
std::vector<std::string> Names(const file_chooser& c) {
  std::vector<std::string> out;
  for (const chooser_row& r : c.Rows()) out.push_back(r.IsFolder ? r.Name + "/" : r.Name);
  return out;
}

// The spelling must match exactly, case included: "alpha" does not find "Alpha". Gives -1 when no
// row has the name.
int32_t RowOf(const file_chooser& c, const std::string& name) {
  for (int32_t i = 0; i < c.RowCount(); ++i)
    if (c.Rows()[i].Name == name) return i;
  return -1;
}

// A folder with mixed-case names, folders among them, a folder that looks
// like a level, files of other kinds and a deeper level.
class chooser_folder : public ::testing::Test {
 protected:
  // mkdir makes one level at a time, so "Alpha" has to come before "Alpha/deep", and the folders
  // before the files put into them. A failed ASSERT here keeps the test body from running on a
  // half-made folder.
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    for (const char* d : {"beta", "Alpha", "Gamma.lev", "alpha2", "Alpha/deep"})
      ASSERT_EQ(mkdir((Dir / d).c_str(), 0755), 0);
    // "b.LEV" and "Zeta.Lev" match "*.lev" only if case is ignored. "c.txt", "d.lev.bak" and the
    // bare "lev" are there to be left out.
    for (const char* f : {"b.LEV", "A.lev", "c.txt", "d.lev.bak", "Zeta.Lev", "lev", "Alpha/inner.lev"})
      ASSERT_TRUE(files_test::WriteAll(Dir / f, std::string("x")));
  }
  // Gives a chooser that has already listed the scratch folder. A test that needs a file of its
  // own writes it before calling this, so that the listing has it.
  file_chooser Started(uint8_t kind = FILE_DIALOG_SAVE) {
    file_chooser c;
    c.Start(kind, Dir.Path, "*.lev");
    return c;
  }
  files_test::scratch_dir Dir;
};

TEST_F(chooser_folder, ListsTheWayUpThenFoldersThenLevelFilesEachWithoutCase) {
  const file_chooser c = Started();
  EXPECT_EQ(c.Folder, Dir.Path);
  const std::vector<std::string> want = {"../",        "Alpha/", "alpha2/", "beta/",
                                         "Gamma.lev/", "A.lev",  "b.LEV",   "Zeta.Lev"};
  EXPECT_EQ(Names(c), want);
  EXPECT_EQ(c.Selected, -1);
  EXPECT_EQ(c.Message, CHOOSER_MESSAGE_NONE);
}

TEST(file_chooser, NoWayUpAtTheTopFolder) {
  file_chooser c;
  c.Start(FILE_DIALOG_OPEN, "/", "*.lev");
  EXPECT_EQ(c.Folder, "/");
  ASSERT_GT(c.RowCount(), 0);
  for (const chooser_row& r : c.Rows()) EXPECT_NE(r.Name, "..");
  // With no parent to go to, GoUp has to leave the folder as it is, not end in an empty path.
  c.GoUp();
  EXPECT_EQ(c.Folder, "/");
}

TEST(file_chooser, AFolderThatCannotBeReadStillLeadsUp) {
  file_chooser c;
  c.Start(FILE_DIALOG_OPEN, "/no/such/folder/here", "*.lev");
  EXPECT_EQ(c.Folder, "/no/such/folder/here");
  ASSERT_EQ(c.RowCount(), 1);
  EXPECT_EQ(c.Rows()[0].Name, "..");
  EXPECT_EQ(c.Message, CHOOSER_MESSAGE_UNREADABLE);
  // Its parents are gone too: up leads to the first folder that can be read.
  c.ClickRow(0, 0);
  EXPECT_EQ(c.Folder, "/");
  EXPECT_EQ(c.Message, CHOOSER_MESSAGE_NONE);
  EXPECT_GT(c.RowCount(), 1);
}

TEST_F(chooser_folder, EntersFoldersByClickAndByEnterAndComesBackUp) {
  file_chooser c = Started();
  // One click is enough for a folder, while a file needs a second one to be accepted.
  c.ClickRow(RowOf(c, "Alpha"), 0);
  EXPECT_EQ(c.Folder, Dir / "Alpha");
  EXPECT_EQ(Names(c), (std::vector<std::string>{"../", "deep/", "inner.lev"}));

  c.ClickRow(0, 0);  // ".."
  EXPECT_EQ(c.Folder, Dir.Path);
  EXPECT_EQ(c.Selected, RowOf(c, "Alpha")) << "the folder just left is selected";

  // With a folder row selected and nothing typed, Enter goes into that folder instead of accepting
  // a name, so the outcome below is still CHOOSER_OPEN.
  c.Select(RowOf(c, "beta"));
  EXPECT_TRUE(c.Key(SCAN_ENTER));
  EXPECT_EQ(c.Folder, Dir / "beta");
  EXPECT_EQ(c.Outcome, CHOOSER_OPEN);
  // "beta" is empty, so its only row is ".." and one step down lands on it.
  c.MoveSelection(1);
  EXPECT_TRUE(c.Key(SCAN_PAD_ENTER));
  EXPECT_EQ(c.Folder, Dir.Path) << "Enter on the selected \"..\" goes up";
}

TEST_F(chooser_folder, AClickOnAFilePutsItsNameInTheFieldAndASecondQuickOneAccepts) {
  file_chooser c = Started(FILE_DIALOG_OPEN);
  const int32_t row = RowOf(c, "b.LEV");
  // The second argument is the time of the click in milliseconds. The chooser is handed the time,
  // so the test can place clicks exactly around the limit.
  c.ClickRow(row, 1000);
  EXPECT_EQ(c.Typed, "b.LEV");
  EXPECT_EQ(c.Outcome, CHOOSER_OPEN);
  // One millisecond past the limit. The click only names the file again.
  c.ClickRow(row, 1000 + file_chooser::kDoubleClickMs + 1);
  EXPECT_EQ(c.Outcome, CHOOSER_OPEN) << "too slow for a double click";
  c.ClickRow(RowOf(c, "A.lev"), 1700);
  // This comes 100 ms after the click on "A.lev", quick enough but on another row. It counts as
  // the first click of a new pair, which the one at 1900 completes.
  c.ClickRow(row, 1800);
  EXPECT_EQ(c.Outcome, CHOOSER_OPEN) << "two clicks on different files";
  c.ClickRow(row, 1900);
  EXPECT_EQ(c.Outcome, CHOOSER_ACCEPTED);
  EXPECT_EQ(c.Path, Dir / "b.LEV");
}

TEST(file_chooser, TheNameFieldTakesEveryPrintableCharacterButNoControls) {
  struct typed_case {
    const char* Text;
    const char* Want;
  } cases[] = {
      {"level 1.lev", "level 1.lev"},
      {"My-Level_2/sub", "My-Level_2/sub"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e \xC3\x84\xC3\xA4\xC3\x9C\xC3\xBC\xC3\x96",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xC3\x84\xC3\xA4\xC3\x9C\xC3\xBC\xC3\x96"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},  // é, €, a die
      {"~$%&()+,;=@[]{}'!*?:|\"<>#", "~$%&()+,;=@[]{}'!*?:|\"<>#"},
      {"tab\there\nnew\x7F"
       "line\x1B",
       "tabherenewline"},  // C0 controls and DEL
      {"c1\xC2\x85\xC2\x9F"
       "end",
       "c1end"},                     // C1 controls
      {"back\\slash", "backslash"},  // the game's files read it as '/'
      // Malformed UTF-8: a lone continuation, a cut sequence, an overlong '/', a surrogate.
      {"a\x80"
       "b\xC3"
       "c\xC0\xAF"
       "d\xED\xA0\x80"
       "e",
       "abcde"},
  };
  for (const typed_case& t : cases) {
    file_chooser c;
    c.Type(t.Text);
    EXPECT_EQ(c.Typed, t.Want) << t.Text;
    EXPECT_TRUE(ChooserNameTypable(c.Typed));
  }
  EXPECT_FALSE(ChooserNameTypable("a\x01"));
  EXPECT_FALSE(ChooserNameTypable("\xC3"));
}

TEST(file_chooser, BackspaceDeletesAndTheFieldHasALimit) {
  file_chooser c;
  c.Type("ab");
  c.Key(SCAN_BACKSPACE);
  EXPECT_EQ(c.Typed, "a");
  c.Backspace();
  // The field is already empty after the call before; one more must leave it so.
  c.Backspace();  // nothing left to delete
  EXPECT_EQ(c.Typed, "");
  // Text that is too long is cut, not refused as a whole: of kMaxTyped + 20 letters the first
  // kMaxTyped stay.
  c.Type(std::string(file_chooser::kMaxTyped + 20, 'x').c_str());
  EXPECT_EQ(c.Typed.size(), file_chooser::kMaxTyped);
  // In a full field a new character is dropped and does not replace the last one, so the field
  // still ends in 'x'.
  c.Type("y");
  EXPECT_EQ(c.Typed.back(), 'x');
}

TEST(file_chooser, TypedCharactersGoWholeOrNotAtAll) {
  // One byte short of the limit: a two-byte letter does not fit, a blank does.
  file_chooser c;
  c.Type(std::string(file_chooser::kMaxTyped - 1, 'x').c_str());
  c.Type("\xC3\xA4 ");
  EXPECT_EQ(c.Typed, std::string(file_chooser::kMaxTyped - 1, 'x') + " ");
  // Umlauts to the limit, then Backspace takes one letter, both bytes.
  file_chooser u;
  for (size_t i = 0; i < file_chooser::kMaxTyped; ++i) u.Type("\xC3\xBC");
  EXPECT_EQ(u.Typed.size(), file_chooser::kMaxTyped - 1) << "127 letters of two bytes";
  EXPECT_TRUE(ChooserNameTypable(u.Typed));
  u.Backspace();
  EXPECT_EQ(u.Typed.size(), file_chooser::kMaxTyped - 3);
  EXPECT_TRUE(ChooserNameTypable(u.Typed));
  file_chooser mixed;
  mixed.Type("a\xC3\x9F\xE2\x82\xAC\xF0\x9F\x8E\xB2");  // a, ß, €, a die
  for (const char* want : {"a\xC3\x9F\xE2\x82\xAC", "a\xC3\x9F", "a", ""}) {
    mixed.Key(SCAN_BACKSPACE);
    EXPECT_EQ(mixed.Typed, want);
  }
}

TEST_F(chooser_folder, ANameFromTheListMayHoldAnyCharacterAndBackspaceTakesItWhole) {
  ASSERT_TRUE(files_test::WriteAll(Dir / "caf\xC3\xA9 (2).lev", std::string("x")));
  file_chooser c = Started(FILE_DIALOG_OPEN);
  c.ClickRow(RowOf(c, "caf\xC3\xA9 (2).lev"), 0);
  EXPECT_EQ(c.Typed, "caf\xC3\xA9 (2).lev");
  for (int i = 0; i < 9; ++i) c.Backspace();
  EXPECT_EQ(c.Typed, "caf");
  c.Type("\xC3\xA9 (2).lev");  // typed, the same name
  EXPECT_EQ(c.Typed, "caf\xC3\xA9 (2).lev");
  c.Accept();
  EXPECT_EQ(c.Outcome, CHOOSER_ACCEPTED);
  EXPECT_EQ(c.Path, Dir / "caf\xC3\xA9 (2).lev");
}

// The typed name is joined to the folder and tidied as text: "./x//y/../z.lev" loses the dot, the
// empty part and the "y/.." pair. The fixture makes no folder "x", so saving does not ask for the
// parent to exist. "new" stays "new": no extension is added. The "../up.lev" case cuts Dir.Path at
// its last slash to get the parent.
TEST_F(chooser_folder, EnterAcceptsTheTypedNameAsAnAbsolutePath) {
  struct accept_case {
    const char* Typed;
    std::string Want;
  } cases[] = {
      {"new", Dir / "new"},
      {"new.lev", Dir / "new.lev"},
      {"Alpha/sub.lev", Dir / "Alpha/sub.lev"},
      {"./x//y/../z.lev", Dir / "x/z.lev"},
      {"../up.lev", Dir.Path.substr(0, Dir.Path.rfind('/')) + "/up.lev"},
      {"/tmp/elsewhere.lev", "/tmp/elsewhere.lev"},
      {"A.lev", Dir / "A.lev"},  // an existing file may be saved over
  };
  for (const accept_case& t : cases) {
    file_chooser c = Started();
    c.Type(t.Typed);
    EXPECT_TRUE(c.Key(SCAN_ENTER));
    EXPECT_EQ(c.Outcome, CHOOSER_ACCEPTED) << t.Typed;
    EXPECT_EQ(c.Path, t.Want) << t.Typed;
    EXPECT_EQ(c.Folder, Dir.Path) << "accepting moves nowhere";
  }
}

TEST_F(chooser_folder, EnterRefusesWhatIsNoName) {
  struct refused_case {
    uint8_t Kind;
    const char* Typed;
    uint8_t Message;
  } cases[] = {
      {FILE_DIALOG_SAVE, "", CHOOSER_MESSAGE_NO_NAME},
      {FILE_DIALOG_OPEN, "", CHOOSER_MESSAGE_NO_NAME},
      {FILE_DIALOG_SAVE, "nothere/", CHOOSER_MESSAGE_NO_FOLDER},
      {FILE_DIALOG_OPEN, "missing.lev", CHOOSER_MESSAGE_NO_FILE},
      {FILE_DIALOG_OPEN, "Alpha/missing.lev", CHOOSER_MESSAGE_NO_FILE},
  };
  for (const refused_case& t : cases) {
    file_chooser c = Started(t.Kind);
    c.Type(t.Typed);
    c.Key(SCAN_ENTER);
    EXPECT_EQ(c.Outcome, CHOOSER_OPEN) << t.Typed;
    EXPECT_EQ(c.Message, t.Message) << t.Typed;
    EXPECT_EQ(c.Typed, t.Typed) << "the name stays for mending";
  }
}

// The name is matched without case, but the path has to carry the name as it is on disk: on a file
// system that minds case, "zeta.lev" would not open "Zeta.Lev".
TEST_F(chooser_folder, OpenAcceptsAnExistingFileInTheSpellingOnDisk) {
  file_chooser c = Started(FILE_DIALOG_OPEN);
  c.Type("zeta.lev");
  c.Accept();
  ASSERT_EQ(c.Outcome, CHOOSER_ACCEPTED);
  EXPECT_EQ(c.Path, Dir / "Zeta.Lev");
}

// A name that leads to a folder is a move, not an answer, so the field is emptied for the next
// name. "Alpha/deep/.." comes down to "Alpha", and "GAMMA.LEV" finds a folder in spite of its
// ending. Folder takes the spelling on disk, not the typed one.
TEST_F(chooser_folder, ATypedFolderNameShowsThatFolder) {
  for (const char* typed : {"Alpha", "alpha/", "Alpha/deep/..", "GAMMA.LEV"}) {
    file_chooser c = Started(FILE_DIALOG_OPEN);
    c.Type(typed);
    c.Accept();
    EXPECT_EQ(c.Outcome, CHOOSER_OPEN) << typed;
    EXPECT_TRUE(c.Typed.empty()) << typed;
    EXPECT_NE(c.Folder, Dir.Path) << typed;
    EXPECT_TRUE(c.Folder == Dir / "Alpha" || c.Folder == Dir / "Gamma.lev") << c.Folder;
  }
}

// If "beta" stayed selected, Enter would go into that folder and the typed name would not be used.
TEST_F(chooser_folder, TypingEndsTheListSelectionSoEnterTakesTheName) {
  file_chooser c = Started();
  c.Select(RowOf(c, "beta"));
  c.Type("fresh");
  EXPECT_EQ(c.Selected, -1);
  c.Key(SCAN_ENTER);
  EXPECT_EQ(c.Outcome, CHOOSER_ACCEPTED);
  EXPECT_EQ(c.Path, Dir / "fresh");
}

TEST_F(chooser_folder, EscapeCancels) {
  file_chooser c = Started();
  c.Type("abc");
  // Key tells whether the chooser took the key.
  EXPECT_TRUE(c.Key(SCAN_ESCAPE));
  EXPECT_EQ(c.Outcome, CHOOSER_CANCELLED);
  // The typed "abc" must not show up as a path after a cancel.
  EXPECT_TRUE(c.Path.empty());
  EXPECT_FALSE(c.Key(0x1E)) << "letters come as text, not keys";
}

// Row 0 is ".." and row n holds file n - 1, so row 1 is "f00.lev" and row 30 is "f29.lev". With 5
// of the 31 rows in view, Top goes no further than 31 - 5 = 26. The numbers in the tests below
// rest on this.
class chooser_long_list : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 30; ++i) {
      char name[16];
      // Two digits keep the order by name the same as the order by number; "f10" would otherwise
      // come before "f2".
      std::snprintf(name, sizeof name, "f%02d.lev", i);
      ASSERT_TRUE(files_test::WriteAll(Dir / name, std::string("x")));
    }
    C.Start(FILE_DIALOG_OPEN, Dir.Path, "*.lev");
    C.SetVisibleRows(5);
    ASSERT_EQ(C.RowCount(), 31);  // ".." and 30 files
  }
  // The view covers rows Top up to but not including Top + VisibleRows: with Top 2 and 5 rows,
  // that is 2 to 6.
  bool InView(int32_t row) const { return row >= C.Top && row < C.Top + C.VisibleRows; }
  files_test::scratch_dir Dir;
  file_chooser C;
};

TEST_F(chooser_long_list, KeysMoveTheSelectionAndKeepItInView) {
  // The steps run on one chooser, each from where the last one ended. A page is the 5 visible
  // rows, and the view moves no more than it must: page down from 1 selects 6, so Top becomes 6 -
  // 5 + 1 = 2. Up from 7 to 6 stays within rows 3 to 7 and leaves Top at 3. Both ends stop the
  // selection instead of wrapping it.
  struct step {
    uint8_t Key;
    int32_t Selected, Top;
  } steps[] = {
      {SCAN_DOWN, 0, 0},  {SCAN_DOWN, 1, 0},    {SCAN_PAGE_DOWN, 6, 2},   {SCAN_DOWN, 7, 3},
      {SCAN_UP, 6, 3},    {SCAN_PAGE_UP, 1, 1}, {SCAN_PAGE_UP, 0, 0},     {SCAN_UP, 0, 0},
      {SCAN_END, 30, 26}, {SCAN_DOWN, 30, 26},  {SCAN_PAGE_DOWN, 30, 26}, {SCAN_HOME, 0, 0},
  };
  for (const step& s : steps) {
    EXPECT_TRUE(C.Key(s.Key));
    EXPECT_EQ(C.Selected, s.Selected) << int(s.Key);
    EXPECT_EQ(C.Top, s.Top) << int(s.Key);
    EXPECT_TRUE(InView(C.Selected));
  }
  C.Key(SCAN_END);
  EXPECT_EQ(C.Typed, "f29.lev") << "a file reached by keys is in the field";
}

TEST_F(chooser_long_list, UpFromNoSelectionStartsAtTheEnd) {
  // Only from no selection does a step up go to the last row; from row 0 it stays at row 0, as the
  // table above shows.
  C.MoveSelection(-1);
  EXPECT_EQ(C.Selected, 30);
  EXPECT_EQ(C.Top, 26);
}

TEST_F(chooser_long_list, TheWheelScrollsTheViewAndLeavesTheSelection) {
  C.Select(2);
  C.Wheel(-120);  // towards the player: down the list
  // The view started at 0, so Top is the size of one notch. The selected row may leave the view
  // here, which the keys do not allow.
  EXPECT_EQ(C.Top, file_chooser::kRowsPerNotch);
  EXPECT_EQ(C.Selected, 2);
  C.Wheel(-120 * 100);
  EXPECT_EQ(C.Top, 26) << "no further than the last row";
  C.Wheel(120 * 100);
  EXPECT_EQ(C.Top, 0);
  // A fewer rows' view after a bigger one keeps the selection in it.
  C.Select(20);
  C.SetVisibleRows(10);
  EXPECT_TRUE(InView(20));
  // A view of no rows is raised to one. With a single row in view, the only Top that still shows
  // row 20 is 20.
  C.SetVisibleRows(0);
  EXPECT_EQ(C.VisibleRows, 1);
  EXPECT_EQ(C.Top, 20);
}

// An absolute name replaces the folder. A ".." with nothing left to take away is ignored: "/a/b"
// with "../../../c" loses "b" and "a", the third ".." does nothing, and "/c" is left. A slash at
// the end is dropped unless the path is "/" itself.
TEST(file_chooser, JoinsPathsAbsolutely) {
  struct join_case {
    const char *Folder, *Name, *Want;
  } cases[] = {
      {"/a/b", "c", "/a/b/c"},         {"/a/b", "../c", "/a/c"}, {"/a/b", "../../../c", "/c"}, {"/", "..", "/"},
      {"/a", "/x//y/./z", "/x/y/z"},   {"/a", "c/", "/a/c"},     {"/a/", "./", "/a"},          {"/", "", "/"},
      {"/a", "b c.lev", "/a/b c.lev"},
  };
  for (const join_case& t : cases) EXPECT_EQ(ChooserJoinPath(t.Folder, t.Name), t.Want) << t.Folder << " + " << t.Name;
}

// By bytes alone "Banana" would come before "apple", as capitals have the lower codes. Bytes
// decide only between names that are equal without case, so "A" and "a" have one fixed order. A
// name is not less than itself, which sorting needs from a comparison.
TEST(file_chooser, OrdersNamesWithoutCaseAndThenByBytes) {
  EXPECT_TRUE(ChooserNameLess("apple", "Banana"));
  EXPECT_TRUE(ChooserNameLess("Apple", "banana"));
  EXPECT_TRUE(ChooserNameLess("a", "ab"));
  EXPECT_TRUE(ChooserNameLess("A", "a")) << "the same letters: a fixed order";
  EXPECT_FALSE(ChooserNameLess("a", "A"));
  EXPECT_FALSE(ChooserNameLess("same", "same"));
}

// ---- layout and drawing ----

TEST(file_chooser_layout, PartsLieInsideThePanelApartFromEachOther) {
  // MinRows is the least number of list rows that the screen size must have room for.
  struct screen {
    int32_t W, H, MinRows;
  } screens[] = {{640, 480, 10}, {800, 600, 12}, {1024, 768, 12}};
  for (const screen& s : screens) {
    const file_chooser_layout l = MakeFileChooserLayout(s.W, s.H);
    // The far edges may touch the panel's edge: X + W is the first column past a box.
    const auto inside = [&](const chooser_box& b) {
      return b.X >= l.Panel.X && b.Y >= l.Panel.Y && b.X + b.W <= l.Panel.X + l.Panel.W &&
             b.Y + b.H <= l.Panel.Y + l.Panel.H;
    };
    EXPECT_TRUE(l.Panel.X >= 0 && l.Panel.Y >= 0 && l.Panel.X + l.Panel.W <= s.W && l.Panel.Y + l.Panel.H <= s.H);
    EXPECT_GE(l.VisibleRows, s.MinRows) << s.W;
    // The list is a whole number of rows high, so no row is cut off at its bottom edge.
    EXPECT_EQ(l.List.H, l.VisibleRows * l.RowHeight);
    struct part {
      const chooser_box& Box;
      uint8_t Part;
    } parts[] = {{l.List, CHOOSER_PART_ROW},
                 {l.Field, CHOOSER_PART_FIELD},
                 {l.AcceptButton, CHOOSER_PART_ACCEPT},
                 {l.CancelButton, CHOOSER_PART_CANCEL}};
    for (const part& p : parts) {
      EXPECT_TRUE(inside(p.Box)) << s.W << " part " << int(p.Part);
      // Every corner of a part hits that part, so no two overlap.
      const int32_t xs[2] = {p.Box.X, p.Box.X + p.Box.W - 1}, ys[2] = {p.Box.Y, p.Box.Y + p.Box.H - 1};
      for (int32_t x : xs)
        for (int32_t y : ys) EXPECT_EQ(ChooserPartAt(l, x, y), p.Part) << s.W << " at " << x << "," << y;
    }
    for (const chooser_box& b : {l.Title, l.FolderLine, l.MessageLine, l.ScrollTrack}) EXPECT_TRUE(inside(b));
    // The margin just inside the panel's corner belongs to no part, so a click there does nothing.
    EXPECT_EQ(ChooserPartAt(l, l.Panel.X + 2, l.Panel.Y + 2), CHOOSER_PART_NONE);
  }
}

TEST_F(chooser_long_list, RowsAreHitFromTheFirstOneInView) {
  const file_chooser_layout l = MakeFileChooserLayout(800, 600);
  C.SetVisibleRows(l.VisibleRows);
  // Top was 0, so the first line of the list now shows row 4. The row hit is Top plus the whole
  // row heights above the point: two heights down give 4 + 2 = 6.
  C.Scroll(4);
  const int32_t x = l.List.X + 5;
  EXPECT_EQ(ChooserRowAt(l, C, x, l.List.Y), 4);
  EXPECT_EQ(ChooserRowAt(l, C, x, l.List.Y + l.RowHeight - 1), 4);
  EXPECT_EQ(ChooserRowAt(l, C, x, l.List.Y + 2 * l.RowHeight), 6);
  EXPECT_EQ(ChooserRowAt(l, C, x, l.List.Y - 1), -1);
  EXPECT_EQ(ChooserRowAt(l, C, l.List.X - 1, l.List.Y), -1);
  // Below the last row of a short list there is no row.
  file_chooser few;
  // This folder does not exist, so the chooser has ".." as its only row, and the second line of
  // the list is empty.
  few.Start(FILE_DIALOG_OPEN, (Dir / "none-here"), "*.lev");
  few.SetVisibleRows(l.VisibleRows);
  EXPECT_EQ(ChooserRowAt(l, few, x, l.List.Y), 0);
  EXPECT_EQ(ChooserRowAt(l, few, x, l.List.Y + l.RowHeight), -1);
}

// The text is 100 pixels wide and the dots 30. At 99 there are 69 left for letters, so six fit; at
// 60 there are 30, so three fit. KeepTail keeps the end of the text instead of its start. At 20
// not even the dots fit, and they are returned all the same.
TEST(file_chooser_view, LongTextIsCutWhereItDoesNotFit) {
  widget_test::fake_services font;  // 10 pixels a glyph at scale 1
  struct fit_case {
    const char16_t* Text;
    int32_t Width;
    bool KeepTail;
    const char16_t* Want;
  } cases[] = {
      {u"abcdefghij", 100, false, u"abcdefghij"}, {u"abcdefghij", 99, false, u"abcdef..."},
      {u"abcdefghij", 60, false, u"abc..."},      {u"abcdefghij", 60, true, u"...hij"},
      {u"abcdefghij", 20, false, u"..."},
  };
  for (const fit_case& t : cases)
    EXPECT_EQ(FitChooserText(&font, t.Text, 1.0f, t.Width, t.KeepTail), t.Want) << t.Width;
  EXPECT_EQ(FitChooserText(nullptr, u"abcdefghij", 1.0f, 10, false), u"abcdefghij") << "nothing to measure with";
}

chooser_words English() { return ChooserWords(LANGUAGE_ENGLISH, nullptr); }

// The text calls of one drawing, by their text.
std::vector<std::u16string> Texts(const widget_test::fake_services& font) {
  std::vector<std::u16string> out;
  for (const widget_test::text_call& t : font.Texts) out.push_back(t.Text);
  return out;
}

// Compares whole strings, so a text that was cut to fit or joined to another does not count as
// found.
bool Has(const std::vector<std::u16string>& texts, const std::u16string& text) {
  for (const std::u16string& t : texts)
    if (t == text) return true;
  return false;
}

// Whether a quad of `colour` covers the rectangle's top-left corner.
bool LitAt(const widget_test::recording_target& target, uint32_t colour, int32_t x, int32_t y) {
  // Each quad is six vertices: the first is taken as the top-left corner and the fourth as the
  // opposite one. The near edges belong to the quad and the far ones do not. What is drawn over it
  // later is not looked at.
  for (const std::vector<coloured_vertex>& batch : target.Triangles)
    for (size_t i = 0; i + 6 <= batch.size(); i += 6)
      if (batch[i].Colour == colour && batch[i].X <= x && batch[i].Y <= y && batch[i + 3].X > x && batch[i + 3].Y > y)
        return true;
  return false;
}

// Whether a quad of `colour` has its top-left corner at (x, y).
bool QuadFrom(const widget_test::recording_target& target, uint32_t colour, int32_t x, int32_t y) {
  // Unlike LitAt this wants the exact corner, so a larger quad of the same colour that merely
  // covers the point does not count.
  for (const std::vector<coloured_vertex>& batch : target.Triangles)
    for (size_t i = 0; i + 6 <= batch.size(); i += 6)
      if (batch[i].Colour == colour && batch[i].X == x && batch[i].Y == y) return true;
  return false;
}

TEST_F(chooser_long_list, DrawsTheTitleTheRowsInViewAndTheLitOnes) {
  const file_chooser_layout l = MakeFileChooserLayout(800, 600);
  C.SetVisibleRows(l.VisibleRows);
  C.Select(3);
  C.Type("typed");
  C.Scroll(1);
  widget_test::fake_services font;
  widget_test::recording_target target;
  const int32_t hover_y = l.List.Y + 5 * l.RowHeight + 3;  // row 6
  DrawFileChooser(&target, &font, C, l, English(), "Load Level", l.List.X + 5, hover_y, 0);
  const std::vector<std::u16string> texts = Texts(font);
  EXPECT_TRUE(Has(texts, u"Load Level"));
  EXPECT_TRUE(Has(texts, u"f00.lev")) << "row 1, the first in view";
  EXPECT_FALSE(Has(texts, u"..")) << "scrolled out of view";
  EXPECT_FALSE(Has(texts, u"f29.lev"));
  EXPECT_TRUE(Has(texts, u"f02.levtyped"));
  EXPECT_TRUE(Has(texts, u"Load"));
  EXPECT_TRUE(Has(texts, u"Cancel"));
  // The panel in the menus' blue with a white border; the selected row and
  // the one under the mouse lit, another not.
  EXPECT_TRUE(LitAt(target, CHOOSER_FRAME_BORDER, l.Panel.X - 2, l.Panel.Y - 2));
  EXPECT_TRUE(LitAt(target, CHOOSER_FRAME_FILL, l.Panel.X, l.Panel.Y));
  EXPECT_FALSE(LitAt(target, CHOOSER_HIGHLIGHT, l.List.X, l.List.Y + (3 - 1) * l.RowHeight))
      << "typing ended the selection";
  EXPECT_TRUE(LitAt(target, CHOOSER_HIGHLIGHT, l.List.X, l.List.Y + 5 * l.RowHeight)) << "under the mouse";
  // The caret after the name (12 glyphs of 5 pixels), shown in the first half second.
  const int32_t caret_x = l.Field.X + 6 + 12 * 5 + 1, caret_y = l.Field.Y + 6;
  EXPECT_TRUE(QuadFrom(target, 0xFFFFFFFF, caret_x, caret_y));

  C.Select(3);
  widget_test::recording_target again;
  DrawFileChooser(&again, &font, C, l, English(), "Load Level", 0, 0, 600);
  EXPECT_TRUE(LitAt(again, CHOOSER_HIGHLIGHT, l.List.X, l.List.Y + (3 - C.Top) * l.RowHeight)) << "selected";
  EXPECT_FALSE(LitAt(again, CHOOSER_HIGHLIGHT, l.List.X, l.List.Y + 5 * l.RowHeight));
  EXPECT_FALSE(QuadFrom(again, 0xFFFFFFFF, caret_x, caret_y)) << "the caret blinks";
}

TEST_F(chooser_folder, FoldersShowWithASlashAndTheMessageShows) {
  file_chooser c = Started(FILE_DIALOG_OPEN);
  c.SetVisibleRows(20);
  c.Accept();  // no name: a message
  widget_test::fake_services font;
  widget_test::recording_target target;
  DrawFileChooser(&target, &font, c, MakeFileChooserLayout(800, 600), English(), "Load Level", 0, 0, 0);
  const std::vector<std::u16string> texts = Texts(font);
  EXPECT_TRUE(Has(texts, u".."));
  EXPECT_TRUE(Has(texts, u"Alpha/"));
  EXPECT_TRUE(Has(texts, u"A.lev"));
  EXPECT_TRUE(Has(texts, u"Type a file name"));
}

TEST_F(chooser_long_list, WithoutServicesOnlyTheFramesAreDrawn) {
  widget_test::recording_target target;
  DrawFileChooser(&target, nullptr, C, MakeFileChooserLayout(640, 480), English(), "Save Level", 0, 0, 0);
  EXPECT_FALSE(target.Triangles.empty());
  EXPECT_TRUE(target.Recorder.Calls.empty());
}

// The chooser's words follow the game's language; its accept buttons are
// the game's own words for the editor menu's items.
TEST_F(chooser_folder, ItsWordsFollowTheGamesLanguage) {
  text_strings german_table;
  const char16_t rows[] = u"\xFEFF\"Fortsetzen\"\r\n\"Sichern\"\r\n\"Laden\"\r\n";
  ASSERT_TRUE(german_table.ParseQuoted(rows, sizeof rows - 2));
  struct language_case {
    int32_t Language;
    const text_strings* Texts;
    const char16_t *Save, *Load, *Cancel, *NoName, *NoFile;
  } cases[] = {
      {LANGUAGE_ENGLISH, nullptr, u"Save", u"Load", u"Cancel", u"Type a file name", u"File not found"},
      {LANGUAGE_GERMAN, nullptr, u"Save", u"Load", u"Abbrechen", u"Dateinamen eingeben", u"Datei nicht gefunden"},
      {LANGUAGE_GERMAN, &german_table, u"Sichern", u"Laden", u"Abbrechen", u"Dateinamen eingeben",
       u"Datei nicht gefunden"},
  };
  for (const language_case& t : cases) {
    SCOPED_TRACE(t.Language);
    const chooser_words words = ChooserWords(t.Language, t.Texts);
    for (int m = CHOOSER_MESSAGE_NONE + 1; m < CHOOSER_MESSAGE_COUNT; ++m) EXPECT_FALSE(words.Messages[m].empty()) << m;
    file_chooser save = Started(FILE_DIALOG_SAVE);
    save.Accept();
    widget_test::fake_services font;
    widget_test::recording_target target;
    DrawFileChooser(&target, &font, save, MakeFileChooserLayout(800, 600), words, "Save Level", 0, 0, 0);
    EXPECT_TRUE(Has(Texts(font), t.Save));
    EXPECT_TRUE(Has(Texts(font), t.Cancel));
    EXPECT_TRUE(Has(Texts(font), t.NoName));
    EXPECT_TRUE(Has(Texts(font), u"Save Level")) << "the title as the caller gives it";
    file_chooser open = Started(FILE_DIALOG_OPEN);
    open.Type("missing.lev");
    open.Accept();
    font.Texts.clear();
    DrawFileChooser(&target, &font, open, MakeFileChooserLayout(800, 600), words, "Load Level", 0, 0, 0);
    EXPECT_TRUE(Has(Texts(font), t.Load));
    EXPECT_TRUE(Has(Texts(font), t.NoFile));
  }
}

// A character the font cannot draw stands as '?' in the rows, the name field
// and the folder line; the name itself stays as it is.
TEST_F(chooser_folder, CharactersWithoutAGlyphShowAsQuestionMarks) {
  ASSERT_EQ(mkdir((Dir / "M\xC3\xBCll").c_str(), 0755), 0);
  ASSERT_TRUE(files_test::WriteAll(Dir / "M\xC3\xBCll/caf\xC3\xA9\xF0\x9F\x8E\xB2.lev", std::string("x")));
  widget_test::fake_services font;  // ASCII only
  font.Missing = u"#";
  EXPECT_EQ(ChooserShownText(&font, "a#b\xC3\xA4\xF0\x9F\x8E\xB2!"), u"a?b?" u"?!");
  EXPECT_EQ(ChooserShownText(nullptr, "\xC3\xA4"), u"\u00E4");
  file_chooser c = Started(FILE_DIALOG_OPEN);
  c.ClickRow(RowOf(c, "M\xC3\xBCll"), 0);
  c.SetVisibleRows(20);
  c.Type("\xC3\x9F");
  widget_test::recording_target target;
  DrawFileChooser(&target, &font, c, MakeFileChooserLayout(800, 600), English(), "Load Level", 0, 0, 0);
  const std::vector<std::u16string> texts = Texts(font);
  EXPECT_TRUE(Has(texts, u"caf??.lev"));
  EXPECT_TRUE(Has(texts, u"?"));
  bool folder_line = false;
  for (const std::u16string& t : texts) folder_line = folder_line || t.find(u"/M?ll") != std::u16string::npos;
  EXPECT_TRUE(folder_line);
  EXPECT_EQ(c.Typed, "\xC3\x9F");
}

}  // namespace
