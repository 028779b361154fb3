// Key and button states, the cursor and the wheel over scripted frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_system.h"
#include "platform/input_source.h"
#include "platform/scan_codes.h"

namespace {

// 0xCB lies above 127, so the key table is also read in its upper half.
constexpr uint8_t kA = 0x1E, kEscape = 0x01, kLeft = 0xCB;

// Edges, motion and focus changes are fed into Source; they reach Keys, Buttons and the cursor
// only when Input.Update runs. Source is declared first and so destroyed last, because Input is
// given a pointer to it.
class input_test : public ::testing::Test {
 protected:
  // Bounds are 0 to 799, 0 to 599 and 0 to 1920 for the wheel axis. Call this before Frame:
  // without the extra Update the first scripted edges would fall into the read that fails.
  void Start(bool windowed) {
    Input.UseSource(&Source);
    ASSERT_EQ(Input.Init(nullptr, 0, 799, 0, 599, 0, 1920, windowed ? 1 : 0), 0);
    // The first read finds the devices unacquired, fails and acquires them.
    Input.Update();
  }
  // Runs one frame with the edges `script` gives: 'P' press, 'R' release of key A.
  uint8_t Frame(const std::string& script = "", uint8_t key = kA) {
    // Any character other than 'P' counts as a release. The edges pile up in the source in script
    // order and are all taken by the single Update below.
    for (char c : script) Source.KeyEdge(key, c == 'P');
    EXPECT_EQ(Input.Update(), 0);
    return Input.Keys[key];
  }
  scripted_input_source Source;
  input_system Input;
};

TEST_F(input_test, KeyStatesAcrossFrames) {
  Start(true);
  // States[i] is the state expected after the script Frames[i] has run, so both lists of a case
  // need the same length.
  const struct {
    const char* Name;
    std::vector<std::string> Frames;
    std::vector<uint8_t> States;
  } cases[] = {
      {"press, hold two frames, release",
       {"P", "", "", "R", ""},
       {KEY_PRESSED, KEY_HELD, KEY_HELD, KEY_RELEASED, KEY_UP}},
      {"press and release in one frame", {"PR", "", ""}, {KEY_PRESSED, KEY_RELEASED, KEY_UP}},
      {"held, released and pressed again in one frame",
       {"P", "", "RP", "", ""},
       {KEY_PRESSED, KEY_HELD, KEY_RELEASED, KEY_PRESSED, KEY_HELD}},
      {"release while up stays up", {"R", ""}, {KEY_UP, KEY_UP}},
      {"press, release, press in one frame", {"PRP", "", "", ""}, {KEY_PRESSED, KEY_RELEASED, KEY_PRESSED, KEY_HELD}},
      {"new edges queue behind the waiting ones",
       {"PR", "P", "R", "", ""},
       {KEY_PRESSED, KEY_RELEASED, KEY_PRESSED, KEY_RELEASED, KEY_UP}},
      {"a press while held changes nothing", {"P", "P", "R", ""}, {KEY_PRESSED, KEY_HELD, KEY_RELEASED, KEY_UP}},
  };
  for (const auto& c : cases) {
    // The input object is shared by all cases, and some end with the key held. The release shows
    // as KEY_RELEASED in this frame, and the empty frame after it brings the key to KEY_UP.
    Frame("R");
    Frame();
    ASSERT_EQ(Input.Keys[kA], KEY_UP) << c.Name;
    // One edge of a key shows per frame and the rest wait. "PRP" therefore gives pressed, released
    // and pressed over three frames, and held in the fourth once nothing waits.
    for (size_t i = 0; i < c.Frames.size(); ++i) EXPECT_EQ(Frame(c.Frames[i]), c.States[i]) << c.Name << " frame " << i;
  }
}

TEST_F(input_test, TapsOfDifferentKeysInOneFrameReadTogether) {
  Start(true);
  // The limit of one edge a frame holds for each key by itself, so two taps need two frames, not
  // four.
  for (uint8_t key : {kA, kEscape}) Source.KeyEdge(key, true), Source.KeyEdge(key, false);
  Input.Update();
  EXPECT_EQ(Input.Keys[kA], KEY_PRESSED);
  EXPECT_EQ(Input.Keys[kEscape], KEY_PRESSED);
  Input.Update();
  EXPECT_EQ(Input.Keys[kA], KEY_RELEASED);
  EXPECT_EQ(Input.Keys[kEscape], KEY_RELEASED);
}

TEST_F(input_test, FirstReadAfterInitFailsAndResets) {
  Input.UseSource(&Source);
  ASSERT_EQ(Input.Init(nullptr, 0, 799, 0, 599, 0, 1920, 1), 0);
  EXPECT_FALSE(Source.KeyboardAcquired()) << "Init acquires nothing";
  Source.KeyEdge(kA, true);  // unheard: not acquired
  Input.Update();
  EXPECT_EQ(Input.Keys[kA], KEY_UP);
  // The failed read is what acquires both devices, which is why the next frame's press is heard.
  EXPECT_TRUE(Source.KeyboardAcquired());
  EXPECT_TRUE(Source.MouseAcquired());
  EXPECT_EQ(Frame("P"), KEY_PRESSED);
}

TEST_F(input_test, MoreThanThirtyTwoEdgesIsAFailedRead) {
  Start(true);
  // Escape is the witness for the rest of the test: a read that works leaves it held, a failed one
  // puts it up.
  Frame("P", kEscape);
  Frame("", kEscape);
  ASSERT_EQ(Input.Keys[kEscape], KEY_HELD);
  // 32 edges still read: presses of 32 keys.
  constexpr uint8_t kFirst = 0x50;
  // Codes 0x50 to 0x6F, clear of the other keys used here. They stay pressed afterwards, so the
  // failed read below has them to put up as well.
  for (uint8_t i = 0; i < 32; ++i) Source.KeyEdge(kFirst + i, true);
  Input.Update();
  for (uint8_t i = 0; i < 32; ++i) EXPECT_EQ(Input.Keys[kFirst + i], KEY_PRESSED) << int(i);
  EXPECT_EQ(Input.Keys[kEscape], KEY_HELD);
  // A tap of A leaves its release waiting; then 33 edges: every key up, the
  // frame's edges lost, and the waiting release with them.
  Frame("PR");
  ASSERT_EQ(Input.Keys[kA], KEY_PRESSED);
  // Sixteen taps are 32 edges, which would still be read; the press of A that follows is the 33rd.
  for (int i = 0; i < 16; ++i) Source.KeyEdge(kLeft, true), Source.KeyEdge(kLeft, false);
  Source.KeyEdge(kA, true);
  Input.Update();
  EXPECT_EQ(Input.Keys[kEscape], KEY_UP);
  EXPECT_EQ(Input.Keys[kFirst], KEY_UP);
  EXPECT_EQ(Input.Keys[kA], KEY_UP);
  EXPECT_EQ(Input.Keys[kLeft], KEY_UP);
  // An empty frame would bring out anything still queued, so A and the left key are looked at once
  // more.
  EXPECT_EQ(Frame(), KEY_UP) << "the press of A and the waiting release are gone";
  EXPECT_EQ(Input.Keys[kLeft], KEY_UP);
  EXPECT_EQ(Frame("P"), KEY_PRESSED) << "and reading goes on";
}

TEST_F(input_test, MoreWaitingEdgesThanTheDeviceHoldsIsAFailedRead) {
  Start(true);
  Frame("P", kEscape);
  // 16 taps of one key: one edge shows, 31 wait.
  for (int i = 0; i < 16; ++i) Source.KeyEdge(kLeft, true), Source.KeyEdge(kLeft, false);
  Input.Update();
  ASSERT_EQ(Input.Keys[kLeft], KEY_PRESSED);
  // With the frame before, five edges have been shown. The odd ones are presses, so the fifth
  // reads as pressed.
  for (int frame = 0; frame < 4; ++frame) Input.Update();
  ASSERT_EQ(Input.Keys[kLeft], KEY_PRESSED) << "one edge a frame";
  // 26 wait; 16 more taps would leave 57 waiting.
  for (int i = 0; i < 16; ++i) Source.KeyEdge(kLeft, true), Source.KeyEdge(kLeft, false);
  Input.Update();
  // Edges still waiting count against the limit together with the new ones. The result is the same
  // as for an overfull read: every key goes up, Escape too, and the queue is emptied.
  EXPECT_EQ(Input.Keys[kLeft], KEY_UP);
  EXPECT_EQ(Input.Keys[kEscape], KEY_UP);
  EXPECT_EQ(Frame("", kLeft), KEY_UP) << "nothing is left waiting";
  EXPECT_EQ(Frame("PR", kLeft), KEY_PRESSED);
}

TEST_F(input_test, ResetStatesDropsWhatWaits) {
  Start(true);
  Source.Button(0, true);
  Source.Button(0, false);
  Frame("PR");
  ASSERT_EQ(Input.Keys[kA], KEY_PRESSED);
  ASSERT_EQ(Input.Buttons[0], KEY_PRESSED);
  Source.KeyEdge(kEscape, true);  // gathered but not read: forgotten too
  // Three things go at once: the states shown now, the second edges waiting for the next frame,
  // and the edges the source holds that no Update has read.
  Input.ResetStates();
  EXPECT_EQ(Input.Keys[kA], KEY_UP);
  EXPECT_EQ(Input.Buttons[0], KEY_UP);
  // If the reset left unread edges in the source, the Escape press would show up in this frame.
  Input.Update();
  EXPECT_EQ(Input.Keys[kA], KEY_UP);
  EXPECT_EQ(Input.Keys[kEscape], KEY_UP);
  EXPECT_EQ(Input.Buttons[0], KEY_UP);
}

// Losing the devices acts on keys and buttons like the failed first read, but the cursor must not
// jump back to the centre.
TEST_F(input_test, RegainedFocusReadsEverythingUpAndKeepsTheCursor) {
  Start(false);
  Source.Motion(10, 5);
  Source.Button(0, true);
  // A tap of Escape and a click whose second edges wait for the next frame.
  Source.KeyEdge(kEscape, true);
  Source.KeyEdge(kEscape, false);
  Source.Button(1, true);
  Source.Button(1, false);
  Frame("P");
  ASSERT_EQ(Input.Buttons[0], KEY_PRESSED);
  // The full-screen cursor starts at 399, and a motion of 10 takes it to 409.
  ASSERT_EQ(Input.CursorX, 409);
  ASSERT_EQ(Input.Keys[kEscape], KEY_PRESSED);
  ASSERT_EQ(Input.Buttons[1], KEY_PRESSED);
  Source.SetFocus(false);  // another application comes to the front
  Source.SetFocus(true);
  // Focus is already back when this read runs, yet the loss in between still makes it read
  // everything up. The edges queued from the frame before are dropped with the states.
  Input.Update();
  EXPECT_EQ(Input.Keys[kA], KEY_UP);
  EXPECT_EQ(Input.Keys[kEscape], KEY_UP);
  EXPECT_EQ(Input.Buttons[0], KEY_UP);
  EXPECT_EQ(Input.Buttons[1], KEY_UP);
  EXPECT_EQ(Input.CursorX, 409);
  EXPECT_EQ(Input.DeltaX, 10) << "changes stay as they were";
  Source.Button(0, true);
  Input.Update();
  EXPECT_EQ(Input.Buttons[0], KEY_PRESSED) << "a button held across the switch reads as a new press";
  EXPECT_EQ(Input.Keys[kEscape], KEY_UP) << "the waiting release is gone";
  EXPECT_EQ(Input.Buttons[1], KEY_UP);
}

// Each frame's script: 'D' down, 'U' up, in the order the device reports them.
TEST_F(input_test, ButtonStatesAcrossFrames) {
  Start(true);
  // Buttons follow the same rule as keys, one edge a frame with the rest waiting, but differ when
  // too many arrive. Of ten clicks, 20 edges, the last eight are kept and shown, and the read does
  // not fail.
  const struct {
    const char* Name;
    std::vector<std::string> Frames;
    std::vector<uint8_t> States;
  } cases[] = {
      {"press, hold, release", {"D", "", "U", ""}, {KEY_PRESSED, KEY_HELD, KEY_RELEASED, KEY_UP}},
      {"click between two frames", {"DU", "", ""}, {KEY_PRESSED, KEY_RELEASED, KEY_UP}},
      {"press, release, press between two frames", {"DUD", "", "U"}, {KEY_PRESSED, KEY_RELEASED, KEY_PRESSED}},
      {"held, released and pressed again",
       {"D", "", "UD", "", ""},
       {KEY_PRESSED, KEY_HELD, KEY_RELEASED, KEY_PRESSED, KEY_HELD}},
      {"a second click queues behind the first",
       {"DU", "DU", "", "", ""},
       {KEY_PRESSED, KEY_RELEASED, KEY_PRESSED, KEY_RELEASED, KEY_UP}},
      {"ten clicks in one frame show the last four",
       {"DUDUDUDUDUDUDUDUDUDU", "", "", "", "", "", "", "", ""},
       {KEY_PRESSED, KEY_RELEASED, KEY_PRESSED, KEY_RELEASED, KEY_PRESSED, KEY_RELEASED, KEY_PRESSED, KEY_RELEASED,
        KEY_UP}},
  };
  for (int button = 0; button < 3; ++button) {
    for (const auto& c : cases) {
      // Clears what the previous case left. The hardest one ends pressed with a release still
      // waiting: the first of these frames shows that release, the next brings the button up, and
      // the third is spare.
      Source.Button(button, false);
      Input.Update();
      Input.Update();
      Input.Update();
      ASSERT_EQ(Input.Buttons[button], KEY_UP) << c.Name;
      for (size_t i = 0; i < c.Frames.size(); ++i) {
        for (char ch : c.Frames[i]) Source.Button(button, ch == 'D');
        Input.Update();
        EXPECT_EQ(Input.Buttons[button], c.States[i]) << c.Name << ", button " << button << ", frame " << i;
        // Each button has a queue of its own, so clicks on one must leave the other two up
        // throughout.
        for (int other = 0; other < 3; ++other) {
          if (other == button) continue;
          EXPECT_EQ(Input.Buttons[other], KEY_UP) << c.Name;
        }
      }
    }
  }
  Source.Button(3, true);  // a fourth button is ignored
  Input.Update();
  for (uint8_t b : Input.Buttons) EXPECT_EQ(b, KEY_UP);
}

TEST_F(input_test, FullScreenCursorMovesByCountsWithinBounds) {
  Start(false);
  // Full screen starts at the middle of each range, rounded down: 799 / 2 is 399, 599 / 2 is 299
  // and 1920 / 2 is 960.
  EXPECT_EQ(Input.CursorX, 399);
  EXPECT_EQ(Input.CursorY, 299);
  EXPECT_EQ(Input.CursorZ, 960);
  EXPECT_TRUE(Source.RelativeMode());
  Source.Motion(-379, 0);
  Input.Update();
  ASSERT_EQ(Input.CursorX, 20);
  // From 20 the count of -50 would reach -30 and stops at 0; from 299 the count of 400 would reach
  // 699 and stops at 599.
  Source.Motion(-50, 400);
  Input.Update();
  EXPECT_EQ(Input.CursorX, 0);
  EXPECT_EQ(Input.DeltaX, -50) << "the device's count, not the distance moved";
  EXPECT_EQ(Input.CursorY, 599);
  EXPECT_EQ(Input.DeltaY, 400);
  // A frame without motion must set the changes back to zero, or the last movement would repeat.
  Input.Update();
  EXPECT_EQ(Input.DeltaX, 0);
  EXPECT_EQ(Input.DeltaY, 0);
}

TEST_F(input_test, WindowedCursorOutsideTheWindowRepeatsTheEdgeDistance) {
  Source.MoveCursor(100, 200);
  Start(true);
  EXPECT_FALSE(Source.RelativeMode());
  EXPECT_EQ(Input.CursorX, 100);
  EXPECT_EQ(Input.CursorZ, 0);
  Source.MoveCursor(-30, 650);
  for (int frame = 0; frame < 3; ++frame) {
    Input.Update();
    EXPECT_EQ(Input.CursorX, 0);
    EXPECT_EQ(Input.CursorY, 599);
    // The change is measured from the last position after clamping. The first frame gives -30 -
    // 100 = -130 and 650 - 200 = 450; from then on the stored position is the edge, so it is -30 -
    // 0 = -30 and 650 - 599 = 51.
    EXPECT_EQ(Input.DeltaX, frame == 0 ? -130 : -30) << frame;
    EXPECT_EQ(Input.DeltaY, frame == 0 ? 450 : 51) << frame;
  }
}

TEST_F(input_test, WheelStopsAtItsBoundsWhileTheChangeStillReports) {
  Start(true);
  // In a window the wheel axis starts at 0, its lower bound, so turning down moves nothing.
  Source.Wheel(-240);
  Input.Update();
  EXPECT_EQ(Input.CursorZ, 0);
  EXPECT_EQ(Input.DeltaZ, -240);
  // Sixteen steps of 120 reach 1920 exactly; the seventeenth runs into the upper bound.
  for (int i = 0; i < 17; ++i) {
    Source.Wheel(120);
    Input.Update();
  }
  EXPECT_EQ(Input.CursorZ, 1920);
  EXPECT_EQ(Input.DeltaZ, 120);
}

TEST_F(input_test, DeinitIsSafeTwiceAndStopsReading) {
  Start(true);
  EXPECT_EQ(Input.Deinit(), 0);
  EXPECT_EQ(Input.Deinit(), 0);
  EXPECT_FALSE(Source.KeyboardAcquired());
  // Updating after Deinit is allowed and reports no error, although no device is acquired.
  EXPECT_EQ(Input.Update(), 0);
}

// The names the game reads keys by are the codes the platform's map gives the
// keys they name. The system codes are SDL's scan codes, the USB usage numbers.
TEST(ScanCodeNames, MatchThePlatformsMap) {
  struct named_key {
    int32_t System;
    uint8_t Name;
  };
  const named_key keys[] = {
      {41, SCAN_ESCAPE},      {30, SCAN_1},      {38, SCAN_9},         {39, SCAN_0},    {42, SCAN_BACKSPACE},
      {20, SCAN_Q},           {8, SCAN_E},       {21, SCAN_R},         {19, SCAN_P},    {40, SCAN_ENTER},
      {224, SCAN_LEFT_CTRL},  {4, SCAN_A},       {22, SCAN_S},         {9, SCAN_F},     {15, SCAN_L},
      {225, SCAN_LEFT_SHIFT}, {29, SCAN_Z},      {6, SCAN_C},          {5, SCAN_B},     {17, SCAN_N},
      {16, SCAN_M},           {44, SCAN_SPACE},  {88, SCAN_PAD_ENTER}, {74, SCAN_HOME}, {82, SCAN_UP},
      {75, SCAN_PAGE_UP},     {80, SCAN_LEFT},   {79, SCAN_RIGHT},     {77, SCAN_END},  {81, SCAN_DOWN},
      {78, SCAN_PAGE_DOWN},   {76, SCAN_DELETE},
  };
  for (const named_key& k : keys) EXPECT_EQ(ScanCodeFromSystem(k.System), k.Name) << k.System;
  // The digits and letters between the named ones follow in their rows.
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(ScanCodeFromSystem(30 + i), SCAN_1 + i);
}

}  // namespace
