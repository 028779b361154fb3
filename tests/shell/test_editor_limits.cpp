// The editor makes nothing a level cannot hold: what it builds saves, and
// what it saves loads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "shell/editor_tools.h"
#include "world/bat.h"
#include "world/level_builder.h"
#include "world/level_file.h"
#include "world/record_limits.h"

using namespace editor_test;

namespace {

class EditorLimits : public editor_fixture {
 protected:
  void SetUp() override {
    editor_fixture::SetUp();
    Open();
  }
  std::string SaveAndLoadBack(game& back) {
    const std::string path = Scratch / "limits.lev";
    EXPECT_EQ(Shell.Game->SaveLevel(path.c_str(), nullptr), 0) << (LastSaveRefusal() ? LastSaveRefusal() : "");
    EXPECT_EQ(back.LoadLevel(path.c_str(), nullptr), 0);
    return path;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : LogLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(EditorLimits, HundredsOfWheelNotchesGrowADecorationOnlyToTheLargestScaleALevelHolds) {
  struct grow_case {
    uint32_t Kind;
    uint8_t Shift;
  } cases[] = {{0x701, KEY_UP}, {0x704, KEY_UP}, {0x711, KEY_HELD}};
  for (const grow_case& c : cases) {
    SCOPED_TRACE(c.Kind);
    game_object* o = Spawn(c.Kind, 6.4f, 5.12f, 6.0f);
    Hold(kKeyLeftShift, c.Shift);
    for (int i = 0; i < 1200; ++i) Wheel(400, 300, 120);
    Hold(kKeyLeftShift, KEY_UP);
    EXPECT_EQ(o->Scale, kMaxRecordScale);
    game back;
    SaveAndLoadBack(back);
    EXPECT_EQ(back.World->Objects.Back()->Scale, kMaxRecordScale);
    Wheel(400, 300, -120);
    EXPECT_NEAR(o->Scale, kMaxRecordScale - 0.3f, 1e-4) << "and it shrinks again at once";
    World().RemoveObject(o);
  }
}

TEST_F(EditorLimits, ABatOfALoadedLevelOffersNoStaticForm) {
  World().Spawn(World().Templates.Find(0x200), 6.4f, 5.12f, 3.84f, BAT_FLAT);
  const std::string path = Scratch / "bat.lev";
  ASSERT_EQ(Shell.Game->SaveLevel(path.c_str(), nullptr), 0);
  ASSERT_EQ(LoadLevelWhole(*Shell.Game, path.c_str()), 0);
  game_object* loaded = World().Objects.Back();
  ASSERT_EQ(loaded->Template->KindId, 0x200u);
  MoveTo(400, 300);
  ASSERT_EQ(View().SelectedObject(), loaded);
  EXPECT_FALSE(Has(EDITOR_MAKE_STATIC));
  EXPECT_FALSE(CanMakeStatic(loaded));
  View().MakeStatic();
  EXPECT_NE(loaded->Body, nullptr);
  game back;
  SaveAndLoadBack(back);
  // Other kinds with a plain geom keep theirs.
  EXPECT_TRUE(CanMakeStatic(Spawn(0x111, 3.0f, 5.12f)));
  EXPECT_TRUE(CanMakeStatic(Spawn(0x300, 3.0f, 4.0f)));
}

TEST_F(EditorLimits, ALinkPastTheJointLimitIsRefusedWhenItIsMade) {
  StartLog();
  game_object* a = Spawn(0x111, 6.4f, 5.12f);
  game_object* b = Spawn(0x111, 8.0f, 5.12f);
  game_object* c = Spawn(0x111, 8.0f, 7.0f);
  for (int i = 0; i < kMaxJointsPerGroup - 1; ++i) ASSERT_TRUE(JoinBall(World(), b, c, 8.0f, 6.0f));
  // The 64th joint of the group comes by the link button.
  MoveTo(400, 300);
  ASSERT_EQ(View().SelectedObject(), a);
  Press(EDITOR_LINK);
  Mouse(WIDGET_LBUTTONUP, PixelX(8.0), PixelY(5.12));
  EXPECT_EQ(dBodyGetNumJoints(a->Body), 1);
  EXPECT_FALSE(Logged("Cannot link"));
  // The 65th is refused, whichever bodies of the group it joins, and says so.
  MoveTo(700, 500);
  MoveTo(400, 300);
  Press(EDITOR_LINK);
  Mouse(WIDGET_LBUTTONUP, PixelX(8.0), PixelY(7.0));
  EXPECT_EQ(View().Mode, EDITOR_MODE_SELECT);
  EXPECT_EQ(dBodyGetNumJoints(a->Body), 1);
  EXPECT_TRUE(Logged("Cannot link: more than 64 joints would join one group of bodies"));
  game back;
  SaveAndLoadBack(back);
  // A body outside the group still links.
  game_object* d = Spawn(0x111, 3.0f, 5.12f);
  EXPECT_TRUE(EditorLink(World(), d, Spawn(0x111, 3.0f, 7.0f)));
}

TEST_F(EditorLimits, PlacesAndMovesStayWithinTheWorldsReach) {
  // A level whose box is far smaller than what the camera shows.
  World().ClearObjects();
  const float box[6] = {5.0f, 4.0f, 3.0f, 6.0f, 5.0f, 4.5f};
  for (int i = 0; i < 6; ++i) World().Box[i] = box[i];
  game_object* placed = EditorPlace(World(), 0x116, 11.0f, 8.5f);  // a pendulum, hung at once
  ASSERT_NE(placed, nullptr);
  game_object* moved = EditorPlace(World(), 0x111, 5.5f, 4.5f);
  EditorMoveTo(*moved, 1.5f, 1.5f, true);
  game_object* lifted = EditorPlace(World(), 0x711, 5.5f, 4.5f);
  EditorLift(*lifted, 500);
  for (const game_object* o : {placed, moved, lifted}) {
    const dReal* p = o->GetPosition();
    EXPECT_TRUE(World().InReach(p[0], p[1], p[2])) << o->Template->KindId;
  }
  EXPECT_TRUE(BodyJointsFit(World(), placed->Body));
  Spawn(0x1000, 5.5f, 4.5f, 4.0f);  // a wall for the pendulum's joint to come back by
  game back;
  SaveAndLoadBack(back);
  EXPECT_EQ(back.World->Objects.Count(), 4u);
}

TEST_F(EditorLimits, AMoveThatWouldCarryAJointsAnchorOutOfReachIsNotMade) {
  game_object* a = EditorPlace(World(), 0x111, 2.0f, 5.0f);
  game_object* b = EditorPlace(World(), 0x111, 11.0f, 5.0f);
  ASSERT_TRUE(EditorLink(World(), a, b));
  // The hinge's anchor rides 4.5 units to the right of `a`; turned by half a
  // turn it would be 4.5 to the left, and moved to the far left beyond reach.
  EditorMoveTo(*a, -12.0f, 5.0f, false);
  int32_t accumulator = 0;
  EditorTurn(*a, &accumulator, 180, true);
  EXPECT_TRUE(BodyJointsFit(World(), a->Body));
  game back;
  SaveAndLoadBack(back);
  EXPECT_EQ(dBodyGetNumJoints(back.World->Objects.Back()->Body), 1);
}

}  // namespace
