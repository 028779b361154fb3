// Routing of input (hover, capture, focus), lookups, deferred removal and the
// per-frame walks of the widget system.
#include <gtest/gtest.h>

#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "widget_fakes.h"

using namespace widget_test;

namespace {

class WidgetSystem : public ::testing::Test {
 protected:
  // The log is one static vector shared by the whole test program, so messages left by an earlier
  // test would otherwise be counted in this one.
  void SetUp() override { Log().clear(); }

  // Dispatches one frame of input.
  void Frame(const input_frame& f) { Widgets.DispatchInput(f.View()); }
  // A left click at (x, y): the press frame, then the release frame.
  void Click(int32_t x, int32_t y) {
    // The deltas stay 0, so a click sends no WIDGET_MOUSEMOVE: a test that wants a move has to set
    // DX or DY itself.
    input_frame f;
    f.X = x;
    f.Y = y;
    f.Buttons[0] = PRESSED;
    Frame(f);
    f.Buttons[0] = RELEASED;
    Frame(f);
  }

  // Destroyed with the fixture after the test body. The WIDGET_DESTROY messages sent to widgets
  // still alive then land in the shared log, which the next SetUp clears.
  widget_system Widgets;
};

// Answers the hit test with 0 over its left half: a hole.
int32_t HoleProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  // p1 is the cursor's x relative to the widget. With the widget at x 50 and 100 wide, a click at
  // 60 gives 10, below 50, and falls through; a click at 120 gives 70 and is kept.
  if (message == WIDGET_HITTEST && p1 < w->Width / 2) return 0;
  return LoggingProc(w, message, p1, p2);
}

TEST_F(WidgetSystem, TopmostEnabledWidgetUnderTheCursorGetsThePress) {
  AddPlain(Widgets, 1, 0, 0, 0, 100, 100);
  AddPlain(Widgets, 2, 0, 50, 50, 100, 100);
  // Widget 3 covers the click point and was added last, but it lacks WIDGET_ENABLED, so the search
  // has to pass over it and stop at widget 2.
  AddPlain(Widgets, 3, 0, 0, 0, 200, 200, LoggingProc, WIDGET_VISIBLE);  // a label on top
  Click(60, 70);
  const auto downs = Messages(WIDGET_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].Id, 2u);
  // Button messages carry coordinates relative to the receiver: (60, 70) less the widget's origin
  // (50, 50) is (10, 20).
  EXPECT_EQ(downs[0].P1, 10);
  EXPECT_EQ(downs[0].P2, 20);
  EXPECT_EQ(Messages(WIDGET_LBUTTONUP).at(0).Id, 2u);
}

TEST_F(WidgetSystem, AHoleInTheTopWidgetLetsThePressThroughToTheOneBelow) {
  AddPlain(Widgets, 1, 0, 0, 0, 100, 100);
  AddPlain(Widgets, 2, 0, 50, 50, 100, 100, HoleProc);
  Click(60, 60);  // left half of widget 2
  ASSERT_EQ(Messages(WIDGET_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Messages(WIDGET_LBUTTONDOWN)[0].Id, 1u);
  EXPECT_EQ(Messages(WIDGET_LBUTTONDOWN)[0].P1, 60);
  Log().clear();
  Click(120, 60);  // right half
  EXPECT_EQ(Messages(WIDGET_LBUTTONDOWN).at(0).Id, 2u);
}

// Takes the capture on a press and gives it back on the release.
int32_t CapturingProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  // The capture changes before the message is logged and handed to WidgetProc. The release still
  // arrives here although the cursor has left the widget, because the capture is given back only
  // in answer to it.
  if (message == WIDGET_LBUTTONDOWN) w->CaptureMouse();
  if (message == WIDGET_LBUTTONUP) w->ReleaseMouse();
  return LoggingProc(w, message, p1, p2);
}

TEST_F(WidgetSystem, CaptureSendsMovesAndTheReleaseOutsideWithRelativeCoordinates) {
  AddPlain(Widgets, 1, 0, 0, 0, 800, 600);
  AddPlain(Widgets, 2, 0, 100, 100, 50, 50, CapturingProc);
  input_frame f;
  f.X = 110, f.Y = 120, f.Buttons[0] = PRESSED;
  Frame(f);
  EXPECT_EQ(Widgets.Capture, 2u);
  // The cursor is now over widget 1 alone. Relative to widget 2 at (100, 100) the point (20, 300)
  // becomes (-80, 200), so a capturing proc must cope with negative coordinates and ones beyond
  // its size.
  f.Buttons[0] = HELD, f.X = 20, f.Y = 300, f.DX = -90, f.DY = 180;
  Frame(f);
  // Zero deltas keep the release frame from adding a second move, which the count of one below
  // relies on.
  f.Buttons[0] = RELEASED, f.DX = f.DY = 0;
  Frame(f);
  const auto moves = Messages(WIDGET_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].Id, 2u);
  EXPECT_EQ(moves[0].P1, -80);
  EXPECT_EQ(moves[0].P2, 200);
  ASSERT_EQ(Messages(WIDGET_LBUTTONUP).size(), 1u);
  EXPECT_EQ(Messages(WIDGET_LBUTTONUP)[0].Id, 2u);
  EXPECT_EQ(Widgets.Capture, 0u);
  // Hover still follows the cursor while the capture is held.
  EXPECT_EQ(Widgets.Hover, 1u);
}

TEST_F(WidgetSystem, CaptureIsRefusedWhileHeldEvenByTheSameWidget) {
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10);
  AddPlain(Widgets, 2, 0, 0, 0, 10, 10);
  widget* a = Widgets.Find(1);
  widget* b = Widgets.Find(2);
  EXPECT_EQ(a->CaptureMouse(), 0);
  // 0 means done and 255 refused. Captures do not nest: a second request fails even for the
  // holder, so one release is enough to free the mouse.
  EXPECT_EQ(a->CaptureMouse(), 255);
  EXPECT_EQ(b->CaptureMouse(), 255);
  // Only the holder can release. The refused call leaves widget 1's capture as it was, and
  // KillFocus below likewise refuses a widget that does not have the focus.
  EXPECT_EQ(b->ReleaseMouse(), 255);
  EXPECT_EQ(Widgets.Capture, 1u);
  EXPECT_EQ(a->ReleaseMouse(), 0);
  EXPECT_EQ(b->KillFocus(), 255);
}

TEST_F(WidgetSystem, AMereMoveGivesTheFocusAndKeysFollowIt) {
  AddPlain(Widgets, 1, 0, 0, 0, 100, 100);
  AddPlain(Widgets, 2, 0, 200, 0, 100, 100);
  input_frame f;
  // No button is down; the nonzero DX alone produces the mouse message that hands widget 2 the
  // focus.
  f.X = 250, f.Y = 50, f.DX = 5;
  Frame(f);
  EXPECT_EQ(Widgets.Focus, 2u);
  // A key pressed in one frame, held in the next, released in the third.
  input_frame k;
  // This frame's cursor stays at (0, 0), over widget 1, yet the keys must reach widget 2: they
  // follow the focus and not the cursor.
  k.Keys[0x1E] = PRESSED;
  Frame(k);
  // HELD is dispatched twice and must add nothing. Only the PRESSED and RELEASED states become
  // messages, so there is no key repeat.
  k.Keys[0x1E] = HELD;
  Frame(k);
  Frame(k);
  k.Keys[0x1E] = RELEASED;
  Frame(k);
  const auto downs = Messages(WIDGET_KEYDOWN);
  const auto ups = Messages(WIDGET_KEYUP);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].Id, 2u);
  EXPECT_EQ(downs[0].P1, 0x1E);
  EXPECT_EQ(ups[0].Id, 2u);
  // The focus is kept when the mouse moves on to another widget.
  f.X = 50, f.DX = -200;
  Frame(f);
  EXPECT_EQ(Widgets.Focus, 2u);
}

TEST_F(WidgetSystem, TheRunningProgramsInputIsDispatched) {
  game_system system;
  game_system* const old = g_game_system;
  // The DispatchInput without arguments takes its input from the object behind this global, so the
  // local system has to be installed first.
  g_game_system = &system;
  AddPlain(system.Widgets, 3, 0, 100, 100, 50, 50);
  // Drops the WIDGET_CREATE sent by the add, because the whole log is compared below.
  Log().clear();
  system.Input.CursorX = 120;
  system.Input.CursorY = 130;
  system.Input.DeltaY = 4;
  system.Input.Buttons[1] = KEY_PRESSED;
  system.Input.Keys[0x39] = KEY_RELEASED;
  system.Widgets.DispatchInput();
  // Restored before the checks, since the .at(0) calls can throw and would leave the global
  // pointing at a destroyed local.
  g_game_system = old;
  std::vector<uint32_t> order;
  for (const logged_message& m : Log()) order.push_back(m.Message);
  EXPECT_EQ(order, (std::vector<uint32_t>{WIDGET_MOUSEENTER, WIDGET_MOUSEMOVE, WIDGET_RBUTTONDOWN, WIDGET_KEYUP}));
  EXPECT_EQ(Messages(WIDGET_RBUTTONDOWN).at(0).P2, 30);
  EXPECT_EQ(Messages(WIDGET_KEYUP).at(0).P1, 0x39);
}

TEST_F(WidgetSystem, KeysGoNowhereWithoutAFocus) {
  AddPlain(Widgets, 1, 0, 0, 0, 100, 100);
  // The cursor rests at (0, 0) over widget 1, but without a move or a button nothing gives that
  // widget the focus, and the key is dropped.
  input_frame k;
  k.Keys[1] = PRESSED;
  Frame(k);
  EXPECT_TRUE(Messages(WIDGET_KEYDOWN).empty());
}

TEST_F(WidgetSystem, RemovingTheFocusClearsItAndTheNextMouseMessageGivesItAway) {
  AddPlain(Widgets, 1, 0, 0, 0, 100, 100);
  AddPlain(Widgets, 2, 0, 200, 0, 100, 100);
  Widgets.SetFocus(2);
  Widgets.Find(2)->CaptureMouse();
  // Focus and capture are cleared inside Remove itself, without waiting for the Update that
  // destroys the widget.
  Widgets.Remove(Widgets.Find(2));
  EXPECT_EQ(Widgets.Focus, 0u);
  EXPECT_EQ(Widgets.Capture, 0u);
  input_frame f;
  f.X = 10, f.Y = 10, f.DY = 1;
  Frame(f);
  EXPECT_EQ(Widgets.Focus, 1u);
}

TEST_F(WidgetSystem, HoverEntersAndLeavesAndARebuiltWidgetWithTheHoverIdGetsNoEnter) {
  AddPlain(Widgets, 7, 0, 0, 0, 100, 100);
  input_frame f;
  f.X = 10, f.Y = 10, f.DX = 1;
  Frame(f);
  ASSERT_EQ(Messages(WIDGET_MOUSEENTER).size(), 1u);
  EXPECT_EQ(Widgets.Hover, 7u);

  // Tear the screen down and build it again with the same id.
  Widgets.Remove(Widgets.Find(7));
  // Hover is not cleared by the removal and keeps the id 7. The rebuilt widget therefore counts as
  // already hovered and gets no enter message.
  Widgets.Update();
  AddPlain(Widgets, 7, 0, 0, 0, 100, 100);
  // Without this the enter message of the first widget 7 would still be in the log and fail the
  // check.
  Log().clear();
  Frame(f);
  EXPECT_TRUE(Messages(WIDGET_MOUSEENTER).empty());
  EXPECT_TRUE(Messages(WIDGET_MOUSELEAVE).empty());

  // x 500 lies past the widget's width of 100, so nothing is under the cursor: the rebuilt widget
  // gets the leave and Hover drops to 0.
  f.X = 500, f.DX = 490;
  Frame(f);
  ASSERT_EQ(Messages(WIDGET_MOUSELEAVE).size(), 1u);
  EXPECT_EQ(Widgets.Hover, 0u);
}

TEST_F(WidgetSystem, MoveComesBeforeButtonsAndWheelInOneFrame) {
  AddPlain(Widgets, 1, 0, 0, 0, 100, 100);
  Log().clear();
  input_frame f;
  f.X = 10, f.Y = 10, f.DX = 3, f.Z = 240, f.DZ = 120;
  f.Buttons[0] = PRESSED, f.Buttons[1] = PRESSED, f.Buttons[2] = RELEASED;
  Frame(f);
  std::vector<uint32_t> order;
  // The first frame over a widget also sends an enter message; it is left out because only the
  // order of the others matters here.
  for (const logged_message& m : Log())
    if (m.Message != WIDGET_MOUSEENTER) order.push_back(m.Message);
  const std::vector<uint32_t> expected = {WIDGET_MOUSEMOVE, WIDGET_LBUTTONDOWN, WIDGET_RBUTTONDOWN, WIDGET_MBUTTONUP,
                                          WIDGET_WHEEL};
  EXPECT_EQ(order, expected);
  const auto wheel = Messages(WIDGET_WHEEL);
  // P1 is the wheel's absolute position and P2 its change in this frame.
  EXPECT_EQ(wheel.at(0).P1, 240);
  EXPECT_EQ(wheel.at(0).P2, 120);
}

TEST_F(WidgetSystem, UnknownIdsGiveMinusOne) {
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10);
  EXPECT_EQ(Widgets.Send(99, WIDGET_UPDATE, 0, 0), -1);
  EXPECT_EQ(Widgets.Enable(99, 0), -1);
  EXPECT_EQ(Widgets.Find(99), nullptr);
  // 0 names no widget, not even one whose id is 0.
  AddPlain(Widgets, 0, 0, 0, 0, 10, 10);
  EXPECT_EQ(Widgets.Send(0, WIDGET_UPDATE, 0, 0), -1);
  EXPECT_EQ(Widgets.Find(0), nullptr);
  // A notification whose parent is not alive is dropped.
  EXPECT_EQ(Widgets.Send(1, WIDGET_NOTIFY, 0x401, 1), -1);
}

TEST_F(WidgetSystem, ARootWithIdZeroNeitherLoopsNorRemovesOtherRoots) {
  AddPlain(Widgets, 0, 0, 0, 0, 100, 100);  // notifies "parent 0", which is nobody
  AddPlain(Widgets, 5, 0, 0, 0, 10, 10);
  Click(50, 50);
  EXPECT_EQ(Messages(WIDGET_LBUTTONDOWN).size(), 1u);
  // Find never returns a widget whose id is 0, so the hit test is the way to get hold of this one.
  widget* root0 = Widgets.HitTest(50, 50);
  ASSERT_NE(root0, nullptr);
  EXPECT_EQ(root0->Id, 0u);
  // Widget 5 has ParentId 0, the same number as this root's id. Collecting children by comparing
  // the two alone would remove it as well.
  Widgets.Remove(root0);
  Widgets.Update();
  EXPECT_EQ(Widgets.Count(), 1u);
  EXPECT_NE(Widgets.Find(5), nullptr);
}

TEST_F(WidgetSystem, RemovalIsDeferredToTheNextUpdateAndTakesTheWholeTree) {
  AddPlain(Widgets, 0x100, 0, 0, 0, 800, 600);
  AddPlain(Widgets, 0x101, 0x100, 0, 0, 10, 10);
  AddPlain(Widgets, 0x102, 0x101, 0, 0, 10, 10);
  AddPlain(Widgets, 0x200, 0, 0, 0, 10, 10);  // another screen
  Widgets.Remove(Widgets.Find(0x100));
  // Remove only marks the tree. The widgets still count until Update, but Find already hides them,
  // the grandchild 0x102 included.
  EXPECT_EQ(Widgets.Count(), 4u);
  EXPECT_EQ(Widgets.Find(0x101), nullptr);
  EXPECT_EQ(Widgets.Find(0x102), nullptr);
  EXPECT_TRUE(Messages(WIDGET_DESTROY).empty());

  Log().clear();
  Widgets.Update();
  EXPECT_EQ(Widgets.Count(), 1u);
  std::vector<uint32_t> destroyed;
  for (const logged_message& m : Messages(WIDGET_DESTROY)) destroyed.push_back(m.Id);
  // Parents are destroyed before their children, so a child's destroy handler cannot count on
  // finding its parent.
  EXPECT_EQ(destroyed, (std::vector<uint32_t>{0x100, 0x101, 0x102}));
  // The destroys come before the update walk, which reaches only the survivor.
  ASSERT_EQ(Log().back().Message, WIDGET_UPDATE);
  EXPECT_EQ(Messages(WIDGET_UPDATE).size(), 1u);
  EXPECT_EQ(Messages(WIDGET_UPDATE)[0].Id, 0x200u);
}

// Removes its own screen while drawing.
int32_t RemovingProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  Record(w, message, p1, p2);
  // Widget 1 is this widget's parent, so w is marked as well. It is used again on the next line,
  // which is valid only because the destruction waits for Update.
  if (message == WIDGET_DRAW) w->Owner->Remove(w->Owner->Find(1));
  return WidgetProc(w, message, p1, p2);
}

TEST_F(WidgetSystem, AWidgetRemovedDuringDrawDiesAtTheNextUpdate) {
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10);
  AddPlain(Widgets, 2, 1, 0, 0, 10, 10, RemovingProc);
  AddPlain(Widgets, 3, 1, 0, 0, 10, 10);
  recording_target target;
  Widgets.Draw(&target);
  // Widget 3 came after the removal in the walk: it is no longer visible.
  std::vector<uint32_t> drawn;
  for (const logged_message& m : Messages(WIDGET_DRAW)) drawn.push_back(m.Id);
  EXPECT_EQ(drawn, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Widgets.Count(), 3u);
  EXPECT_TRUE(Messages(WIDGET_DESTROY).empty());
  Widgets.Update();
  EXPECT_EQ(Messages(WIDGET_DESTROY).size(), 3u);
  EXPECT_EQ(Widgets.Count(), 0u);
}

TEST_F(WidgetSystem, LoopingParentChainsAreRemovedWithoutRecursingForEver) {
  // Widgets 1 and 2 name each other as parent. Removing 1 reaches 2, whose child is 1 again, so
  // the descent has to stop at widgets already marked.
  AddPlain(Widgets, 1, 2, 0, 0, 10, 10);
  AddPlain(Widgets, 2, 1, 0, 0, 10, 10);
  AddPlain(Widgets, 3, 3, 0, 0, 10, 10);  // its own parent
  Widgets.Remove(Widgets.Find(1));
  Widgets.Remove(Widgets.Find(3));
  Widgets.Update();
  EXPECT_EQ(Widgets.Count(), 0u);
}

TEST_F(WidgetSystem, DeletedAndHiddenWidgetsAreSkippedByTheWalks) {
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10, LoggingProc, 0);               // hidden
  AddPlain(Widgets, 2, 0, 0, 0, 10, 10, LoggingProc, WIDGET_VISIBLE);  // label
  AddPlain(Widgets, 3, 0, 0, 0, 10, 10);
  Widgets.Remove(Widgets.Find(3));
  Log().clear();
  recording_target target;
  Widgets.Animate();
  Widgets.Draw(&target);
  // Both walks need WIDGET_VISIBLE but not WIDGET_ENABLED, so the label alone is reached.
  for (const logged_message& m : Log()) EXPECT_EQ(m.Id, 2u);
  EXPECT_EQ(Messages(WIDGET_DRAW).at(0).P1, reinterpret_cast<intptr_t>(&target));
  Log().clear();
  Widgets.Update();
  std::vector<uint32_t> updated;
  for (const logged_message& m : Messages(WIDGET_UPDATE)) updated.push_back(m.Id);
  // Hidden widgets are still updated; visibility matters only to the animate and draw walks.
  EXPECT_EQ(updated, (std::vector<uint32_t>{1, 2}));
}

// Adds widget 9 the first time it is updated.
int32_t AddingProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  Record(w, message, p1, p2);
  // Grows the widget list while Update is walking it. w is used afterwards, so an add must leave
  // existing widgets at their addresses. The Find keeps later updates from adding a second widget
  // 9.
  if (message == WIDGET_UPDATE && !w->Owner->Find(9)) AddPlain(*w->Owner, 9, 0, 0, 0, 1, 1);
  return WidgetProc(w, message, p1, p2);
}

TEST_F(WidgetSystem, AWidgetAddedDuringAWalkGetsTheSameMessageLaterInIt) {
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10, AddingProc);
  AddPlain(Widgets, 2, 0, 0, 0, 10, 10);
  Widgets.Update();
  std::vector<uint32_t> updated;
  for (const logged_message& m : Messages(WIDGET_UPDATE)) updated.push_back(m.Id);
  EXPECT_EQ(updated, (std::vector<uint32_t>{1, 2, 9}));
}

TEST_F(WidgetSystem, AddSendsCreateToTheOwnedCloneWithItsValues) {
  widget t;
  Place(t, 4, 0, 1, 2, 3, 4);
  t.UserData = 77;
  Widgets.Add(t, 11, -12);
  widget* w = Widgets.Find(4);
  ASSERT_NE(w, nullptr);
  // Add works on a copy: the template keeps its null Owner and can be reused or go out of scope.
  EXPECT_NE(w, &t);
  EXPECT_EQ(w->Owner, &Widgets);
  EXPECT_EQ(t.Owner, nullptr);
  EXPECT_EQ(w->UserData, 77u);
  EXPECT_EQ(w->Width, 3);
  const auto creates = Messages(WIDGET_CREATE);
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].P1, 11);
  EXPECT_EQ(creates[0].P2, -12);
}

TEST_F(WidgetSystem, EnableSendsItsMessageOnlyOnAChangeAndBeforeTheBitChanges) {
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it.
  static uint32_t flags_seen = 0;
  struct spy {
    static int32_t Proc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
      if (message == WIDGET_ENABLE) flags_seen = w->Flags;
      return LoggingProc(w, message, p1, p2);
    }
  };
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10, spy::Proc);
  // AddPlain sets WIDGET_ENABLED by default, so this call changes nothing and sends no message.
  EXPECT_EQ(Widgets.Enable(1, 1), 1);
  EXPECT_TRUE(Messages(WIDGET_ENABLE).empty());
  EXPECT_EQ(Widgets.Enable(1, 0), 0);
  ASSERT_EQ(Messages(WIDGET_ENABLE).size(), 1u);
  EXPECT_EQ(Messages(WIDGET_ENABLE)[0].P1, 0);
  EXPECT_TRUE(flags_seen & WIDGET_ENABLED);
  EXPECT_FALSE(Widgets.Find(1)->Flags & WIDGET_ENABLED);
}

TEST_F(WidgetSystem, ChildrenAreTheLiveDirectOnes) {
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10);
  AddPlain(Widgets, 2, 1, 0, 0, 10, 10);
  AddPlain(Widgets, 3, 2, 0, 0, 10, 10);
  AddPlain(Widgets, 4, 1, 0, 0, 10, 10);
  AddPlain(Widgets, 5, 1, 0, 0, 10, 10);
  Widgets.Remove(Widgets.Find(5));
  dword_vector ids;
  ids.PushBack(7);
  ids.PushBack(8);
  ids.PushBack(9);
  // The found ids are appended and the result is the vector's new size: 3 already there plus
  // widgets 2 and 4 makes 5. Widget 3 is a grandchild and widget 5 is marked as removed, so
  // neither is listed.
  EXPECT_EQ(Widgets.GetChildren(1, ids), 5u);
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.end()), (std::vector<uint32_t>{7, 8, 9, 2, 4}));
  dword_vector none;
  // Widget 1 has ParentId 0, yet asking for the children of 0 yields nothing: roots cannot be
  // listed this way.
  EXPECT_EQ(Widgets.GetChildren(0, none), 0u);
}

TEST_F(WidgetSystem, RemoveAllKeepsTheIdsAndTheDestructorDestroysWhatIsLeft) {
  AddPlain(Widgets, 1, 0, 0, 0, 10, 10);
  Widgets.SetFocus(1);
  Widgets.SetCapture(1);
  Widgets.RemoveAll();
  EXPECT_EQ(Widgets.Count(), 0u);
  // Unlike Remove, RemoveAll empties the list at once and leaves Focus and Capture naming a widget
  // that is gone.
  EXPECT_EQ(Widgets.Focus, 1u);
  EXPECT_EQ(Widgets.Capture, 1u);
  // A capture id without a live widget drops the mouse messages.
  AddPlain(Widgets, 2, 0, 0, 0, 10, 10);
  Log().clear();
  Click(5, 5);
  EXPECT_TRUE(Messages(WIDGET_LBUTTONDOWN).empty());
  {
    widget_system local;
    AddPlain(local, 8, 0, 0, 0, 1, 1);
    AddPlain(local, 9, 0, 0, 0, 1, 1);
    // Cleared as the last step of the block, so that what follows in the log comes from the
    // destructor of local.
    Log().clear();
  }
  std::vector<uint32_t> destroyed;
  for (const logged_message& m : Messages(WIDGET_DESTROY)) destroyed.push_back(m.Id);
  EXPECT_EQ(destroyed, (std::vector<uint32_t>{8, 9}));
}

}  // namespace
