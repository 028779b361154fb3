// The buffered keyboard and mouse and the event pump's translation.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/event_input_source.h"
#include "platform/events.h"
#include "platform/input_source.h"
#include "platform/scan_codes.h"

namespace {

TEST(scan_codes, MapsPhysicalKeysToDirectInputCodes) {
  const struct {
    SDL_Scancode System;
    uint8_t Code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},         {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_A, 0x1E},         {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_SPACE, 0x39},    {SDL_SCANCODE_F1, 0x3B},        {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_RSHIFT, 0x36},    {SDL_SCANCODE_KP_7, 0x47},
      {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_UP, 0xC8},        {SDL_SCANCODE_PAGEUP, 0xC9},
      {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},     {SDL_SCANCODE_END, 0xCF},
      {SDL_SCANCODE_DOWN, 0xD0},     {SDL_SCANCODE_PAGEDOWN, 0xD1},  {SDL_SCANCODE_INSERT, 0xD2},
      {SDL_SCANCODE_DELETE, 0xD3},   {SDL_SCANCODE_RCTRL, 0x9D},     {SDL_SCANCODE_RALT, 0xB8},
      {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanCodeFromSystem(c.System), c.Code) << c.System;
  // Both values lie just outside SDL's scancode range and give 0, the same answer as a key without
  // a code.
  EXPECT_EQ(ScanCodeFromSystem(-1), 0);
  EXPECT_EQ(ScanCodeFromSystem(SDL_NUM_SCANCODES), 0);
  // No two keys share a code, except the two spellings of the key beside Enter.
  int seen[256] = {};
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (s != SDL_SCANCODE_NONUSHASH) ++seen[ScanCodeFromSystem(s)];
  // Entry 0 gathers all the keys that have no code, so the check starts at 1.
  for (int c = 1; c < 256; ++c) EXPECT_LE(seen[c], 1) << c;
}

TEST(buffered_input_source, ReadsNothingUntilAcquired) {
  scripted_input_source s;
  key_edge edges[32];
  // Starts at -1 so that the 0 expected below proves the failed read wrote the count.
  int32_t n = -1;
  s.KeyEdge(0x1E, true);  // not acquired: unheard
  EXPECT_NE(s.ReadKeys(edges, 32, &n), 0);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(s.AcquireKeyboard(), 0);
  // Success with no edges: the key pressed before acquiring was not saved up for later.
  EXPECT_EQ(s.ReadKeys(edges, 32, &n), 0);
  EXPECT_EQ(n, 0);
  mouse_reading m;
  // The two devices are acquired separately; having the keyboard does not open the mouse.
  EXPECT_NE(s.ReadMouse(&m), 0);
  ASSERT_EQ(s.AcquireMouse(), 0);
  EXPECT_EQ(s.ReadMouse(&m), 0);
}

TEST(buffered_input_source, ThirtyTwoEdgesFitAndOneMoreFails) {
  scripted_input_source s;
  ASSERT_EQ(s.AcquireKeyboard(), 0);
  key_edge edges[32];
  int32_t n = 0;
  // Even steps press and odd steps release, so edge 0 is code 1 going down and edge 31 is code 32
  // going up.
  for (int i = 0; i < 32; ++i) s.KeyEdge(static_cast<uint8_t>(i + 1), i % 2 == 0);
  ASSERT_EQ(s.ReadKeys(edges, 32, &n), 0);
  ASSERT_EQ(n, 32);
  EXPECT_EQ(edges[0].ScanCode, 1);
  EXPECT_EQ(edges[0].Down, 1);
  EXPECT_EQ(edges[31].ScanCode, 32);
  EXPECT_EQ(edges[31].Down, 0);
  // The read above emptied the buffer, so it takes all 33 edges to overflow it. The whole batch is
  // then lost, not just the last edge.
  for (int i = 0; i < 33; ++i) s.KeyEdge(0x10, i % 2 == 0);
  EXPECT_NE(s.ReadKeys(edges, 32, &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s.ReadKeys(edges, 32, &n), 0) << "the overflow is reported once";
  EXPECT_EQ(n, 0) << "and its edges are gone";
}

TEST(buffered_input_source, LosingTheFocusUnacquiresAndDrops) {
  scripted_input_source s;
  ASSERT_EQ(s.AcquireKeyboard(), 0);
  ASSERT_EQ(s.AcquireMouse(), 0);
  s.KeyEdge(0x1E, true);
  s.Button(0, true);
  s.Motion(5, 5);
  // Both devices hold unread input at this point: a key edge, a pressed button and some motion.
  s.SetFocus(false);
  key_edge edges[32];
  int32_t n = 0;
  EXPECT_NE(s.ReadKeys(edges, 32, &n), 0);
  EXPECT_NE(s.AcquireKeyboard(), 0) << "no focus, no device";
  s.SetFocus(true);
  ASSERT_EQ(s.AcquireKeyboard(), 0);
  ASSERT_EQ(s.AcquireMouse(), 0);
  EXPECT_EQ(s.ReadKeys(edges, 32, &n), 0);
  EXPECT_EQ(n, 0);
  mouse_reading m;
  ASSERT_EQ(s.ReadMouse(&m), 0);
  // The button's level is cleared along with the motion and the change count. A release that
  // happens without the focus is not heard, so a kept level would leave the button stuck down.
  EXPECT_EQ(m.DX, 0);
  EXPECT_EQ(m.Buttons[0], 0);
  EXPECT_EQ(m.Changes[0], 0);
}

// Each read's script: 'D' down, 'U' up; the level and the number of changes
// since the read before.
TEST(buffered_input_source, ButtonChangesBetweenReads) {
  // A change is counted only when the level flips, so "DD" gives 1. Long bursts are cut down to 8
  // or 7 by parity: an even count means the level ended where it began, an odd one that it
  // flipped, and a reader can still tell which.
  const struct {
    const char* Name;
    std::vector<std::string> Reads;
    std::vector<int> Levels, Changes;
  } cases[] = {
      {"click between two reads", {"DU", ""}, {0, 0}, {2, 0}},
      {"press, release, press", {"DUD"}, {1}, {3}},
      {"held across reads", {"D", "", "U"}, {1, 1, 0}, {1, 0, 1}},
      {"the same level again is no change", {"DD", "UU"}, {1, 0}, {1, 1}},
      {"a long burst keeps the count odd or even", {"DUDUDUDUDUDUDUDUDUDU", "DUDUDUDUDUDUDUDUDUDUD"}, {0, 1}, {8, 7}},
  };
  for (const auto& c : cases) {
    scripted_input_source s;
    ASSERT_EQ(s.AcquireMouse(), 0);
    for (size_t i = 0; i < c.Reads.size(); ++i) {
      for (char ch : c.Reads[i]) s.Button(2, ch == 'D');
      mouse_reading m;
      ASSERT_EQ(s.ReadMouse(&m), 0);
      // Levels are compared as true or false, since a held button is only expected to read as
      // nonzero.
      EXPECT_EQ(m.Buttons[2] != 0, c.Levels[i] != 0) << c.Name << ", read " << i;
      EXPECT_EQ(m.Changes[2], c.Changes[i]) << c.Name << ", read " << i;
      // Only button 2 is pressed, so a count on another button would mean that they share a
      // counter.
      EXPECT_EQ(m.Changes[0] + m.Changes[1] + m.Changes[3], 0) << c.Name;
    }
  }
}

TEST(buffered_input_source, ButtonChangesCountOnlyWhileAcquiredAndForgetDropsThem) {
  scripted_input_source s;
  s.Button(0, true);  // heard as a level only
  ASSERT_EQ(s.AcquireMouse(), 0);
  mouse_reading m;
  ASSERT_EQ(s.ReadMouse(&m), 0);
  // The press made before acquiring shows as a held button but adds no change, so it is not taken
  // for a new click.
  EXPECT_NE(m.Buttons[0], 0);
  EXPECT_EQ(m.Changes[0], 0);
  s.Button(0, false);
  s.Button(0, true);
  // Two changes and a held level are waiting here. Forget clears both but leaves the mouse
  // acquired, as the next read still succeeds.
  s.Forget();
  ASSERT_EQ(s.ReadMouse(&m), 0);
  EXPECT_EQ(m.Buttons[0], 0);
  EXPECT_EQ(m.Changes[0], 0);
}

TEST(buffered_input_source, MouseMotionAndWheelAreSinceTheLastRead) {
  scripted_input_source s;
  ASSERT_EQ(s.AcquireMouse(), 0);
  s.Motion(3, -2);
  s.Motion(4, 1);
  s.Wheel(120);
  s.Button(1, true);
  mouse_reading m;
  ASSERT_EQ(s.ReadMouse(&m), 0);
  // Motion adds up between reads: 3 + 4 = 7 across and -2 + 1 = -1 down. Reading takes the sums
  // out, so the second read finds 0.
  EXPECT_EQ(m.DX, 7);
  EXPECT_EQ(m.DY, -1);
  EXPECT_EQ(m.DZ, 120);
  EXPECT_NE(m.Buttons[1], 0);
  ASSERT_EQ(s.ReadMouse(&m), 0);
  EXPECT_EQ(m.DX, 0);
  EXPECT_EQ(m.DZ, 0);
  EXPECT_NE(m.Buttons[1], 0) << "the level stays";
}

// Events pushed into the system queue come out of the pump in the game's terms.
class pump_fixture : public ::testing::Test {
 protected:
  // SDL counts the starts of a subsystem, so TearDown matches this with one stop.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
  // Takes the event by value, so stamping the time leaves the caller's copy alone and tests can
  // alter and push the same one again. A failed ASSERT here leaves only this function, not the
  // test that called it.
  static void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Takes out what SDL queued by itself, such as start-up events, so that the next poll returns
  // the first event a test pushes.
  static void Drain() {
    platform_event e;
    while (PollEvent(&e)) {
    }
  }
};

TEST_F(pump_fixture, FeedsTheInputSourceAndDropsRepeats) {
  Drain();
  // The source gets its input while PollEvent runs, so it must exist and be acquired before the
  // polling below.
  event_input_source src(nullptr);
  ASSERT_EQ(src.AcquireKeyboard(), 0);
  ASSERT_EQ(src.AcquireMouse(), 0);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Push(e);
  e.key.repeat = 1;
  Push(e);  // held down: no new edge
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  // This key was not pressed first; its release still comes through as an edge of its own.
  e.key.keysym.scancode = SDL_SCANCODE_LEFT;
  Push(e);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  Push(b);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // One wheel step is worth 120, so -2 is reported as -240.
  w.wheel.y = -2;
  Push(w);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  // The position feeds CursorPosition, while the relative values feed the DX and DY of ReadMouse.
  m.motion.x = 40;
  m.motion.y = 30;
  m.motion.xrel = -6;
  m.motion.yrel = 9;
  Push(m);
  // A quick click: both edges wait in the queue before the next read.
  b.button.button = SDL_BUTTON_LEFT;
  Push(b);
  b.type = SDL_MOUSEBUTTONUP;
  Push(b);

  platform_event got;
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_KEY);
  EXPECT_EQ(got.ScanCode, 1);
  EXPECT_EQ(got.Down, 1);
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_KEY) << "the repeat is skipped";
  EXPECT_EQ(got.ScanCode, 0xCB);
  EXPECT_EQ(got.Down, 0);
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_BUTTON);
  EXPECT_EQ(got.Button, 1) << "right is button 1";
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_WHEEL);
  EXPECT_EQ(got.Wheel, -240);
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_MOTION);
  for (bool down : {true, false}) {
    ASSERT_TRUE(PollEvent(&got));
    EXPECT_EQ(got.Type, EVENT_BUTTON);
    EXPECT_EQ(got.Button, 0);
    EXPECT_EQ(got.Down, down ? 1 : 0);
  }
  Drain();

  key_edge edges[32];
  int32_t n = 0;
  // Polling hands events to the caller and feeds the source as well, so the same two key edges can
  // be read again here.
  ASSERT_EQ(src.ReadKeys(edges, 32, &n), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(edges[0].ScanCode, 1);
  EXPECT_EQ(edges[1].ScanCode, 0xCB);
  mouse_reading r;
  ASSERT_EQ(src.ReadMouse(&r), 0);
  EXPECT_EQ(r.DX, -6);
  EXPECT_EQ(r.DY, 9);
  EXPECT_EQ(r.DZ, -240);
  EXPECT_NE(r.Buttons[1], 0);
  EXPECT_EQ(r.Changes[1], 1);
  // The left button is already up again by this read; only the change count of 2 shows that it was
  // clicked.
  EXPECT_EQ(r.Buttons[0], 0);
  EXPECT_EQ(r.Changes[0], 2) << "the click is kept";
  int32_t x = 0, y = 0;
  src.CursorPosition(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
}

TEST_F(pump_fixture, FocusAndDeviceResetReachTheirOwners) {
  Drain();
  event_input_source src(nullptr);
  ASSERT_EQ(src.AcquireKeyboard(), 0);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  SDL_Event r{};
  r.type = SDL_RENDER_DEVICE_RESET;
  Push(r);
  platform_event got;
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_DEACTIVATE);
  // By the time the caller sees EVENT_DEACTIVATE, the source has already given up the keyboard.
  EXPECT_FALSE(src.KeyboardAcquired());
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_DEVICE_RESET);
  EXPECT_FALSE(PollEvent(&got));
}

TEST_F(pump_fixture, TypedTextComesAsUtf8AndOnlyWhileTextInputIsOn) {
  Drain();
  // Text input is a state shared with other tests, so it is remembered here and turned back on at
  // the end if it was on.
  const bool was_on = TextInputOn();
  StartTextInput();
  EXPECT_TRUE(TextInputOn());
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // C3 A9 are the two UTF-8 bytes of one accented letter. The slash is no hex digit, so it ends
  // the escape.
  std::strcpy(t.text.text, "a\xC3\xA9/");
  Push(t);
  SDL_Event empty{};
  empty.type = SDL_TEXTINPUT;  // nothing typed: no event
  Push(empty);
  platform_event got;
  ASSERT_TRUE(PollEvent(&got));
  EXPECT_EQ(got.Type, EVENT_TEXT);
  EXPECT_STREQ(got.Text, "a\xC3\xA9/");
  // The empty text event is consumed without being returned, and the queue is then at its end.
  EXPECT_FALSE(PollEvent(&got));
  StopTextInput();
  EXPECT_FALSE(TextInputOn());
  if (was_on) StartTextInput();
}

TEST_F(pump_fixture, DroppingInputKeepsTheWindowEvents) {
  Drain();
  event_input_source src(nullptr);
  ASSERT_EQ(src.AcquireKeyboard(), 0);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Push(k);
  // Window events are mixed in between the input events, so dropping must choose by type; emptying
  // the whole queue would lose the close and quit requests.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "x");
  Push(t);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  Push(b);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.xrel = 3;
  Push(m);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 1;
  Push(w);
  SDL_Event r{};
  // A reset of the render targets is reported as the same EVENT_DEVICE_RESET as a reset of the
  // whole device.
  r.type = SDL_RENDER_TARGETS_RESET;
  Push(r);
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);

  DropInputEvents();
  platform_event got;
  // The three survivors keep the order in which they were pushed.
  const uint8_t want[] = {EVENT_CLOSE, EVENT_DEVICE_RESET, EVENT_QUIT};
  for (uint8_t type : want) {
    ASSERT_TRUE(PollEvent(&got));
    EXPECT_EQ(got.Type, type);
  }
  EXPECT_FALSE(PollEvent(&got));
  key_edge edges[32];
  int32_t n = 0;
  // The read succeeds, so the keyboard is still acquired; the Escape press was discarded without
  // being fed to it.
  ASSERT_EQ(src.ReadKeys(edges, 32, &n), 0);
  EXPECT_EQ(n, 0) << "dropped events never reach the sinks";
}

TEST_F(pump_fixture, PostedWindowEventsComeBackAsThemselves) {
  Drain();
  const uint8_t posted[] = {EVENT_DEACTIVATE, EVENT_ACTIVATE, EVENT_CLOSE, EVENT_QUIT};
  for (uint8_t type : posted) EXPECT_TRUE(PostEvent(platform_event{type})) << int(type);
  // EVENT_DEVICE_RESET can come out of the pump but cannot be posted. The final poll below also
  // shows that refused events leave nothing in the queue.
  for (uint8_t type : {EVENT_NONE, EVENT_KEY, EVENT_BUTTON, EVENT_MOTION, EVENT_WHEEL, EVENT_TEXT, EVENT_DEVICE_RESET})
    EXPECT_FALSE(PostEvent(platform_event{type})) << "not a window event: " << int(type);
  platform_event got;
  for (uint8_t type : posted) {
    ASSERT_TRUE(PollEvent(&got));
    EXPECT_EQ(got.Type, type);
  }
  EXPECT_FALSE(PollEvent(&got));
}

}  // namespace
