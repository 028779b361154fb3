// The built-in file chooser in its own loop, in a headless window: scripted
// events in, the frames it draws read back, the path it returns, and what the
// keyboard and mouse read once it is gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "engine/chooser_script.h"
#include "engine/file_chooser.h"
#include "engine/file_chooser_view.h"
#include "engine/file_dialog.h"
#include "engine/files_test_support.h"
#include "engine/game_system.h"
#include "engine/widget_fakes.h"
#include "platform/clock.h"
#include "platform/input_source.h"
#include "platform/window.h"

namespace {

// The window and the fixture's Layout both use this size. The tests take their click and pixel
// positions from Layout, so the two must agree or the clicks would miss.
constexpr int32_t kWidth = 640, kHeight = 480;

// A test first queues its events in Script and then calls Choose, which runs the chooser's own
// loop until it has an answer. Steps given to Then run inside that loop, which is how a test reads
// pixels while the chooser is on the screen. A script therefore has to end in something that
// accepts or cancels.
class chooser_loop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    System = std::make_unique<game_system>();
    // Set before the window, video and input are opened, so that code which reaches the system
    // through the global finds this one.
    g_game_system = System.get();
    ASSERT_EQ(Window.Open("Zarvo", kWidth, kHeight, true), 0);
    ASSERT_EQ(Video().Init(&Window, kWidth, kHeight, 1), 0);
    Video().Device->Pacer().Enable(false);
    // The scripted devices are put in before Init, so that Init already works with them.
    System->Input.UseSource(&Devices);
    ASSERT_EQ(System->Input.Init(&Window, 0, kWidth - 1, 0, kHeight - 1, 0, 1920, 1), 0);
    Devices.AcquireKeyboard();
    Devices.AcquireMouse();
    System->Widgets.Services = &Font;
    // The chooser starts in LastFolder, so this sends it to the scratch folder.
    Chooser().LastFolder = Dir.Path;
    Chooser().Events = Script.Source();
    Layout = MakeFileChooserLayout(kWidth, kHeight);
    ASSERT_EQ(mkdir((Dir / "sub").c_str(), 0755), 0);
    ASSERT_TRUE(files_test::WriteAll(Dir / "a.lev", std::string("x")));
    // Opening the window may queue events of its own. Some tests check exactly what is left in the
    // queue, so it has to start empty.
    DrainQueue();
  }
  void TearDown() override {
    DrainQueue();
    // The system points to Window, Devices, Font and Script, which are declared after it and so
    // would be destroyed before it. Resetting it here ends it while they still exist, and before
    // the window closes.
    System.reset();
    g_game_system = nullptr;
    Window.Close();
  }
  static void DrainQueue() {
    platform_event e;
    while (PollEvent(&e)) {
    }
  }
  video_system& Video() { return System->Video; }
  file_chooser_dialog& Chooser() { return System->BuiltinFileDialog; }
  // Alpha is forced to full so that the result can be compared with the opaque colour constants. A
  // failed read is reported and gives opaque black.
  uint32_t Pixel(int32_t x, int32_t y) {
    uint32_t p = 0;
    EXPECT_EQ(Video().Device->ReadPixels(render_rect{x, y, 1, 1}, &p), 0);
    return p | 0xFF000000;
  }
  // The centre of the list row shown at `row` (counted from the top of the view).
  int32_t RowX() const { return Layout.List.X + 20; }
  // The middle of the row, well away from its edges. The row counts from the top of the view, so
  // after scrolling it is not the row's number in the list.
  int32_t RowY(int32_t row) const { return Layout.List.Y + row * Layout.RowHeight + Layout.RowHeight / 2; }
  // One function for both axes: y picks the vertical middle, otherwise it is the horizontal one.
  static int32_t Middle(const chooser_box& b, bool y) { return y ? b.Y + b.H / 2 : b.X + b.W / 2; }
  bool Choose(uint8_t kind, std::string* path) {
    return ChooseFile(kind, kind == FILE_DIALOG_SAVE ? "Save Level" : "Load Level", "*.lev", path);
  }

  files_test::scratch_dir Dir;
  std::unique_ptr<game_system> System;
  window Window;
  scripted_input_source Devices;
  widget_test::fake_services Font;
  chooser_script Script;
  file_chooser_layout Layout;
};

TEST_F(chooser_loop, DrawsItsFramesAndAcceptsATypedName) {
  uint32_t background = 0, fill = 0, border = 0;
  size_t texts = 0;
  // Starts hidden, so that both the showing and the putting back can be seen.
  Video().CursorVisible = 0;
  uint8_t cursor_inside = 0;
  Script
      .Then([&] {
        cursor_inside = Video().CursorVisible;
        background = Pixel(2, 2);
        fill = Pixel(Layout.Panel.X + 3, Layout.Panel.Y + Layout.Panel.H / 2);
        // One pixel left of the panel: the border lies around it, not inside.
        border = Pixel(Layout.Panel.X - 1, Layout.Panel.Y + 20);
        texts = Font.Texts.size();
      })
      .Text("mine")
      .Press(SCAN_ENTER);
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_SAVE, &path));
  EXPECT_EQ(path, Dir / "mine");
  EXPECT_EQ(cursor_inside, 1) << "the pointer is shown while choosing";
  EXPECT_EQ(Video().CursorVisible, 0) << "and as it was afterwards";
  EXPECT_FALSE(Script.RanOut);
  EXPECT_EQ(background, CHOOSER_BACKGROUND);
  EXPECT_EQ(fill, CHOOSER_FRAME_FILL);
  EXPECT_EQ(border, CHOOSER_FRAME_BORDER);
  EXPECT_GT(texts, 0u);
  // The title is the first text of a frame.
  EXPECT_EQ(Font.Texts.front().Text, u"Save Level");
}

TEST_F(chooser_loop, AClickEntersAFolderWhereTheNameIsTakenAndTheNextChoiceStarts) {
  // Rows: "..", "sub/", "a.lev"; in "sub" only "..".
  platform_event over;
  // The motion puts the pointer over the second row without a click, and the frame after it draws
  // that row lit before the pixel is read.
  over.Type = EVENT_MOTION;
  over.X = RowX();
  over.Y = RowY(1);
  uint32_t before = 0, after = 0;
  Script.Event(over)
      .Frame()
      .Then([&] { before = Pixel(Layout.List.X + 2, RowY(1)); })
      .Click(RowX(), RowY(1))
      .Frame()
      .Then([&] { after = Pixel(Layout.List.X + 2, RowY(1)); })
      .Text("x.lev")
      .Press(SCAN_ENTER);
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_SAVE, &path));
  EXPECT_EQ(path, Dir / "sub/x.lev");
  EXPECT_EQ(before, CHOOSER_HIGHLIGHT) << "the row under the pointer is lit";
  // The pointer has not moved, but "sub" holds only "..", so there is no row under it to light.
  EXPECT_EQ(after, CHOOSER_FRAME_FILL) << "the new folder has no second row";
  EXPECT_EQ(Chooser().LastFolder, Dir / "sub");

  // The second choice opens in "sub" with nothing selected. Down selects ".." and Enter goes up,
  // so the name typed next is taken in the scratch folder.
  Script.Press(SCAN_DOWN).Press(SCAN_ENTER).Text("y.lev").Press(SCAN_ENTER);
  ASSERT_TRUE(Choose(FILE_DIALOG_SAVE, &path));
  EXPECT_EQ(path, Dir / "y.lev") << "started in sub, went up with \"..\"";
}

TEST_F(chooser_loop, ADoubleClickOnAFileOpensIt) {
  // The clock stands still, so both clicks have the same time and count as a double click however
  // slow the machine is. Row 2 is "a.lev", after ".." and "sub/".
  manual_time_source clock;
  scoped_time_source use(clock);
  Script.Click(RowX(), RowY(2)).Click(RowX(), RowY(2));
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_OPEN, &path));
  EXPECT_EQ(path, Dir / "a.lev");
}

TEST_F(chooser_loop, OpenWaitsForAFileThatExists) {
  Script.Text("nope.lev").Press(SCAN_ENTER).Frame();
  // A refused name stays in the field. "nope.lev" has eight characters, and without deleting them
  // the next name would be added to it.
  for (int i = 0; i < 8; ++i) Script.Press(SCAN_BACKSPACE);
  Script.Text("a.lev").Press(SCAN_ENTER);
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_OPEN, &path));
  EXPECT_EQ(path, Dir / "a.lev");
}

TEST_F(chooser_loop, EscapeAndTheCancelButtonCancel) {
  const std::function<void(chooser_script&)> ways[] = {
      [](chooser_script& s) { s.Text("abc").Press(SCAN_ESCAPE); },
      [this](chooser_script& s) { s.Click(Middle(Layout.CancelButton, false), Middle(Layout.CancelButton, true)); },
  };
  for (const auto& way : ways) {
    way(Script);
    // A cancel must leave the caller's path alone, so it starts with a value that would show a
    // change.
    std::string path = "kept";
    EXPECT_FALSE(Choose(FILE_DIALOG_SAVE, &path));
    EXPECT_EQ(path, "kept");
    EXPECT_FALSE(Script.RanOut);
    platform_event e;
    EXPECT_FALSE(PollEvent(&e)) << "nothing left for the main loop";
  }
  // The accept button takes the typed name just as Enter does.
  Script.Text("viabutton").Click(Middle(Layout.AcceptButton, false), Middle(Layout.AcceptButton, true));
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_SAVE, &path));
  EXPECT_EQ(path, Dir / "viabutton");
}

TEST_F(chooser_loop, TheCloseBoxCancelsAndIsLeftForTheMainLoop) {
  // The chooser gives both window events back in the order they came, so the main loop can still
  // react to them. The close ends the choice at once, and the text after it stays in the script.
  Script.Event(platform_event{EVENT_DEACTIVATE}).Close().Text("never");
  std::string path;
  EXPECT_FALSE(Choose(FILE_DIALOG_OPEN, &path));
  EXPECT_FALSE(Script.Finished()) << "nothing after the close was taken";
  platform_event e;
  ASSERT_TRUE(PollEvent(&e));
  EXPECT_EQ(e.Type, EVENT_DEACTIVATE);
  ASSERT_TRUE(PollEvent(&e));
  EXPECT_EQ(e.Type, EVENT_CLOSE);
  EXPECT_FALSE(PollEvent(&e));
}

TEST_F(chooser_loop, AfterwardsEveryKeyAndButtonIsUpAndWhatCameMeanwhileIsGone) {
  input_system& in = System->Input;
  // Escape and two buttons are down before the chooser opens, and Update has read them. Without a
  // reset they would still read as down when it returns.
  Devices.KeyEdge(SCAN_ESCAPE, true);
  Devices.Button(0, true);
  Devices.Button(1, true);
  ASSERT_EQ(in.Update(), 0);
  ASSERT_EQ(in.Keys[SCAN_ESCAPE], KEY_PRESSED);
  ASSERT_EQ(in.Buttons[0], KEY_PRESSED);
  // Gathered by the devices while the chooser ran.
  Devices.KeyEdge(SCAN_ESCAPE, false);
  Devices.KeyEdge(SCAN_ENTER, true);
  Devices.Motion(7, 9);
  Devices.Wheel(240);
  Script.Press(SCAN_ESCAPE);
  std::string path;
  EXPECT_FALSE(Choose(FILE_DIALOG_SAVE, &path));
  // Checked twice: first the state as the chooser leaves it, then after another Update. The second
  // read would bring in the Enter press and the wheel turn if the devices still held them.
  for (int k = 0; k < 256; ++k) EXPECT_EQ(in.Keys[k], KEY_UP) << k;
  for (uint8_t b : in.Buttons) EXPECT_EQ(b, KEY_UP);
  ASSERT_EQ(in.Update(), 0);
  for (int k = 0; k < 256; ++k) EXPECT_EQ(in.Keys[k], KEY_UP) << "next read, key " << k;
  for (uint8_t b : in.Buttons) EXPECT_EQ(b, KEY_UP) << "next read";
  EXPECT_EQ(in.DeltaZ, 0);
}

TEST_F(chooser_loop, WithoutAFontItDrawsNoTextAndStillAnswers) {
  // The chooser now has no font to reach, so Font records nothing. Typing and accepting do not
  // depend on the text being drawn.
  System->Widgets.Services = nullptr;
  uint32_t fill = 0;
  Script.Then([&] { fill = Pixel(Layout.Panel.X + 3, Layout.Panel.Y + Layout.Panel.H / 2); })
      .Text("blind")
      .Press(SCAN_ENTER);
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_SAVE, &path));
  EXPECT_EQ(path, Dir / "blind");
  EXPECT_EQ(fill, CHOOSER_FRAME_FILL);
  EXPECT_TRUE(Font.Texts.empty());
}

// Twenty files below "..": a list longer than the view.
class chooser_loop_long : public chooser_loop {
 protected:
  // The base comes first, as it makes the scratch folder with "sub" and "a.lev". The files written
  // here sort after those, so "f00.lev" is row 3.
  void SetUp() override {
    chooser_loop::SetUp();
    for (int i = 0; i < 20; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%02d.lev", i);
      ASSERT_TRUE(files_test::WriteAll(Dir / name, std::string("x")));
    }
  }
  manual_time_source Clock;
};

TEST_F(chooser_loop_long, AHeldArrowKeepsStepping) {
  scoped_time_source use(Clock);
  // Rows: "..", "sub/", "a.lev", "f00.lev", ...
  Script.KeyDown(SCAN_DOWN);
  // Time moves only here, 100 ms before each frame, so the number of repeats is exact and does not
  // depend on the machine.
  for (int i = 0; i < 10; ++i) Script.Then([this] { Clock.AdvanceMilliseconds(100); }).Frame();
  // A whole second passes after the release; a repeat that went on would move the selection past
  // the expected row.
  Script.KeyUp(SCAN_DOWN).Frame().Then([this] { Clock.AdvanceMilliseconds(1000); }).Frame();
  Script.Press(SCAN_ENTER);
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_OPEN, &path));
  // The press selects row 0; after 400 ms the key repeats, one step a pass:
  // at 400, 500, ..., 1000 ms, 7 more rows. Nothing once it is up.
  EXPECT_EQ(path, Dir / "f04.lev");
}

TEST_F(chooser_loop_long, FullScreenThePointerMovesByCountsAndTheWheelScrolls) {
  input_system& in = System->Input;
  // Set up again with 0 as the last argument where the fixture passes 1; in this mode the pointer
  // follows the counts it is moved by. The devices are acquired again afterwards, as in the
  // fixture.
  ASSERT_EQ(in.Init(&Window, 0, kWidth - 1, 0, kHeight - 1, 0, 1920, 0), 0);
  Devices.AcquireKeyboard();
  Devices.AcquireMouse();
  // The moves are relative, so the distance is taken from where the cursor stands after Init.
  const int32_t dx = RowX() - in.CursorX, dy = RowY(0) - in.CursorY;
  platform_event button;
  button.Type = EVENT_BUTTON;
  button.Down = 1;
  button.X = 1;  // where the system thinks the pointer is: not what counts
  button.Y = 1;
  platform_event release = button;
  release.Down = 0;
  manual_time_source clock;
  scoped_time_source use(clock);
  // The wheel comes first, so the first line of the view shows row 3 when the clicks land on it.
  // Two presses with the clock standing still make a double click.
  Script.Wheel(-120).Move(dx, dy).Event(button).Event(release).Event(button).Event(release);
  std::string path;
  ASSERT_TRUE(Choose(FILE_DIALOG_OPEN, &path));
  // Three rows down: the first in view is row 3 ("f00.lev").
  EXPECT_EQ(path, Dir / "f00.lev");
  EXPECT_EQ(in.CursorX, RowX()) << "the game's cursor is where the chooser left it";
  EXPECT_EQ(in.CursorY, RowY(0));
}

// No scripted events are set here, unlike in chooser_loop. A loop that waited for the player would
// not end, so the call has to count as cancelled and leave the path alone.
TEST(chooser_without_display, ReturnsAtOnceWhenNobodyCouldAnswer) {
  game_system sys;
  g_game_system = &sys;
  window w;
  ASSERT_EQ(w.Open("Zarvo", 320, 240, true), 0);
  ASSERT_FALSE(window::DriverHasDisplay()) << "the tests run on the dummy driver";
  std::string path = "kept";
  EXPECT_FALSE(ChooseFile(FILE_DIALOG_OPEN, "Load Level", "*.lev", &path));
  EXPECT_EQ(path, "kept");
  g_game_system = nullptr;
}

TEST(scripted_file_dialog, AnswersInTurnRecordsTheQuestionsAndTheInputIsResetToo) {
  game_system sys;
  g_game_system = &sys;
  scripted_file_dialog dialog;
  // This dialog now answers in place of the built-in one, without a window or a loop.
  sys.FileDialog = &dialog;
  dialog.Answer("/tmp/one.lev");
  dialog.Cancel();
  // The input is set by hand as if a key and a button were down. ChooseFile clears it whichever
  // dialog gave the answer.
  sys.Input.Keys[SCAN_ESCAPE] = KEY_PRESSED;
  sys.Input.Buttons[0] = KEY_HELD;
  std::string path;
  EXPECT_TRUE(ChooseFile(FILE_DIALOG_SAVE, "Save Level", "*.lev", &path));
  EXPECT_EQ(path, "/tmp/one.lev");
  EXPECT_EQ(sys.Input.Keys[SCAN_ESCAPE], KEY_UP);
  EXPECT_EQ(sys.Input.Buttons[0], KEY_UP);
  EXPECT_FALSE(ChooseFile(FILE_DIALOG_OPEN, "Load Level", "*.lev", &path));
  // With its answers used up the dialog cancels, but the question is still recorded, which makes
  // three requests.
  EXPECT_FALSE(ChooseFile(FILE_DIALOG_OPEN, "Load Level", "*.lev", &path)) << "no answers left";
  EXPECT_EQ(path, "/tmp/one.lev");
  ASSERT_EQ(dialog.Requests.size(), 3u);
  EXPECT_EQ(dialog.Requests[0].Kind, FILE_DIALOG_SAVE);
  EXPECT_EQ(dialog.Requests[0].Title, "Save Level");
  EXPECT_EQ(dialog.Requests[1].Title, "Load Level");
  EXPECT_EQ(dialog.Requests[1].Pattern, "*.lev");
  // The system is a local of this test, so the global must not point to it afterwards.
  g_game_system = nullptr;
}

}  // namespace
