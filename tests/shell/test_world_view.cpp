/*
 * Checks that a view widget draws the game's world just as the world draws itself, and that a
 * screen point picks the right object. The fixture publishes its game system through the global
 * pointer, sizes the screen and empties the world, so each test starts from no objects and spawns
 * its own. Picking tests run the path backwards: a world point is projected to a pixel, and the
 * pixel goes to the widget, which must return the object expected there.
 */
#include <gtest/gtest.h>

#include "engine/game_system.h"
#include "engine/math3d.h"
#include "engine/widget_fakes.h"
#include "engine/widget_system.h"
#include "shell/world_view.h"
#include "world/game.h"
#include "world/game_object.h"
#include "world/world.h"

namespace {

constexpr float kPlane = 3.84f;

// An 800 x 600 screen over the game's world, with nothing in it yet.
class WorldView : public ::testing::Test {
 protected:
  // The global must be cleared again in TearDown, since it points at a member that dies with the
  // fixture.
  void SetUp() override {
    g_game_system = &System;
    System.Video.Width = 800;
    System.Video.Height = 600;
    World = Game.World;
    World->ClearObjects();
  }
  void TearDown() override { g_game_system = nullptr; }

  game_object* Spawn(uint32_t kind, float x, float y, float z) {
    return World->Spawn(World->Templates.Find(kind), x, y, z, 0);
  }
  // The screen pixel of a world point, as the world's drawing places it without parallax.
  sprite_vector Screen(float x, float y, float z) const {
    // This size must match the one set in SetUp, or the pixels would belong to another screen.
    // Projecting the origin through a translation to x, y, z gives the pixel of that point.
    const viewport3 v{0, 0, 800, 600, 0, 1};
    const vector3 s = Vec3Project({0, 0, 0}, v, World->Projection, World->View, MatrixTranslation(x, y, z));
    return {s.X, s.Y};
  }
  game_object* PickAt(float x, float y, float z) const {
    const world_view_widget view(World, 5);
    const sprite_vector s = Screen(x, y, z);
    // Adding a half before the cast rounds to the nearest pixel for coordinates that are not
    // negative: 412.6 becomes 413, 412.4 becomes 412.
    return view.Pick(static_cast<int32_t>(s.X + 0.5f), static_cast<int32_t>(s.Y + 0.5f));
  }

  game_system System;
  game Game;
  // Borrowed from Game and null until SetUp has run.
  world* World = nullptr;
};

}  // namespace

TEST_F(WorldView, DrawsTheWholeWorldWithItsParallax) {
  ASSERT_NE(Spawn(0x101, 4.0f, 5.0f, kPlane), nullptr);
  ASSERT_NE(Spawn(0x701, 8.0f, 3.0f, 7.0f), nullptr);  // off the plane: parallax moves it
  widget_test::recording_sprite direct;
  World->Draw(direct, 5);

  widget_system widgets;
  world_view_widget templ(World, 5);
  EXPECT_EQ(templ.Flags, WIDGET_ENABLED | WIDGET_VISIBLE);
  EXPECT_EQ(templ.Proc, &WorldViewProc);
  templ.Id = 0x808;
  templ.X = 10;  // the rectangle neither clips nor places the world
  templ.Width = 20;
  templ.Height = 20;
  ASSERT_EQ(widgets.Add(templ), 0);
  widget* added = widgets.Find(0x808);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetType(), WIDGET_TYPE_WORLD_VIEW);
  EXPECT_EQ(static_cast<world_view_widget*>(added)->Parallax, 5);

  widget_test::recording_target target;
  widgets.Draw(&target);
  // A reference, not a copy: clearing the recorder further down empties this too, so the
  // comparisons have to come first.
  const auto& drawn = target.Recorder.Calls;
  ASSERT_EQ(drawn.size(), direct.Calls.size());
  // Keeps the loop from passing on two empty lists and makes index 0 valid below.
  ASSERT_EQ(drawn.size(), 2u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].Image, direct.Calls[i].Image);
    EXPECT_FLOAT_EQ(drawn[i].Translation.X, direct.Calls[i].Translation.X);
    EXPECT_FLOAT_EQ(drawn[i].Translation.Y, direct.Calls[i].Translation.Y);
  }
  // Flat drawing puts the far decoration elsewhere.
  widget_test::recording_sprite flat;
  World->Draw(flat, 0);
  EXPECT_NE(flat.Calls[0].Translation.X, drawn[0].Translation.X);

  // Without a sprite nothing is drawn and nothing breaks.
  target.HasSprite = false;
  // The two calls of the first drawing are still recorded and would fail the check for emptiness.
  target.Recorder.Calls.clear();
  widgets.Draw(&target);
  EXPECT_TRUE(target.Recorder.Calls.empty());
}

TEST_F(WorldView, PickFindsWhatLiesUnderThePoint) {
  game_object* plane_brick = Spawn(0x101, 4.0f, 5.0f, kPlane);
  game_object* deep_brick = Spawn(0x101, 8.0f, 5.0f, 6.5f);
  game_object* deep_star = Spawn(0x701, 6.0f, 3.0f, 6.5f);
  game_object* particle = Spawn(0x401, 9.0f, 8.0f, kPlane);
  ASSERT_TRUE(plane_brick && deep_brick && deep_star && particle);
  ASSERT_NE(plane_brick->Geom, nullptr);
  ASSERT_EQ(deep_star->Geom, nullptr);
  ASSERT_EQ(particle->Geom, nullptr);

  struct row {
    const char* what;
    float x, y, z;
    game_object* want;
  };
  // The deep brick and the star both lie at 6.5, well off the plane at 3.84, yet only the star is
  // found. Each pixel comes from the point on the plane, not from the object's own depth.
  const row rows[] = {
      {"empty space", 2.0f, 2.0f, kPlane, nullptr},
      {"brick on the play plane", 4.0f, 5.0f, kPlane, plane_brick},
      {"brick whose shape misses the play plane", 8.0f, 5.0f, kPlane, nullptr},
      {"decoration by x and y at any depth", 6.0f, 3.0f, kPlane, deep_star},
      {"particle has no shape and is no decoration", 9.0f, 8.0f, kPlane, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(PickAt(r.x, r.y, r.z), r.want);
  }
  // A point beside the brick, beyond the probe's reach, misses it.
  EXPECT_EQ(PickAt(4.0f, 6.0f, kPlane), nullptr);
}

TEST_F(WorldView, FirstOfTheQueryOrderWinsNotTheNearest) {
  // Two bricks over one point, both reaching the play plane: the one behind was filed first.
  game_object* behind = Spawn(0x101, 5.0f, 5.0f, 3.90f);
  // The depths 3.90 and 3.78 lie 0.06 either side of the plane at 3.84, so distance from it
  // favours neither brick.
  game_object* before = Spawn(0x101, 5.0f, 5.0f, 3.78f);
  ASSERT_TRUE(behind && before);
  query_box column;
  // A column 0.2 wide around the point, through the world's whole depth.
  column.Set(4.9f, 4.9f, World->Box[2], 5.1f, 5.1f, World->Box[5]);
  object_vector order;
  World->Grid.Query(column, order);
  ASSERT_EQ(order.End() - order.Begin(), 2);
  // Pins the query's order first, so that the pick below is tested against a known order.
  ASSERT_EQ(*order.Begin(), behind);
  EXPECT_EQ(PickAt(5.0f, 5.0f, kPlane), behind);

  // The same two places filled in the opposite order: the winner changes with the order, not with
  // the depth.
  World->ClearObjects();
  game_object* near_first = Spawn(0x101, 5.0f, 5.0f, 3.78f);
  ASSERT_NE(Spawn(0x101, 5.0f, 5.0f, 3.90f), nullptr);
  EXPECT_EQ(PickAt(5.0f, 5.0f, kPlane), near_first);
}

TEST_F(WorldView, CloneCopiesWorldAndParallax) {
  world_view_widget templ(World, 3);
  templ.Id = 0x308;
  templ.Width = 800;
  widget* copy = templ.Clone();
  ASSERT_NE(copy, nullptr);
  auto* view = static_cast<world_view_widget*>(copy);
  EXPECT_EQ(view->World, World);
  EXPECT_EQ(view->Parallax, 3);
  EXPECT_EQ(view->Id, 0x308u);
  EXPECT_EQ(view->Width, 800);
  EXPECT_EQ(view->Proc, &WorldViewProc);
  copy->Delete(1);
}
