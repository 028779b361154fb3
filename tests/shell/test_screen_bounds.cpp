// The menu screens given what comes from outside the program: volumes read
// from "system.ini" and episode names taken from the "Levels" folder.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "menu_screens_fixture.h"

// However far "system.ini" puts a volume outside the screen's range, each bar
// keeps to its track between the arrows: empty at -3000 and lower, full
// (135 px) at 0 and higher. A click starts from that volume and lands inside.
TEST_F(MenuScreens, OptionsBarsStayOnTheirTracks) {
  struct row {
    int32_t Volume;
    int32_t Bar;
    int32_t AfterUp, AfterDown;
  };
  const row rows[] = {
      {-9000, 0, -3000, -3000}, {-3001, 0, -2701, -3000},     {500, 135, 0, 0},
      {INT32_MAX, 135, 0, 0},   {INT32_MIN, 0, -3000, -3000}, {-1500, 67, -1200, -1800},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.Volume);
    for (uint32_t up : {0x705u, 0x706u, 0x709u, 0x70au}) {
      System.Widgets.RemoveAll();
      System.Audio.SoundVolume = System.Audio.MusicVolume = r.Volume;
      ASSERT_EQ(Shell.CreateOptionsDialog(), 0);
      for (uint32_t bar : {0x707u, 0x70bu}) {
        const widget* b = W(bar);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Width, r.Bar);
        EXPECT_EQ(b->X, 331);
      }
      Click(0x700, up);
      const bool sound = up == 0x705u || up == 0x706u;
      const bool raise = up == 0x705u || up == 0x709u;
      EXPECT_EQ(sound ? System.Config.SoundVolume : System.Config.MusicVolume, raise ? r.AfterUp : r.AfterDown);
      const int32_t width = W(sound ? 0x707 : 0x70b)->Width;
      EXPECT_GE(width, 0);
      EXPECT_LE(width, 135);
    }
  }
}

// The title is the package's file name read as UTF-8, as every file name is;
// bytes that are no UTF-8 show as the replacement character, and a name that
// fills its whole field is read no further than the field.
TEST_F(MenuScreens, BestScoresTitleReadsTheEpisodeNameAsUtf8) {
  struct row {
    const char* what;
    std::string name;
    std::u16string title;
  };
  std::u16string euros;
  std::string euro_bytes;
  for (int i = 0; i < 42; ++i) euros += u'\u20AC', euro_bytes += "\xE2\x82\xAC";
  const row rows[] = {
      {"two-byte letters", "\xC3\x89toile-\xC3\xA4.epi", u"\u00C9toile-\u00E4.epi"},
      {"ASCII", "Plain.epi", u"Plain.epi"},
      {"a character outside the basic plane", "\xF0\x9F\x9A\x80.epi", u"\U0001F680.epi"},
      {"a lone lead byte", "A\xC3(.epi", u"A\uFFFD(.epi"},
      {"Latin-1 bytes", "caf\xE9.epi", u"caf\uFFFD.epi"},
      {"127 bytes of three-byte characters", euro_bytes + "x", euros + u"x"},
      {"127 bytes that are no UTF-8", std::string(127, '\xFF'), std::u16string(127, u'\uFFFD')},
      {"a sequence cut by the field's end", std::string(125, 'a') + "\xE2\x82", std::u16string(125, u'a') + u"\uFFFD"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    System.Widgets.RemoveAll();
    Shell.Episodes = episode_array();
    episode e;
    ASSERT_LT(r.name.size(), sizeof e.Name);
    std::memcpy(e.Name, r.name.c_str(), r.name.size() + 1);
    Shell.Episodes.PushBack(e);
    Shell.CurrentEpisode = Shell.Episodes.Begin();
    ASSERT_EQ(Shell.CreateBestTimeDialog(-1), 0);
    EXPECT_EQ(Text(0x503), r.title);
  }
  // A name without its terminator (not one the scan makes) is still read only to the field's end.
  System.Widgets.RemoveAll();
  std::memset(Shell.Episodes.Begin()->Name, 'n', sizeof Shell.Episodes.Begin()->Name);
  ASSERT_EQ(Shell.CreateBestTimeDialog(-1), 0);
  EXPECT_EQ(Text(0x503), std::u16string(128, u'n'));
}
