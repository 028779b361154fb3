/*
 * Drives the shell's menu screens and compares the widgets they create with fixed ids, rectangles,
 * texts and flags. The MenuScreens tests create a screen on Shell directly, send it clicks, hovers
 * and keys through System.Widgets, then read back the widget list and the shell's fields. Those
 * fields, among them Episodes, EpisodePage, CurrentEpisode and Players, outlive a screen, so a
 * test that loops over cases clears the widgets and sets what it depends on before creating the
 * next screen. The MenuProgram tests run the whole program instead, feed it scripted input by pass
 * number and record the outcome from a callback.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files_test_support.h"
#include "engine/game_system.h"
#include "engine/widget_fakes.h"
#include "engine/widget_system.h"
#include "menu_screens_fixture.h"
#include "platform/files.h"
#include "platform/input_source.h"
#include "program_fixture.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "world/game.h"
#include "world/world.h"

// A page holds six pictures, so seven episodes give one full page and a second page with a single
// picture. The coordinates are those of an 800 x 600 screen.
TEST_F(MenuScreens, EpisodeMenuLayoutAndPaging) {
  AddEpisodes(7);
  ASSERT_EQ(Shell.CreateEpisodeMenu(), 0);
  EXPECT_EQ(System.Video.CursorVisible, 1);
  const std::vector<uint32_t> ids = ListIds();
  ASSERT_GE(ids.size(), 5u);
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4), (std::vector<uint32_t>{0x603, 0x600, 0x601, 0x602}));
  EXPECT_EQ(ids[4], 0x611u);
  EXPECT_EQ(ids.back(), 0x610u);
  ExpectAt(0x600, 0, 0, 800, 600);
  ExpectAt(0x601, 265, 75, 270, 90);
  EXPECT_EQ(Text(0x602), u"Choose Episode");
  // The rectangle of a centred text follows from its length: 14 characters of 10 pixels make 140,
  // so it starts 70 left of the middle at 400. The same sum gives 100 for "Choose Bat" and 70 for
  // "Ep0.epi".
  ExpectAt(0x602, 400 - 70, 98, 140, 20);
  EXPECT_EQ(W(0x601)->Flags, WIDGET_VISIBLE);

  // Picture ids rise in steps of 100 from 0x664 and belong to the slot on the page, not to the
  // episode, so the second page starts at 0x664 again.
  const std::vector<uint32_t> pictures = {0x664, 0x6c8, 0x72c, 0x790, 0x7f4, 0x858};
  EXPECT_EQ(Pictures(), pictures);
  const int32_t xs[] = {115, 315, 515};
  for (int k = 0; k < 6; ++k) {
    ExpectAt(pictures[k], xs[k % 3], k < 3 ? 195 : 355, 160, 120);
    // The picture carries the address of its array element, which holds only while the elements of
    // Shell.Episodes stay where they are.
    EXPECT_EQ(W(pictures[k])->UserData, reinterpret_cast<uintptr_t>(&Shell.Episodes[k]));
    EXPECT_EQ(W(pictures[k] + 1)->ParentId, pictures[k]);  // its decoration follows it
  }
  // The arrow stands 30 pixels outside the pictures: 515 + 160 + 30 = 705. Its counterpart 0x605
  // mirrors this on the left, where 69 + 16 + 30 = 115.
  ExpectAt(0x604, 705, 305, 16, 48);
  EXPECT_FALSE(Has(0x605));
  EXPECT_EQ(W(0x610)->Flags, 0u);

  // Hover lights the picture, leaving hides it again.
  System.Widgets.Send(0x600, WIDGET_NOTIFY, WIDGET_MOUSEENTER, 0x6c8);
  // The highlight is one shared widget that moves to the hovered picture and reaches two pixels
  // beyond it on each side: 315 - 2, 195 - 2, 160 + 4 and 120 + 4.
  ExpectAt(0x610, 313, 193, 164, 124);
  EXPECT_EQ(W(0x610)->Flags, WIDGET_VISIBLE);
  System.Widgets.Send(0x600, WIDGET_NOTIFY, WIDGET_MOUSELEAVE, 0x6c8);
  EXPECT_EQ(W(0x610)->Flags, 0u);

  // The next arrow moves EpisodePage on by six elements and rebuilds the screen, so the seventh
  // episode lands in the first slot and only the previous arrow remains.
  Click(0x600, 0x604);
  EXPECT_EQ(Shell.EpisodePage, &Shell.Episodes[6]);
  EXPECT_EQ(Pictures(), std::vector<uint32_t>{0x664});
  ExpectAt(0x664, 115, 195, 160, 120);
  EXPECT_FALSE(Has(0x604));
  ExpectAt(0x605, 69, 305, 16, 48);

  // Escape does nothing here.
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_TRUE(Has(0x600));

  Click(0x600, 0x605);
  EXPECT_EQ(Shell.EpisodePage, &Shell.Episodes[0]);
  EXPECT_EQ(Pictures().size(), 6u);
}

TEST_F(MenuScreens, EpisodeArrowsByCount) {
  struct row {
    int Episodes;
    int Page;
    bool Next, Previous;
    size_t Shown;
  };
  // The edges of paging: exactly six episodes need no arrow, twelve need a next arrow on the first
  // page but not on the second, and the thirteenth stands alone on a third page.
  for (const row& r : {row{6, 0, false, false, 6}, row{12, 0, true, false, 6}, row{12, 6, false, true, 6},
                       row{0, 0, false, false, 0}, row{13, 12, false, true, 1}}) {
    SCOPED_TRACE(testing::Message() << r.Episodes << " from " << r.Page);
    System.Widgets.RemoveAll();
    Shell.Episodes = episode_array();
    AddEpisodes(r.Episodes);
    // EpisodePage points into the array, so it is taken from Begin() only after the array has been
    // replaced and filled.
    Shell.EpisodePage = Shell.Episodes.Begin() + r.Page;
    ASSERT_EQ(Shell.CreateEpisodeMenu(), 0);
    EXPECT_EQ(Has(0x604), r.Next);
    EXPECT_EQ(Has(0x605), r.Previous);
    EXPECT_EQ(Pictures().size(), r.Shown);
  }
}

// Escape leaves the episode menu only when there is no picture to choose; with episodes present
// the paging test expects it to be ignored.
TEST_F(MenuScreens, WithoutEpisodesEscapeLeadsBackToTheMainMenu) {
  ASSERT_EQ(Shell.CreateEpisodeMenu(), 0);
  EXPECT_TRUE(Pictures().empty());
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_FALSE(Has(SCREEN_EPISODES));
  EXPECT_TRUE(Has(SCREEN_MAIN_MENU));
}

TEST_F(MenuScreens, PictureChoosesTheEpisodeAndOpensTheBatMenu) {
  AddEpisodes(3);
  ASSERT_EQ(Shell.CreateEpisodeMenu(), 0);
  // 0x72c is 0x664 + 2 * 100, the third slot, so the click must select element 2.
  Click(0x600, 0x72c);
  EXPECT_EQ(Shell.CurrentEpisode, &Shell.Episodes[2]);
  EXPECT_FALSE(Has(0x600));
  ASSERT_TRUE(Has(0xc00));

  const std::vector<uint32_t> ids = ListIds();
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4), (std::vector<uint32_t>{0xc03, 0xc00, 0xc01, 0xc02}));
  EXPECT_EQ(ids.back(), 0xc04u);
  ExpectAt(0xc01, 265, 75, 270, 90);
  EXPECT_EQ(Text(0xc02), u"Choose Bat");
  ExpectAt(0xc02, 400 - 50, 98, 100, 20);
  // The left picture has the higher id: 0xcc8 stands for bat 0 and 0xc64, on the right, for bat 1.
  ExpectAt(0xcc8, 220, 255, 160, 120);
  ExpectAt(0xc64, 420, 255, 160, 120);
  EXPECT_EQ(W(0xcc9)->ParentId, 0xcc8u);
  EXPECT_EQ(W(0xc65)->ParentId, 0xc64u);
  EXPECT_EQ(W(0xc0a)->ParentId, 0xc01u);
  System.Widgets.Send(0xc00, WIDGET_NOTIFY, WIDGET_MOUSEENTER, 0xc64);
  ExpectAt(0xc04, 418, 253, 164, 124);
  EXPECT_EQ(W(0xc04)->Flags, WIDGET_VISIBLE);
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_TRUE(Has(0xc00));
}

// A bat picture stores the bat and starts the episode on its first level.
TEST_F(MenuScreens, BatChoiceStartsTheEpisode) {
  for (uint32_t picture : {0xcc8u, 0xc64u}) {
    SCOPED_TRACE(picture);
    System.Widgets.RemoveAll();
    Shell.Episodes = episode_array();
    episode e;
    std::strcpy(e.Name, "FirstLight.epi");
    // With two levels in the list, landing on Begin() shows that play starts at the first one and
    // not merely at the only one.
    for (const char* name : {"fl01.lev", "fl02.lev"}) {
      level_entry l;
      std::strcpy(l.File, name);
      std::strcpy(l.Package, e.Name);
      e.LevelList.PushBack(l);
    }
    Shell.Episodes.PushBack(e);
    Shell.CurrentEpisode = Shell.Episodes.Begin();
    // 7 matches neither picture, so a click that stores nothing cannot pass for bat 0 or bat 1.
    Shell.ChosenBat = 7;
    ASSERT_EQ(Shell.CreateBatMenu(), 0);
    Click(0xc00, picture);
    EXPECT_EQ(Shell.ChosenBat, picture == 0xc64u ? 1u : 0u);
    EXPECT_EQ(Shell.CurrentLevel, Shell.CurrentEpisode->LevelList.Begin());
    EXPECT_FALSE(Has(0xc00));
    EXPECT_TRUE(Has(SCREEN_PLAY));
    EXPECT_GT(Shell.Game->World->Objects.Begin() != Shell.Game->World->Objects.End(), 0);
    // Puts the working directory back to Cwd, so the second turn of the loop starts from the same
    // place as the first.
    SetCurrentDirectory(Cwd.c_str());
  }
}

TEST_F(MenuScreens, BestScoresShowTheEpisodesTableInOrder) {
  AddEpisodes(2);
  // The other episode's record goes in first; a table that did not filter by episode would show it
  // in the top row.
  AddScore("Ep1.epi", u"Other", 99);
  AddScore("Ep0.epi", u"Ann", 5000);
  AddScore("Ep0.epi", u"Bob", 1234);
  AddScore("Ep0.epi", u"Cy", 7);
  // -1 means that no row is waiting for a name, so the table has no edit field 0x504 and the focus
  // stays on the screen itself.
  ASSERT_EQ(Shell.CreateBestTimeDialog(-1), 0);
  const std::vector<uint32_t> ids = ListIds();
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4), (std::vector<uint32_t>{0x508, 0x500, 0x502, 0x632}));
  EXPECT_EQ(ids.back(), 0x509u);
  ExpectAt(0x502, 263, 30, 275, 85);
  ExpectAt(0x501, 190, 160, 420, 350);
  EXPECT_EQ(W(0x632)->ParentId, 0x501u);
  EXPECT_EQ(Text(0x503), u"Ep0.epi");
  ExpectAt(0x503, 400 - 35, 50, 70, 20);
  EXPECT_EQ(W(0x503)->Flags, WIDGET_ENABLED | WIDGET_VISIBLE);
  const char16_t* names[] = {u"Ann", u"Bob", u"Cy"};
  const char16_t* scores[] = {u"005000", u"001234", u"000007"};
  // Row i has its name at id 0x50c + i and its score at 0x520 + i, 40 pixels below the row before.
  // Scores are padded with zeros to six digits, so 7 reads "000007".
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(0x50c + i), names[i]);
    EXPECT_EQ(Text(0x520 + i), scores[i]);
    EXPECT_EQ(W(0x50c + i)->X, 210);
    EXPECT_EQ(W(0x50c + i)->Y, 170 + 40 * static_cast<int32_t>(i));
    EXPECT_EQ(W(0x520 + i)->X, 470);
  }
  // 0x50f would be the fourth name; rows without a record get no widget at all.
  EXPECT_FALSE(Has(0x50f));
  EXPECT_EQ(Text(0x505), u"Back");
  ExpectAt(0x505, 400 - 20, 450, 40, 20);
  ExpectAt(0x509, 662, 398, 128, 192);
  EXPECT_FALSE(Has(0x504));
  EXPECT_EQ(System.Widgets.Focus, 0x500u);

  System.Widgets.Send(0x500, WIDGET_NOTIFY, WIDGET_MOUSEENTER, 0x505);
  ExpectAt(0x507, 400 - 125, 445, 250, 50);
  EXPECT_EQ(W(0x507)->Flags, WIDGET_VISIBLE);

  // The title steps through the episodes and wraps round.
  Click(0x500, 0x503);
  EXPECT_EQ(Shell.CurrentEpisode, &Shell.Episodes[1]);
  // The click rebuilds the rows for the next episode: its single record takes row 0, and the old
  // second row must be gone.
  EXPECT_EQ(Text(0x50c), u"Other");
  EXPECT_FALSE(Has(0x50d));
  Click(0x500, 0x503);
  EXPECT_EQ(Shell.CurrentEpisode, &Shell.Episodes[0]);

  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_FALSE(Has(0x500));
  EXPECT_TRUE(Has(SCREEN_MAIN_MENU));
}

TEST_F(MenuScreens, BestScoresShowAtMostSevenRows) {
  AddEpisodes(1);
  // The scores run from 100 down to 92. The seventh row has name id 0x50c + 6 = 0x512 and score id
  // 0x526, which shows 100 - 6 = 94; the last two records get no row.
  for (uint32_t i = 0; i < 9; ++i) AddScore("Ep0.epi", u"N", 100 - i);
  ASSERT_EQ(Shell.CreateBestTimeDialog(-1), 0);
  EXPECT_TRUE(Has(0x512));
  EXPECT_FALSE(Has(0x513));
  EXPECT_EQ(Text(0x526), u"000094");
}

TEST_F(MenuScreens, NewEntryTakesTheNameOnceAndSaves) {
  MakeScratchGameDir();
  AddEpisodes(1);
  AddScore("Ep0.epi", u"Ann", 500);
  AddScore("Ep0.epi", u"Bob", 400);
  AddScore("Ep0.epi", u"                       ", 300);
  // The argument is the row that takes the name. Row 2 puts the field at 170 + 2 * 40 = 250, in
  // place of that row's plain name, and gives it the keyboard focus.
  ASSERT_EQ(Shell.CreateBestTimeDialog(2), 0);
  ASSERT_TRUE(Has(0x504));
  EXPECT_EQ(W(0x504)->GetType(), WIDGET_TYPE_EDIT);
  EXPECT_EQ(W(0x504)->X, 210);
  EXPECT_EQ(W(0x504)->Y, 250);
  EXPECT_EQ(static_cast<edit_widget*>(W(0x504))->Length, 10);
  EXPECT_EQ(System.Widgets.Focus, 0x504u);

  // Escape goes to the field, not to the screen.
  Key(WIDGET_KEYDOWN, kKeyEscape);
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_TRUE(Has(0x500));

  // The field takes its letters on key down, so no releases are needed. Enter commits the text,
  // hands the focus back to the screen and disables the field.
  Key(WIDGET_KEYDOWN, kKeyA);
  Key(WIDGET_KEYDOWN, kKeyB);
  Key(WIDGET_KEYDOWN, kKeyEnter);
  player_record* third = &Shell.Players.Next(Shell.Players.Next(Shell.Players.Begin()))->Value;
  // The committed name is padded with spaces to the field's length of 10, replacing the longer run
  // of blanks the record started with.
  EXPECT_EQ(std::u16string(third->Name), u"AB        ");
  EXPECT_EQ(System.Widgets.Focus, 0x500u);
  EXPECT_EQ(W(0x504)->Flags & WIDGET_ENABLED, 0u);

  // Loads the file into a separate list, which proves that the commit reached the disk and not
  // just Shell.Players.
  players_list saved;
  ASSERT_EQ(saved.Load((Scratch + "/players.dat").c_str(), nullptr), 0);
  ASSERT_NE(saved.Begin(), saved.End());
  EXPECT_EQ(std::u16string(saved.Next(saved.Next(saved.Begin()))->Value.Name), u"AB        ");

  // "Back" after the commit does not store the name again.
  third->Name[0] = u'Z';
  Click(0x500, 0x505);
  EXPECT_EQ(third->Name[0], u'Z');
  EXPECT_TRUE(Has(SCREEN_MAIN_MENU));
  EXPECT_FALSE(Has(0x500));
}

TEST_F(MenuScreens, BackCommitsTheTypedNameAndTitleClickDoesNot) {
  MakeScratchGameDir();
  AddEpisodes(2);
  AddScore("Ep0.epi", u"               ", 300);
  ASSERT_EQ(Shell.CreateBestTimeDialog(0), 0);
  Key(WIDGET_KEYDOWN, kKeyA);
  // Stepping to another episode abandons the typed letter; the record stays blank and no file is
  // written.
  Click(0x500, 0x503);
  EXPECT_EQ(Shell.Players.Begin()->Value.Name[0], u' ');
  EXPECT_FALSE(files_test::Exists(Scratch + "/players.dat"));

  System.Widgets.RemoveAll();
  // The title click moved CurrentEpisode to the second episode, so it has to go back to the one
  // that owns the record.
  Shell.CurrentEpisode = Shell.Episodes.Begin();
  ASSERT_EQ(Shell.CreateBestTimeDialog(0), 0);
  Key(WIDGET_KEYDOWN, kKeyB);
  Click(0x500, 0x505);
  EXPECT_EQ(std::u16string(Shell.Players.Begin()->Value.Name), u"B         ");
  EXPECT_TRUE(files_test::Exists(Scratch + "/players.dat"));
  EXPECT_TRUE(Has(SCREEN_MAIN_MENU));
}

TEST_F(MenuScreens, NoEpisodeShowsAnEmptyTable) {
  ASSERT_EQ(Shell.CreateBestTimeDialog(-1), 0);
  EXPECT_EQ(Text(0x503), u"");
  EXPECT_FALSE(Has(0x50c));
  // With no episodes there is nothing to step to, and the click must leave the screen standing.
  Click(0x500, 0x503);
  EXPECT_TRUE(Has(0x500));
}

// The end of an episode opens its table with the name entry on the new record's row.
TEST_F(MenuScreens, EpisodeEndOpensTheTableWithTheNameEntry) {
  struct row {
    int Higher;
    int32_t Rank;
  };
  // Higher is the number of better records already in the table. Two of them put the new score in
  // row 2 and none in row 0, while seven fill the visible rows, so the rank is -1 and no name is
  // asked for.
  for (const row& r : {row{2, 2}, row{0, 0}, row{7, -1}}) {
    SCOPED_TRACE(r.Higher);
    System.Widgets.RemoveAll();
    Shell.Players.Clear();
    Shell.Episodes = episode_array();
    episode e;
    std::strcpy(e.Name, "FirstLight.epi");
    level_entry l;
    std::strcpy(l.File, "fl01.lev");
    std::strcpy(l.Package, e.Name);
    e.LevelList.PushBack(l);
    Shell.Episodes.PushBack(e);
    Shell.CurrentEpisode = Shell.Episodes.Begin();
    for (int i = 0; i < r.Higher; ++i) AddScore("FirstLight.epi", u"Hi", 9000 - i);
    // The episode has a single level, so its first is also its last and NextLevel ends the episode
    // instead of loading another.
    Shell.CurrentLevel = Shell.CurrentEpisode->LevelList.Begin();
    Shell.Game->Score = 500;
    EXPECT_EQ(Shell.NextLevel(), 255);
    SetCurrentDirectory(Cwd.c_str());
    System.Widgets.Update();
    EXPECT_EQ(Shell.LastRank, r.Rank);
    ASSERT_TRUE(Has(SCREEN_BEST_TIMES));
    EXPECT_EQ(Has(0x504), r.Rank != -1);
    if (r.Rank != -1) {
      EXPECT_EQ(W(0x504)->Y, 170 + 40 * r.Rank);
      EXPECT_EQ(System.Widgets.Focus, 0x504u);
      EXPECT_EQ(Text(0x520 + static_cast<uint32_t>(r.Rank)), u"000500");
    } else {
      EXPECT_EQ(System.Widgets.Focus, 0x500u);
    }
  }
}

TEST_F(MenuScreens, OptionsLayout) {
  System.Audio.SoundVolume = -1500;
  System.Audio.MusicVolume = 0;
  ASSERT_EQ(Shell.CreateOptionsDialog(), 0);
  const std::vector<uint32_t> ids = ListIds();
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 13),
            (std::vector<uint32_t>{0x70c, 0x700, 0x701, 0x703, 0x704, 0x706, 0x705, 0x707, 0x708, 0x70a, 0x709, 0x70b,
                                   0x702}));
  EXPECT_EQ(ids[13], 0x714u);
  EXPECT_EQ(ids.back(), 0x70du);
  ExpectAt(0x701, 300, 105, 200, 270);
  ExpectAt(0x704, 310, 115, 200, 50);
  ExpectAt(0x706, 310, 158, 16, 48);
  ExpectAt(0x705, 471, 158, 16, 48);
  ExpectAt(0x707, 331, 158, 67, 48);
  ExpectAt(0x708, 310, 215, 200, 50);
  ExpectAt(0x70a, 310, 258, 16, 48);
  ExpectAt(0x709, 471, 258, 16, 48);
  ExpectAt(0x70b, 331, 258, 135, 48);
  ExpectAt(0x702, 310, 325, 200, 50);
  EXPECT_EQ(Text(0x704), u"Sound");
  EXPECT_EQ(Text(0x708), u"Music");
  EXPECT_EQ(W(0x703)->Flags, 0u);
  System.Widgets.Send(0x700, WIDGET_NOTIFY, WIDGET_MOUSEENTER, 0x709);
  // Over an arrow the highlight takes the arrow's own Y, 258; over "Back", whose top is at 325, it
  // starts five pixels higher.
  ExpectAt(0x703, 300, 258, 200, 50);
  System.Widgets.Send(0x700, WIDGET_NOTIFY, WIDGET_MOUSEENTER, 0x702);
  EXPECT_EQ(W(0x703)->Y, 320);
}

// Each click starts from the audio system's volume (unchanged here: no device).
TEST_F(MenuScreens, OptionsArrowsSetTheVolumes) {
  struct row {
    uint32_t Arrow;
    int32_t From, Want, Bar;
  };
  // A click moves the volume by 300 and clamps it to the range -3000 to 0, so -2900 goes down to
  // -3000 and -100 goes up to 0. The bar is 135 pixels wide at 0 and shrinks in proportion,
  // rounded down: at -1500 it is 135 * 1500 / 3000 = 67.5, hence 67.
  for (const row& r : {row{0x706, 0, -300, 121}, row{0x706, -1200, -1500, 67}, row{0x706, -2900, -3000, 0},
                       row{0x706, -3000, -3000, 0}, row{0x705, -100, 0, 135}, row{0x706, -100, -400, 117},
                       row{0x709, 0, 0, 135}, row{0x70a, -2700, -3000, 0}, row{0x709, -1800, -1500, 67}}) {
    SCOPED_TRACE(testing::Message() << std::hex << r.Arrow << std::dec << " from " << r.From);
    System.Widgets.RemoveAll();
    const bool sound = r.Arrow == 0x705 || r.Arrow == 0x706;
    System.Audio.SoundVolume = sound ? r.From : 0;
    System.Audio.MusicVolume = sound ? 0 : r.From;
    // 12345 lies outside the volume range, so it shows that the clicked arrow leaves the other
    // setting unwritten.
    System.Config.SoundVolume = System.Config.MusicVolume = 12345;
    ASSERT_EQ(Shell.CreateOptionsDialog(), 0);
    Click(0x700, r.Arrow);
    Click(0x700, r.Arrow);  // the audio system did not move, so the second click sets the same
    EXPECT_EQ(sound ? System.Config.SoundVolume : System.Config.MusicVolume, r.Want);
    EXPECT_EQ((sound ? System.Config.MusicVolume : System.Config.SoundVolume), 12345);
    EXPECT_EQ(W(sound ? 0x707 : 0x70b)->Width, r.Bar);
  }
}

TEST_F(MenuScreens, OptionsEscapeAndBackReturnToTheMainMenu) {
  for (bool escape : {true, false}) {
    System.Widgets.RemoveAll();
    ASSERT_EQ(Shell.CreateOptionsDialog(), 0);
    if (escape) {
      Key(WIDGET_KEYUP, kKeyEscape);
    } else {
      Click(0x700, 0x702);
    }
    EXPECT_FALSE(Has(0x700));
    EXPECT_TRUE(Has(SCREEN_MAIN_MENU));
  }
}

TEST_F(MenuScreens, MainMenuEntriesOpenTheirScreens) {
  AddEpisodes(1);
  for (uint32_t entry : {0x802u, 0x803u, 0x804u}) {
    System.Widgets.RemoveAll();
    ASSERT_EQ(Shell.CreateMainMenu(), 0);
    Click(SCREEN_MAIN_MENU, entry);
    EXPECT_FALSE(Has(SCREEN_MAIN_MENU));
    const uint32_t want = entry == 0x802u ? SCREEN_EPISODES : entry == 0x803u ? SCREEN_BEST_TIMES : SCREEN_OPTIONS;
    EXPECT_TRUE(Has(want)) << std::hex << entry;
    // Opened from the main menu, the best scores are for viewing only, so there is no name field.
    EXPECT_FALSE(Has(0x504));
  }
}

TEST_F(MenuScreens, ShiftControlEOpensTheEditorOnANewLevel) {
  struct chord {
    uint8_t Shift, Ctrl;
    uint32_t Key;
    bool Opens;
  } const cases[] = {{KEY_HELD, KEY_HELD, 0x12, true},     {KEY_HELD, KEY_UP, 0x12, false},
                     {KEY_UP, KEY_HELD, 0x12, false},      {KEY_PRESSED, KEY_HELD, 0x12, false},
                     {KEY_HELD, KEY_PRESSED, 0x12, false}, {KEY_HELD, KEY_HELD, 0x13, false}};
  for (const chord& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Shift) << int(c.Ctrl) << std::hex << c.Key);
    System.Widgets.RemoveAll();
    // Opening the editor fills the world, so it is emptied before each case to keep the count of
    // 63 exact.
    Shell.Game->World->ClearObjects();
    Shell.Game->SetState(GAME_RUNNING);
    ASSERT_EQ(Shell.CreateMainMenu(), 0);
    System.Input.Keys[0x2A] = c.Shift;
    System.Input.Keys[0x1D] = c.Ctrl;
    Key(WIDGET_KEYUP, c.Key);
    EXPECT_EQ(Has(SCREEN_EDITOR), c.Opens);
    EXPECT_EQ(Has(SCREEN_MAIN_MENU), !c.Opens);
    if (c.Opens) {
      EXPECT_EQ(Shell.Game->State, GAME_STOPPED);
      EXPECT_EQ(Shell.Game->World->Objects.Count(), 63u);  // the walls and new stars
      EXPECT_EQ(System.Widgets.Focus, SCREEN_EDITOR);
    }
  }
  System.Input.Keys[0x2A] = System.Input.Keys[0x1D] = KEY_UP;
}

namespace {

// Adds nothing to program_fixture; it only gives the whole-program tests a suite name of their
// own.
class MenuProgram : public program_fixture {};

}  // namespace

// The whole program on the generated data: from the main menu, "Play", the
// first episode picture and the left bat picture are clicked, and the first
// level of that episode is loaded with the play screen up.
TEST_F(MenuProgram, PlayThroughTheMenusLoadsTheFirstLevel) {
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  // 640 x 480: "Play" at (230, 60), the first picture at (35, 180), the left bat at (140, 240).
  struct step {
    uint64_t Pass;
    int32_t X, Y;
    bool Down;
  };
  // Each press is released two passes later, and the next click waits three more so that the new
  // screen is up. Every point lies inside its target: (300, 80) is within "Play", which spans 230
  // to 430 across and 60 to 110 down.
  const step steps[] = {{5, 300, 80, true},    {7, 300, 80, false},  {10, 100, 230, true},
                        {12, 100, 230, false}, {15, 200, 290, true}, {17, 200, 290, false}};
  bool episode_menu = false, bat_menu = false, first_level = false, play = false;
  // The expected bat is 0, so the variable starts at a value that cannot be mistaken for it.
  uint32_t bat = 99;
  const program_report r = Run(30, [&](uint64_t pass) {
    // The shell and the engine do not exist in every pass. Results are copied into locals while
    // they do, and checked after Run has returned.
    if (!g_game_shell || !g_game_system) return;
    for (const step& s : steps) {
      if (s.Pass != pass) continue;
      source.MoveCursor(s.X, s.Y);
      source.Button(0, s.Down);
    }
    if (pass == 10) episode_menu = g_game_system->Widgets.Find(SCREEN_EPISODES) != nullptr;
    if (pass == 15) bat_menu = g_game_system->Widgets.Find(SCREEN_BAT_MENU) != nullptr;
    if (pass == 25) {
      game_shell& s = *g_game_shell;
      first_level = s.CurrentEpisode && s.CurrentLevel == s.CurrentEpisode->LevelList.Begin();
      play = g_game_system->Widgets.Find(SCREEN_PLAY) != nullptr;
      bat = s.ChosenBat;
    }
  });
  EXPECT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(episode_menu);
  EXPECT_TRUE(bat_menu);
  EXPECT_TRUE(first_level);
  EXPECT_TRUE(play);
  EXPECT_EQ(bat, 0u);
  EXPECT_TRUE(Logged("Episode menu dialogs initialisation"));
  EXPECT_TRUE(Logged("Bat menu dialogs initialisation"));
}

// In the running program: "Options", two clicks on sound down and one on
// music down, then Escape back to the main menu; the settings reach the
// audio system (when it runs) and "system.ini" at exit. The clicks and the
// key are held over two frames, or are quicker than a frame (the press and
// the release reach the game between the same two frames): either way each
// lands once.
TEST_F(MenuProgram, OptionsChangeTheVolumesAndEscapeReturns) {
  LinkGameData();
  for (const uint64_t hold : {2u, 0u}) {
    SCOPED_TRACE(hold ? "held over two frames" : "quicker than a frame");
    // The run writes its changed volumes to "system.ini" at exit, so the file is written afresh or
    // the second run would start from the first one's settings.
    WriteConfig();
    scripted_input_source source;
    Input = &source;
    // 640 x 480: "Options" at (230, 160), sound down at (230, 98), music down at (230, 198).
    struct click {
      uint64_t Pass;
      int32_t X, Y;
    };
    const click clicks[] = {{5, 300, 180}, {10, 237, 120}, {13, 237, 120}, {16, 237, 220}};
    constexpr uint64_t kEscape = 24;
    // Each starting value is one the checks reject, so a pass that is never reached shows up as a
    // failure.
    bool options = false, menu_after = false, options_after = true;
    int32_t sound = 1, music = 1, audio_sound = 1, audio_music = 1, disabled = -1;
    const program_report r = Run(40, [&](uint64_t pass) {
      if (!g_game_shell || !g_game_system) return;
      for (const click& c : clicks) {
        if (pass == c.Pass) {
          source.MoveCursor(c.X, c.Y);
          source.Button(0, true);
        }
        // Comes after the press on purpose: with a hold of 0 both happen in the same pass, and the
        // press must reach the source first.
        if (pass == c.Pass + hold) source.Button(0, false);
      }
      game_system& sys = *g_game_system;
      if (pass == 10) options = sys.Widgets.Find(SCREEN_OPTIONS) != nullptr;
      if (pass == kEscape) {
        sound = sys.Config.SoundVolume;
        music = sys.Config.MusicVolume;
        audio_sound = sys.Audio.SoundVolume;
        audio_music = sys.Audio.MusicVolume;
        disabled = sys.Audio.Disabled;
        source.KeyEdge(kKeyEscape, true);
      }
      if (pass == kEscape + hold) source.KeyEdge(kKeyEscape, false);
      if (pass == 30) {
        menu_after = sys.Widgets.Find(SCREEN_MAIN_MENU) != nullptr;
        options_after = sys.Widgets.Find(SCREEN_OPTIONS) != nullptr;
      }
    });
    // The source is a local of the loop body, so Input must let go of it before it is destroyed.
    Input = nullptr;
    EXPECT_EQ(r.Outcome, PROGRAM_RAN);
    EXPECT_TRUE(options);
    if (disabled == 0) {
      // With a working device the second click starts from the volume set by the first: 0, -300,
      // -600.
      EXPECT_EQ(sound, -600);
      EXPECT_EQ(audio_sound, -600);
      EXPECT_EQ(audio_music, -300);
    } else {
      EXPECT_EQ(sound, -300);  // a silent audio system keeps its volumes, so each click sets the same
    }
    EXPECT_EQ(music, -300);
    EXPECT_TRUE(menu_after);
    EXPECT_FALSE(options_after);
    EXPECT_TRUE(Logged("Options dialog initialisation"));
    game_config saved;
    saved.SetDefaults();
    ASSERT_EQ(saved.Load(Path("system.ini").c_str()), 0);
    // Compares the file with the value read when Escape was pressed, so leaving the screen and
    // exiting must not alter it.
    EXPECT_EQ(saved.SoundVolume, sound);
    EXPECT_EQ(saved.MusicVolume, -300);
  }
}

// At the end of an episode the best-scores table asks for a name: letters
// and Enter typed as taps quicker than a frame still make the name and save it.
TEST_F(MenuProgram, QuickTapsInTheNameEntrySaveTheName) {
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  bool entry = false, saved_early = false;
  std::u16string name;
  const program_report r = Run(30, [&](uint64_t pass) {
    if (!g_game_shell || !g_game_system) return;
    game_shell& shell = *g_game_shell;
    if (pass == 3) {
      // A failed ASSERT here leaves only this callback, not the test; the run itself goes on.
      ASSERT_NE(shell.CurrentEpisode, shell.Episodes.End());
      RemoveScreen(SCREEN_MAIN_MENU);
      // Standing on the last level makes NextLevel finish the episode without playing it.
      shell.CurrentLevel = shell.CurrentEpisode->LevelList.End() - 1;
      shell.Game->Score = 500;
      shell.NextLevel();  // the episode is over: the table opens on the new record
    }
    if (pass == 6) entry = g_game_system->Widgets.Find(0x504) != nullptr;
    const std::pair<uint64_t, uint8_t> taps[] = {{8, kKeyA}, {8, kKeyB}, {10, kKeyEnter}};
    for (const auto& t : taps) {
      if (t.first != pass) continue;
      // Press and release arrive in one pass, so a look at the key's state once a frame would miss
      // the tap; the letters have to come from the edges.
      source.KeyEdge(t.second, true);
      source.KeyEdge(t.second, false);
    }
    if (pass == 15) {
      // Looked up while the program is still running, which tells a save made by Enter from one
      // made at exit.
      saved_early = Exists("players.dat");
      if (shell.Players.Begin() != shell.Players.End()) name = shell.Players.Begin()->Value.Name;
    }
  });
  EXPECT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(entry);
  EXPECT_EQ(name, u"AB        ");
  EXPECT_TRUE(saved_early) << "Enter saves the best scores at once";
  players_list saved;
  ASSERT_EQ(saved.Load(Path("players.dat").c_str(), nullptr), 0);
  ASSERT_NE(saved.Begin(), saved.End());
  EXPECT_EQ(std::u16string(saved.Begin()->Value.Name), u"AB        ");
  EXPECT_EQ(saved.Begin()->Value.Score, 500u);
}
