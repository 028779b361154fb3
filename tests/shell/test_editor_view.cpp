/*
 * Exercises the editor screen with mouse, wheel and key messages: palette pages, selecting,
 * moving, turning, sizing, linking, placing, deleting, and taking bodies away and giving them
 * back. The usual path is to spawn an object at (6.4, 5.12), move the mouse to pixel (400, 300) so
 * that the view selects it, press one of its buttons or drag it, and read the result from the
 * object or its ODE body. Moving and placing hold the mouse capture, and going back to select mode
 * gives it up. Cases that share the spot take their object away before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "world/brick.h"
#include "world/craft.h"
#include "world/object_handles.h"
#include "world/object_types.h"

using namespace editor_test;

namespace {

class Editor : public editor_fixture {
 protected:
  void SetUp() override {
    editor_fixture::SetUp();
    Open();
  }
  // The turn of `o` about z in degrees (the rotation's first row is [cos, sin]).
  static double Degrees(const game_object* o) {
    // atan2 takes the sine first and gives an angle from -180 to 180, so a turn past half a circle
    // reads as a negative one.
    const dReal* r = o->GetRotation();
    return std::atan2(r[1], r[0]) * 180.0 / M_PI;
  }
  // Finds the object buttons now on screen by trying each id from EDITOR_DELETE to EDITOR_LINK.
  // The result is in order of id, not of place on the screen, so an expected list has to be in
  // that order too.
  std::vector<uint32_t> ObjectButtons() const {
    std::vector<uint32_t> ids;
    for (uint32_t id = EDITOR_DELETE; id <= EDITOR_LINK; ++id)
      if (Has(id)) ids.push_back(id);
    return ids;
  }
  // The hinges and ball joints on `o`'s body.
  static int Joints(const game_object* o) { return o->Body ? dBodyGetNumJoints(o->Body) : 0; }
};

}  // namespace

TEST_F(Editor, ScreenWidgetsAndTheFirstPalettePage) {
  EXPECT_EQ(System.Video.CursorVisible, 1);
  EXPECT_EQ(Shell.Game->State, GAME_STOPPED);
  EXPECT_EQ(System.Widgets.Focus, SCREEN_EDITOR);
  std::vector<uint32_t> ids;
  for (widget* w = System.Widgets.List.Begin(); w != System.Widgets.List.End(); w = System.Widgets.List.Next(w))
    ids.push_back(w->Id);
  // The next comparison builds a range of the first four ids, so the list has to be at least that
  // long. Only those four have a fixed order here; the palette's buttons are looked up by id
  // instead.
  ASSERT_GE(ids.size(), 4u);
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4),
            (std::vector<uint32_t>{EDITOR_VIEW, SCREEN_EDITOR, EDITOR_PALETTE, EDITOR_COORDINATES}));
  const auto* view = static_cast<world_view_widget*>(W(EDITOR_VIEW));
  EXPECT_EQ(view->Parallax, 0);
  EXPECT_EQ(view->World, Shell.Game->World);
  const auto* palette = static_cast<frame_widget*>(W(EDITOR_PALETTE));
  EXPECT_EQ(palette->X, 10);
  EXPECT_EQ(palette->Width, 500);
  EXPECT_EQ(palette->Height, 52);
  EXPECT_EQ(palette->FillColour, 0xFF004182u);
  EXPECT_EQ(palette->BorderColour, 0xFFFFFFFFu);
  EXPECT_EQ(palette->BorderWidth, 2);
  EXPECT_EQ(Text(EDITOR_COORDINATES), u" ");
  EXPECT_EQ(W(EDITOR_COORDINATES)->X, 600);
  EXPECT_EQ(W(EDITOR_COORDINATES)->Flags, static_cast<uint32_t>(WIDGET_VISIBLE));

  const uint32_t page0[] = {0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109};
  // Buttons are 48 wide and 50 apart. The ninth starts at 30 + 50 * 8 = 430 and ends at 478,
  // before the next-page arrow at 492.
  for (uint32_t i = 0; i < 9; ++i) {
    const widget* b = W(EDITOR_FIRST_KIND_BUTTON + i);
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(b->UserData, page0[i]);
    EXPECT_EQ(b->X, 30 + 50 * static_cast<int32_t>(i));
    EXPECT_EQ(b->Y, 12);
    EXPECT_EQ(b->Width, 48);
    EXPECT_EQ(b->ParentId, EDITOR_PALETTE);
  }
  EXPECT_FALSE(Has(EDITOR_FIRST_KIND_BUTTON + 9));
  // Page 0 is the first one, so there is nothing to go back to and the arrow is not made.
  EXPECT_FALSE(Has(EDITOR_PREVIOUS_PAGE));
  ASSERT_TRUE(Has(EDITOR_NEXT_PAGE));
  EXPECT_EQ(W(EDITOR_NEXT_PAGE)->X, 492);
}

TEST_F(Editor, PalettePagesTheirArrowsAndTheIconOfEachKind) {
  // A made-up address that is only compared, not followed. It has to be taken out of the image
  // table again before anything uses that entry as a texture.
  texture* const icon = reinterpret_cast<texture*>(0x40);
  // Image numbers start at 1 and the table at 0, hence the minus one.
  Shell.Images[World().Templates.Find(0x141)->Image - 1] = icon;
  struct page_case {
    uint32_t Page, Buttons;
    bool Previous, Next;
  } const pages[] = {{1, 3, true, true}, {2, 9, true, true}, {3, 7, true, true}, {4, 10, true, true},
                     {5, 8, true, true}, {6, 6, true, true}, {7, 8, true, true}, {8, 3, true, false}};
  for (const page_case& c : pages) {
    // The editor opens on page 0 and each round turns one page on, so the rows of the table have
    // to stay in page order.
    System.Widgets.Send(SCREEN_EDITOR, WIDGET_NOTIFY, WIDGET_LBUTTONDOWN, EDITOR_NEXT_PAGE);
    SCOPED_TRACE(c.Page);
    EXPECT_EQ(View().Page, c.Page);
    uint32_t n = 0;
    while (Has(EDITOR_FIRST_KIND_BUTTON + n)) ++n;
    EXPECT_EQ(n, c.Buttons);
    EXPECT_EQ(Has(EDITOR_PREVIOUS_PAGE), c.Previous);
    EXPECT_EQ(Has(EDITOR_NEXT_PAGE), c.Next);
    if (c.Page == 4) {
      EXPECT_EQ(static_cast<image_widget*>(W(EDITOR_FIRST_KIND_BUTTON))->Texture, icon);
      // The tenth button spans 480 to 528 while the palette ends at 10 + 500 = 510. With the arrow
      // at 492, the click at x 495 falls on both.
      EXPECT_EQ(W(EDITOR_FIRST_KIND_BUTTON + 9)->X, 480);  // reaches past the palette's edge
      // The next arrow lies over the tenth button and takes the click.
      Mouse(WIDGET_LBUTTONDOWN, 495, 30);
      EXPECT_EQ(View().Page, 5u);
      EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
      // Goes back to page 4, so that the click at the top of the next round reaches page 5 as its
      // row says.
      System.Widgets.Send(SCREEN_EDITOR, WIDGET_NOTIFY, WIDGET_LBUTTONDOWN, EDITOR_PREVIOUS_PAGE);
    }
  }
  Shell.Images[World().Templates.Find(0x141)->Image - 1] = nullptr;

  // Dragging the palette takes its buttons along; the next page is laid out where it now stands.
  Mouse(WIDGET_LBUTTONDOWN, 300, 11);
  // The drag is 40 to the right and 100 down: the palette goes from 10 to 50, its first button
  // from (30, 12) to (70, 112), and the arrow from 492 to 532.
  Mouse(WIDGET_MOUSEMOVE, 340, 111, 40, 100);
  Mouse(WIDGET_LBUTTONUP, 340, 111);
  EXPECT_EQ(W(EDITOR_PALETTE)->X, 50);
  EXPECT_EQ(W(EDITOR_FIRST_KIND_BUTTON)->X, 70);
  System.Widgets.Send(SCREEN_EDITOR, WIDGET_NOTIFY, WIDGET_LBUTTONDOWN, EDITOR_PREVIOUS_PAGE);
  EXPECT_EQ(View().Page, 7u);
  EXPECT_EQ(W(EDITOR_FIRST_KIND_BUTTON)->X, 70);
  EXPECT_EQ(W(EDITOR_FIRST_KIND_BUTTON)->Y, 112);
  EXPECT_EQ(W(EDITOR_NEXT_PAGE)->X, 532);
}

TEST_F(Editor, SelectionFollowsTheMouseWithTheButtonsOfItsKind) {
  struct button_case {
    const char* Name;
    uint32_t Kind;
    bool MadeStatic;
    std::vector<uint32_t> Buttons;  // from right to left
  };
  const button_case cases[] = {
      {"plain brick", 0x101, false, {EDITOR_DELETE}},
      {"brick with a body", 0x111, false, {EDITOR_DELETE, EDITOR_LINK, EDITOR_MAKE_STATIC}},
      {"storage box without a body", 0x142, false, {EDITOR_DELETE, EDITOR_PROPERTIES}},
      {"towed storage box", 0x143, false, {EDITOR_DELETE, EDITOR_LINK, EDITOR_PROPERTIES, EDITOR_MAKE_STATIC}},
      {"backdrop picture", 0x711, false, {EDITOR_DELETE, EDITOR_PROPERTIES}},
      {"scout", 0x801, false, {EDITOR_DELETE, EDITOR_LINK, EDITOR_MAKE_STATIC}},
      {"static brick", 0x111, true, {EDITOR_DELETE, EDITOR_BODY_AGAIN}},
  };
  for (const button_case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A pixel is 0.0128 units, with x counted from 1.28 and y down from 8.96. Pixel (400, 300) is
    // therefore (1.28 + 5.12, 8.96 - 3.84) = (6.4, 5.12), where the object is put.
    game_object* o = Spawn(c.Kind, 6.4f, 5.12f);
    ASSERT_NE(o, nullptr);
    if (c.MadeStatic) {
      // The geom is taken off the body before the body goes, which leaves it standing alone as a
      // static object. This comes before the mouse move, because the selection picks its buttons
      // by what the object has then.
      dGeomSetBody(o->Geom, nullptr);
      o->DestroyBody();
    }
    MoveTo(400, 300);
    ASSERT_EQ(View().SelectedObject(), o);
    EXPECT_EQ(Text(EDITOR_COORDINATES), u"X:6.40 Y:5.12 Z:3.84");
    std::vector<uint32_t> order;
    for (size_t i = 0; i < c.Buttons.size(); ++i) {
      const widget* b = W(c.Buttons[i]);
      ASSERT_NE(b, nullptr) << std::hex << c.Buttons[i];
      // Buttons are 16 wide with a gap of 2 and run leftwards from the first: 408, 390, 372, 354.
      EXPECT_EQ(b->X, 408 - 18 * static_cast<int32_t>(i));
      EXPECT_EQ(b->Y, 304);
      EXPECT_EQ(b->Width, 16);
      EXPECT_EQ(b->ParentId, SCREEN_EDITOR);
    }
    // The table lists buttons by place, ObjectButtons by id, so a sorted copy is compared. It also
    // shows that no further button is there.
    std::vector<uint32_t> want = c.Buttons;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ObjectButtons(), want);
    // Empty space drops the selection and its buttons.
    MoveTo(700, 500);
    EXPECT_EQ(View().Selected, 0u);
    EXPECT_TRUE(ObjectButtons().empty());
    EXPECT_EQ(Text(EDITOR_COORDINATES), u" ");
    // The next case uses the same spot and has to find only its own object there.
    World().RemoveObject(o);
  }
}

TEST_F(Editor, MovingSnapsToTheGridOrChangesOnlyTheDepth) {
  struct move_case {
    const char* Name;
    uint8_t Ctrl, Shift;
    // With Ctrl the depth changes by 0.2 a pixel and x and y stay: 10 pixels give 3.84 + 2 = 5.84.
    // The result is held between 0.5 and 9.74, so 40 pixels stop at 9.74 instead of 11.84, and -40
    // at 0.5 instead of -4.16.
    int32_t X, Y, DeltaY;
    // Snapping puts the object in the middle of a cell 0.1 wide: x 3.2768 lies between 3.2 and 3.3
    // and becomes 3.25, y 5.12 becomes 5.15. Shift leaves both as the mouse gives them.
    float WantX, WantY, WantZ;
  };
  // Pixel 156 is x 3.2768, pixel 300 is y 5.12.
  const move_case cases[] = {
      {"snapped", KEY_UP, KEY_UP, 156, 300, 0, 3.25f, 5.15f, 3.84f},
      {"left edge", KEY_UP, KEY_UP, 0, 599, 0, 1.25f, 1.25f, 3.84f},
      {"Shift held: free", KEY_UP, KEY_HELD, 156, 300, 0, 3.2768f, 5.12f, 3.84f},
      {"Shift just pressed: free", KEY_UP, KEY_PRESSED, 156, 300, 0, 3.2768f, 5.12f, 3.84f},
      {"Ctrl: 10 px down lifts by 2", KEY_HELD, KEY_UP, 156, 300, 10, 6.4f, 5.12f, 5.84f},
      {"Ctrl: up lowers", KEY_HELD, KEY_HELD, 156, 300, -5, 6.4f, 5.12f, 2.84f},
      {"Ctrl released this frame counts", KEY_RELEASED, KEY_UP, 156, 300, 10, 6.4f, 5.12f, 5.84f},
      {"Ctrl: never past the far side", KEY_HELD, KEY_UP, 156, 300, 40, 6.4f, 5.12f, 9.74f},
      {"Ctrl: never past the near side", KEY_HELD, KEY_UP, 156, 300, -40, 6.4f, 5.12f, 0.5f},
  };
  for (const move_case& c : cases) {
    SCOPED_TRACE(c.Name);
    game_object* o = Spawn(0x111, 6.4f, 5.12f);
    Grab(o);
    ASSERT_EQ(View().Mode, EDITOR_MODE_MOVE);
    EXPECT_EQ(System.Widgets.Capture, SCREEN_EDITOR);
    Hold(kKeyLeftCtrl, c.Ctrl);
    Hold(kKeyLeftShift, c.Shift);
    MoveTo(c.X, c.Y, 1, c.DeltaY);
    const dReal* p = o->GetPosition();
    EXPECT_NEAR(p[0], c.WantX, 1e-4);
    EXPECT_NEAR(p[1], c.WantY, 1e-4);
    EXPECT_NEAR(p[2], c.WantZ, 1e-4);
    // The grid files it where it now stands, and its buttons follow it.
    EXPECT_EQ(View().SelectedObject(), o);
    // The delete button stands 8 pixels right of the object's centre; one pixel is allowed for
    // rounding from world to screen.
    EXPECT_NEAR(W(EDITOR_DELETE)->X, PixelX(p[0]) + 8, 1);
    // Key states outlast a case, so they are reset before the next one starts.
    Hold(kKeyLeftCtrl, KEY_UP);
    Hold(kKeyLeftShift, KEY_UP);
    Mouse(WIDGET_LBUTTONUP, c.X, c.Y);
    EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
    EXPECT_EQ(System.Widgets.Capture, 0u);
    // Picking is tried only where the object was moved in x and y on the play plane, which leaves
    // out the depth cases and the one at the window's edge.
    if (c.X == 156 && c.WantZ == 3.84f) {
      EXPECT_EQ(PickInEditor(PixelX(p[0]), PixelY(p[1])), o);
    }
    World().RemoveObject(o);
  }
}

TEST_F(Editor, RotatingTurnsInFifteenDegreeStepsOrByDegreesWithShift) {
  struct rotate_case {
    const char* Name;
    uint8_t Shift;
    std::vector<std::pair<int32_t, int32_t>> Motions;  // (dx, dy) per mouse move
    double WantDegrees;
    // Each motion adds dx + dy, and whole multiples of 15 are turned and taken off. So 14 and then
    // 1 turn by 15 and leave 0, while -20 turns by -15 and leaves -5. With Shift, 7 - 3 = 4 units
    // turn by 4 degrees and nothing is kept.
    int32_t WantLeft;  // units left in the accumulator
  };
  const rotate_case cases[] = {
      {"14 units turn nothing", KEY_UP, {{14, 0}}, 0, 14},
      {"the 15th turns by 15", KEY_UP, {{14, 0}, {0, 1}}, 15, 0},
      {"45 at once", KEY_UP, {{30, 15}}, 45, 0},
      {"backwards keeps the remainder's sign", KEY_UP, {{-20, 0}}, -15, -5},
      {"Shift: a degree a unit", KEY_HELD, {{7, 0}, {0, -3}}, 4, 0},
  };
  for (const rotate_case& c : cases) {
    SCOPED_TRACE(c.Name);
    game_object* o = Spawn(0x111, 6.4f, 5.12f);
    Grab(o, WIDGET_RBUTTONDOWN);
    ASSERT_EQ(View().Mode, EDITOR_MODE_ROTATE);
    // Each grab starts from zero; a remainder from the case before would shift the point where the
    // next step falls.
    EXPECT_EQ(View().RotationAccumulator, 0);
    Hold(kKeyLeftShift, c.Shift);
    // The cursor stays on one pixel, so the turn comes from the reported motion and not from where
    // the mouse is.
    for (const auto& m : c.Motions) MoveTo(400, 300, m.first, m.second);
    EXPECT_NEAR(Degrees(o), c.WantDegrees, 1e-3);
    EXPECT_EQ(View().RotationAccumulator, c.WantLeft);
    EXPECT_NEAR(o->GetPosition()[0], 6.4, 1e-6);  // turning does not move it
    Hold(kKeyLeftShift, KEY_UP);
    Mouse(WIDGET_RBUTTONUP, 400, 300);
    EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
    World().RemoveObject(o);
  }
  // Craft take the turn as their new heading.
  game_object* scout = Spawn(0x801, 6.4f, 5.12f);
  Grab(scout, WIDGET_RBUTTONDOWN);
  MoveTo(400, 300, 90, 0);
  EXPECT_NEAR(static_cast<fighter*>(scout)->WantedHeading, scout->Heading(), 1e-4);
}

TEST_F(Editor, WheelSizesDecorationsOnly) {
  struct wheel_case {
    const char* Name;
    uint32_t Kind;
    uint8_t Shift;
    // A notch is 120 and changes the scale by 0.3, or by 0.1 with Shift, and parts of a notch
    // count in proportion: 60 with Shift adds 0.05. Five notches down would give 1 - 1.5 = -0.5,
    // which is held at 0.1.
    int32_t Change;
    float Start, Want;
  };
  const wheel_case cases[] = {
      {"a notch up", 0x711, KEY_UP, 120, 1.0f, 1.3f},        {"a notch with Shift", 0x711, KEY_HELD, 120, 1.0f, 1.1f},
      {"two notches down", 0x731, KEY_UP, -240, 1.0f, 0.4f}, {"never below 0.1", 0x711, KEY_UP, -600, 1.0f, 0.1f},
      {"half a notch", 0x704, KEY_HELD, 60, 1.0f, 1.05f},    {"a brick keeps its size", 0x101, KEY_UP, 120, 1.0f, 1.0f},
  };
  for (const wheel_case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Decorations are found by x and y at any depth.
    game_object* o = Spawn(c.Kind, 6.4f, 5.12f, c.Kind == 0x101 ? 3.84f : 6.0f);
    o->Scale = c.Start;
    Hold(kKeyLeftShift, c.Shift);
    Wheel(400, 300, c.Change);
    EXPECT_NEAR(o->Scale, c.Want, 1e-5);
    Hold(kKeyLeftShift, KEY_UP);
    World().RemoveObject(o);
  }
  // Only in select mode.
  game_object* fog = Spawn(0x711, 6.4f, 5.12f, 6.0f);
  // The mode is set directly, without a drag; the same wheel message then leaves the scale alone.
  View().SetMode(EDITOR_MODE_LINK);
  Wheel(400, 300, 120);
  EXPECT_EQ(fog->Scale, 1.0f);
}

TEST_F(Editor, LinkingHingesTwoBodiesOrNothing) {
  game_object* b = Spawn(0x111, 6.4f, 5.12f);
  game_object* body = Spawn(0x116, 8.0f, 5.12f);  // a pendulum: hung on a joint of its own
  game_object* plain = Spawn(0x101, 4.0f, 5.12f);
  ASSERT_TRUE(b && body && plain);
  // The pendulum already has a joint of its own, so its count is compared with this one and not
  // with zero.
  const int pendulum_joints = Joints(body);
  struct link_case {
    const char* Name;
    float X, Y;  // where the button comes up
    bool Linked;
  };
  const link_case cases[] = {
      {"empty space", 6.4f, 8.0f, false},
      {"an object without a body", 4.0f, 5.12f, false},
      {"the selected object itself", 6.4f, 5.12f, false},
      {"another body", 8.0f, 5.12f, true},
  };
  for (const link_case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A release ends link mode, so each case selects the brick again and presses the link button
    // anew.
    MoveTo(400, 300);
    ASSERT_EQ(View().SelectedObject(), b);
    Press(EDITOR_LINK);
    ASSERT_EQ(View().Mode, EDITOR_MODE_LINK);
    Mouse(WIDGET_MOUSEMOVE, PixelX(c.X), PixelY(c.Y), 5, 0);
    EXPECT_EQ(View().Mode, EDITOR_MODE_LINK);
    Mouse(WIDGET_LBUTTONUP, PixelX(c.X), PixelY(c.Y));
    EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
    // The case that links comes last. The ones before it have to leave the brick without a joint,
    // or this count would be off.
    EXPECT_EQ(Joints(b), c.Linked ? 1 : 0);
  }
  ASSERT_EQ(Joints(b), 1);
  EXPECT_EQ(Joints(body), pendulum_joints + 1);
  const dJointID j = dBodyGetJoint(b->Body, 0);
  ASSERT_EQ(dJointGetType(j), dJointTypeHinge);
  // The body under the release is the joint's first and the selected brick its second; the order
  // decides the sign of the hinge angle that the stops apply to.
  EXPECT_EQ(dJointGetBody(j, 0), body->Body);
  EXPECT_EQ(dJointGetBody(j, 1), b->Body);
  dVector3 anchor, axis;
  dJointGetHingeAnchor(j, anchor);
  dJointGetHingeAxis(j, axis);
  // The hinge sits halfway between the two objects: (6.4 + 8.0) / 2 = 7.2.
  EXPECT_NEAR(anchor[0], 7.2, 1e-5);
  EXPECT_NEAR(anchor[1], 5.12, 1e-5);
  EXPECT_NEAR(anchor[2], 3.84, 1e-5);
  EXPECT_NEAR(axis[2], 1.0, 1e-9);
  // ODE takes hinge stops in radians, so the linked pair can swing about 57 degrees either way.
  EXPECT_DOUBLE_EQ(dJointGetHingeParam(j, dParamLoStop), -1.0);
  EXPECT_DOUBLE_EQ(dJointGetHingeParam(j, dParamHiStop), 1.0);
  EXPECT_NEAR(dJointGetHingeParam(j, dParamBounce), 0.3, 1e-9);
  EXPECT_DOUBLE_EQ(dJointGetHingeParam(j, dParamStopCFM), 1000.0);
}

TEST_F(Editor, PlacingFollowsTheMouseUntilARightClick) {
  // The cursor is set besides the message's own position, as the new object is expected under it:
  // 1.28 + 54 * 0.0128 = 1.9712.
  System.Input.CursorX = 54;
  System.Input.CursorY = 36;
  Mouse(WIDGET_LBUTTONDOWN, 54, 36);  // the first kind of the page: 0x101
  ASSERT_EQ(View().Mode, EDITOR_MODE_PLACE);
  EXPECT_EQ(View().PlaceKind, 0x101u);
  EXPECT_EQ(System.Widgets.Capture, SCREEN_EDITOR);
  game_object* first = View().SelectedObject();
  ASSERT_NE(first, nullptr);
  // Made under the cursor, unsnapped, on the play plane, without buttons yet.
  EXPECT_NEAR(first->GetPosition()[0], 1.28 + 54 * 0.0128, 1e-4);
  EXPECT_NEAR(first->GetPosition()[2], 3.84, 1e-6);
  EXPECT_TRUE(ObjectButtons().empty());
  MoveTo(156, 300);
  EXPECT_NEAR(first->GetPosition()[0], 3.25, 1e-4);
  EXPECT_TRUE(Has(EDITOR_DELETE));
  // This click does two things: the first object stays at the snapped place, and another of the
  // same kind is made to follow the mouse. That is why two are counted below.
  Mouse(WIDGET_LBUTTONDOWN, 156, 300);  // leaves it there and takes the next one
  game_object* second = View().SelectedObject();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(CountKind(0x101), 2u);
  MoveTo(400, 300);
  Mouse(WIDGET_LBUTTONUP, 400, 300);  // a release changes nothing while placing
  EXPECT_EQ(View().Mode, EDITOR_MODE_PLACE);
  Mouse(WIDGET_RBUTTONDOWN, 400, 300);
  EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
  EXPECT_EQ(System.Widgets.Capture, 0u);
  // Only the follower is removed; the object set down before stays where the click left it.
  EXPECT_EQ(CountKind(0x101), 1u);
  EXPECT_NEAR(first->GetPosition()[0], 3.25, 1e-4);
  EXPECT_EQ(View().Selected, 0u);

  // A kind with no template places nothing, and the right click that ends it is harmless.
  View().PlaceKind = 0x999;
  // The mode is entered even though nothing could be made, so the move and the right click below
  // run with no object selected.
  EXPECT_EQ(View().SetMode(EDITOR_MODE_PLACE), 0);
  EXPECT_EQ(View().Selected, 0u);
  MoveTo(300, 300);
  Mouse(WIDGET_RBUTTONDOWN, 300, 300);
  EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
  EXPECT_EQ(CountKind(0x101), 1u);
  // Numbers outside the known modes are refused with 255, where an accepted one gives 0.
  EXPECT_EQ(View().SetMode(6), 255);
  EXPECT_EQ(View().SetMode(0), 255);
}

TEST_F(Editor, ObjectButtonsDoNothingOnceTheObjectIsGone) {
  struct gone_case {
    uint32_t Kind;
    uint32_t Button;
  };
  const gone_case cases[] = {{0x111, EDITOR_DELETE},     {0x111, EDITOR_MAKE_STATIC}, {0x111, EDITOR_LINK},
                             {0x142, EDITOR_PROPERTIES}, {0x711, EDITOR_PROPERTIES},  {0x111, EDITOR_BODY_AGAIN}};
  for (const gone_case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Kind << " " << c.Button);
    game_object* o = Spawn(c.Kind, 6.4f, 5.12f);
    MoveTo(400, 300);
    ASSERT_EQ(View().SelectedObject(), o);
    // The editor menu's Clear takes every object away.
    World().ClearObjects();
    // Sent to the screen's proc by id, so the command arrives whether or not its button is
    // showing. The view's selection is by now out of date, and each command has to do nothing when
    // it finds no object.
    System.Widgets.Send(SCREEN_EDITOR, WIDGET_NOTIFY, WIDGET_LBUTTONDOWN, c.Button);
    EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
    EXPECT_FALSE(Has(SCREEN_PROPERTIES));
    EXPECT_EQ(System.Widgets.Capture, 0u);
    MoveTo(700, 500);
    EXPECT_EQ(Text(EDITOR_COORDINATES), u" ");
    EXPECT_EQ(View().Selected, 0u);
    // Clearing took the walls away too; the next case starts with them again.
    SpawnWalls(World());
  }
}

TEST_F(Editor, DeleteTakesTheSelectedObjectAway) {
  game_object* o = Spawn(0x111, 6.4f, 5.12f);
  // Read beforehand, because the object must not be touched after the delete. The handle can still
  // be asked, and resolves to null.
  const uint32_t handle = o->Handle;
  MoveTo(400, 300);
  Press(EDITOR_DELETE);
  EXPECT_EQ(object_handles::Resolve(handle), nullptr);
  EXPECT_EQ(View().Selected, 0u);
  EXPECT_TRUE(ObjectButtons().empty());
  EXPECT_EQ(CountKind(0x111), 0u);
}

TEST_F(Editor, MadeStaticAnObjectKeepsItsPlaceAndGetsItsBodyBack) {
  game_object* o = Spawn(0x111, 6.4f, 5.12f);
  game_object* other = Spawn(0x111, 8.0f, 5.12f);
  dMatrix3 r;
  // Half a radian, about 28.6 degrees, so that a lost or reset rotation would show after each
  // change of the body.
  dRFromEulerAngles(r, 0, 0, 0.5);
  o->SetRotation(r);
  // Linked first: the joint goes with the body.
  MoveTo(400, 300);
  Press(EDITOR_LINK);
  Mouse(WIDGET_LBUTTONUP, PixelX(8.0), PixelY(5.12));
  ASSERT_EQ(Joints(other), 1);
  MoveTo(400, 300);
  ASSERT_EQ(View().SelectedObject(), o);
  Press(EDITOR_MAKE_STATIC);
  EXPECT_EQ(o->Body, nullptr);
  ASSERT_NE(o->Geom, nullptr);
  // Destroying one body takes the shared joint off the other one as well.
  EXPECT_EQ(Joints(other), 0);
  EXPECT_NEAR(o->GetPosition()[0], 6.4, 1e-6);
  EXPECT_NEAR(o->GetPosition()[1], 5.12, 1e-6);
  EXPECT_NEAR(Degrees(o), 0.5 * 180 / M_PI, 1e-3);
  // Selected anew: the body-again button stands where make static stood.
  EXPECT_EQ(ObjectButtons(), (std::vector<uint32_t>{EDITOR_DELETE, EDITOR_BODY_AGAIN}));
  EXPECT_EQ(W(EDITOR_BODY_AGAIN)->X, 408 - 18);
  World().Step();  // a static brick stays put
  EXPECT_NEAR(o->GetPosition()[0], 6.4, 1e-6);
  // Saved, it comes back static.
  const std::string path = Scratch / "static.lev";
  ASSERT_EQ(Shell.Game->SaveLevel(path.c_str(), nullptr), 0);
  game back;
  ASSERT_EQ(back.LoadLevel(path.c_str(), nullptr), 0);
  // The fourth object of the loaded level: three walls come before the brick.
  const game_object* again = back.World->Objects.Begin()->Next->Next->Next;
  ASSERT_EQ(again->Template->KindId, 0x111u);
  EXPECT_EQ(again->Body, nullptr);
  EXPECT_NE(again->Geom, nullptr);
  EXPECT_NEAR(Degrees(again), 0.5 * 180 / M_PI, 1e-3);

  Press(EDITOR_BODY_AGAIN);
  ASSERT_NE(o->Body, nullptr);
  // The new body has to point back to its object, as ODE hands out bodies and the object is
  // reached through this pointer.
  EXPECT_EQ(dBodyGetData(o->Body), o);
  EXPECT_NEAR(o->GetPosition()[0], 6.4, 1e-6);
  EXPECT_NEAR(o->GetPosition()[1], 5.12, 1e-6);
  EXPECT_NEAR(Degrees(o), 0.5 * 180 / M_PI, 1e-3);
  // The geom that stood alone is attached to the new body, so the two move together again.
  EXPECT_EQ(dGeomGetBody(o->Geom), o->Body);
  EXPECT_EQ(ObjectButtons(), (std::vector<uint32_t>{EDITOR_DELETE, EDITOR_MAKE_STATIC, EDITOR_LINK}));
  // Walls never had a body: nothing to give back.
  EXPECT_FALSE(CanRestoreBody(World().Objects.Begin()));
  EXPECT_FALSE(CanMakeStatic(World().Objects.Begin()));
}

TEST_F(Editor, EscapeOpensTheEditorMenuAndKeepsTheMode) {
  game_object* o = Spawn(0x111, 6.4f, 5.12f);
  // The button stays down while the menu opens, so the move is still going on. The menu has the
  // key focus and the editor the mouse capture, which is why the object follows the mouse while
  // the second Escape goes to the menu.
  Grab(o);
  ASSERT_EQ(View().Mode, EDITOR_MODE_MOVE);
  Key(WIDGET_KEYUP, kKeyEscape);
  ASSERT_TRUE(Has(SCREEN_EDITOR_MENU));
  EXPECT_EQ(View().Mode, EDITOR_MODE_MOVE);
  // The capture keeps the mouse with the editor under the menu.
  MoveTo(156, 300);
  EXPECT_NEAR(o->GetPosition()[0], 3.25, 1e-4);
  Key(WIDGET_KEYUP, kKeyEscape);  // the menu has the keys: it closes
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_TRUE(Has(SCREEN_EDITOR));
}
