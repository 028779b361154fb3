// The spawn recipe table and the function that plays a row: every row is
// well formed and names kinds the world has; the draws a row makes do not
// depend on whether its spawn succeeded, except where the row says so; chains,
// repeated keys, key spreads and the site's key come out as the rows say.
#include <cmath>

#include "engine/random.h"
#include "world/particle.h"
#include "world/spawn_recipes.h"
#include "world/templates.h"
#include "world_fixture.h"

namespace {

// Draws of the generator between two of its state words (the sequence is a
// plain linear congruence, so stepping it finds the count).
int DrawsBetween(uint32_t before, uint32_t after) {
  uint32_t x = before;
  for (int n = 0; n < 100000; ++n) {
    if (x == after) return n;
    x = x * 214013u + 2531011u;
  }
  return -1;
}

class SpawnRecipeTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RandClearScript();
    SRand(12345);
  }
  void TearDown() override {
    RandClearScript();
    WorldTest::TearDown();
  }

  // A site that every row can be played at: a bomb as the source of random
  // points, a capsule kind for the rows that take the site's kind.
  recipe_site Site() {
    recipe_site at(6.4f, 5.0f);
    at.Z = 3.84f;
    at.Angle = 0.7f;
    at.Turn = 1.1f;
    at.Vx = 0.3f;
    at.Vy = -0.2f;
    at.Kind = 0x501;
    at.Source = Source;
    return at;
  }
  // Number of draws that playing `id` makes.
  int Draws(spawn_recipe_id id) {
    const uint32_t before = RandState();
    SpawnRecipe(World, id, Site());
    return DrawsBetween(before, RandState());
  }
  int Objects() const { return static_cast<int>(World->Objects.Count()); }

  game_object* Source = nullptr;
};

TEST(SpawnRecipeTable, EveryRowIsWellFormedAndNamesBuiltInKinds) {
  world w(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  ASSERT_TRUE(w.BuildTemplates());
  for (int32_t id = 0; id < RECIPE_COUNT; ++id) {
    const spawn_recipe& r = kSpawnRecipes[id];
    SCOPED_TRACE(id);
    EXPECT_EQ(r.Id, id);
    ASSERT_GE(r.Keys.Count, 1);
    ASSERT_LE(r.Keys.Count, recipe_keys::kMaxKeys);
    for (int32_t k = 0; k < r.Keys.Count; ++k) {
      EXPECT_GT(r.Keys.Key[k].Scale, 0.0f);
      EXPECT_GE(r.Keys.Key[k].Spread, 0);
      if (k > 0) {
        EXPECT_GE(r.Keys.Key[k].Tick, r.Keys.Key[k - 1].Tick + r.Keys.Key[k - 1].Spread);
      }
    }
    EXPECT_LT(r.SiteKey, r.Keys.Count);
    EXPECT_GE(r.Chain.Count, 1);
    EXPECT_GE(r.KeyRepeats, 1);
    EXPECT_GE(r.KindChoices, 1);
    if (r.Kind != 0) {
      for (int32_t c = 0; c < r.KindChoices; ++c) {
        EXPECT_NE(w.Templates.Find(r.Kind + static_cast<uint32_t>(c)), nullptr);
      }
    }
    if (r.ShownKind != 0) {
      EXPECT_NE(w.Templates.Find(r.ShownKind), nullptr);
      ASSERT_NE(w.Templates.Find(r.Kind), nullptr);
      EXPECT_EQ(w.Templates.Find(r.Kind)->GetType(), kTemplateImageParticle);
    }
    if ((r.Flags & RECIPE_SITE_DEPTH) == 0) {
      EXPECT_GT(r.Z, 0.0f);
    }
  }
}

// How many values each row draws when its spawns succeed, and when they all
// fail (the kind and the point are drawn before the spawn; what follows only
// where the row draws it anyway).
struct recipe_draws {
  spawn_recipe_id Id;
  int Spawned;
  int Missing;
};
const recipe_draws kRecipeDraws[] = {
    {RECIPE_BRICK_FLARE, 1, 0},     {RECIPE_BRICK_BURST, 1, 0},     {RECIPE_BRICK_FRAGMENTS, 20, 0},
    {RECIPE_STORAGE_SMOKE, 0, 0},   {RECIPE_STORAGE_SPARK, 4, 0},   {RECIPE_STORAGE_RELEASE, 0, 0},
    {RECIPE_CARRIER_LAUNCH, 0, 0},  {RECIPE_CARRIER_GLOW, 0, 0},    {RECIPE_CARRIER_SPARKS, 60, 60},
    {RECIPE_CARRIER_SMOKE, 1, 1},   {RECIPE_BLADE_TRAIL, 4, 0},     {RECIPE_COMET_TRAIL, 4, 0},
    {RECIPE_SATELLITE, 0, 0},       {RECIPE_BALL_SPARKS, 10, 10},   {RECIPE_FLAME, 0, 0},
    {RECIPE_FUSE_SMOKE, 9, 9},      {RECIPE_FUSE_FLAMES, 18, 18},   {RECIPE_FUSE_CLOUD, 10, 10},
    {RECIPE_FUSE_FLASH, 3, 3},      {RECIPE_SHOT_TRAIL, 0, 0},      {RECIPE_SHOT_SPARKS, 6, 0},
    {RECIPE_ROCKET_SMOKE, 2, 2},    {RECIPE_ROCKET_FLASH, 3, 2},    {RECIPE_ROCKET_GLOW, 1, 0},
    {RECIPE_FIGHTER_EXHAUST, 1, 1}, {RECIPE_SCOUT_EXHAUST, 1, 1},   {RECIPE_FIGHTER_RING, 1, 1},
    {RECIPE_FIGHTER_DEBRIS, 6, 6},  {RECIPE_SCOUT_RING, 0, 0},      {RECIPE_SCOUT_DEBRIS, 4, 4},
    {RECIPE_GOOD_RING, 0, 0},       {RECIPE_GOOD_GLOW, 0, 0},       {RECIPE_GOOD_FLASH, 1, 1},
    {RECIPE_BAD_RING, 0, 0},        {RECIPE_BAD_SHARD, 0, 0},       {RECIPE_BAD_FLASH, 1, 1},
    {RECIPE_SPEED_UP_SPARK, 0, 0},  {RECIPE_SLOW_DOWN_SPARK, 0, 0}, {RECIPE_GREEN_RING_SPARK, 0, 0},
    {RECIPE_RED_RING_SPARK, 0, 0},  {RECIPE_BAT_GROW_SPARK, 0, 0},  {RECIPE_BAT_SHRINK_SPARK, 0, 0},
    {RECIPE_SERVE_DRIFT, 0, 0},     {RECIPE_SERVE_INWARD, 0, 0},    {RECIPE_STAR_TRAIL, 0, 0},
};
static_assert(sizeof(kRecipeDraws) / sizeof(kRecipeDraws[0]) == RECIPE_COUNT, "a case per row");

TEST_F(SpawnRecipeTest, EachRowDrawsItsValuesWithAndWithoutASpawn) {
  for (const recipe_draws& c : kRecipeDraws) {
    SCOPED_TRACE(c.Id);
    Source = SpawnKind(0x600, 6.4f, 5.0f, 3.84f);
    ASSERT_NE(Source, nullptr);
    EXPECT_EQ(Draws(c.Id), c.Spawned);

    // The same world without its templates: no spawn succeeds.
    World->ClearObjects();
    World->Templates.Clear();
    Source = NewObject<game_object>(nullptr, World);
    ASSERT_NE(Source, nullptr);
    EXPECT_EQ(Draws(c.Id), c.Missing);
    delete Source;
    ASSERT_TRUE(World->BuildTemplates());
  }
}

TEST_F(SpawnRecipeTest, AChainShiftsEachObjectsKeysAndRepeatsTheList) {
  SpawnRecipe(World, RECIPE_CARRIER_SPARKS, Site());
  ASSERT_EQ(Objects(), 20);
  int32_t shift = 40;
  for (const game_object* o = World->Objects.Begin(); o != World->Objects.End(); o = o->Next) {
    ASSERT_EQ(o->Keys.Size(), 40u);
    const key_frame* k = o->Keys.Begin();
    EXPECT_EQ(k[0].Tick, shift);
    EXPECT_EQ(k[1].Tick, shift + 10);
    EXPECT_EQ(k[2].Tick, shift + 10);
    EXPECT_EQ(k[39].Tick, shift + 200);
    EXPECT_FLOAT_EQ(k[38].Scale, 1.0f);
    EXPECT_FLOAT_EQ(k[39].Scale, 0.1f);
    shift -= 2;
  }
}

TEST_F(SpawnRecipeTest, TheSiteKeyTakesTheSitesColourAndScale) {
  struct site_key_case {
    spawn_recipe_id Id;
    uint32_t Colour;  // of the site
    float Scale;
    int32_t Shift;
    uint32_t KeyColour;  // the site key's, as spawned
    float KeyScale;
    int32_t FirstTick, LastTick;
  };
  const site_key_case cases[] = {
      // A star's trail copies the star's look.
      {RECIPE_STAR_TRAIL, 0x96123456, 0.4f, 0, 0x96123456, 0.4f, 0, 50},
      // A speed spark takes its alpha and a multiple of its scale, and its delay.
      {RECIPE_SPEED_UP_SPARK, 0xC8000000, 3.0f, 6, 0xC8FF0000, 1.05f, 6, 109},
  };
  for (const site_key_case& c : cases) {
    SCOPED_TRACE(c.Id);
    recipe_site at = Site();
    at.Colour = c.Colour;
    at.Scale = c.Scale;
    at.TickShift = c.Shift;
    const game_object* o = SpawnRecipe(World, c.Id, at);
    ASSERT_NE(o, nullptr);
    const spawn_recipe& r = kSpawnRecipes[c.Id];
    ASSERT_EQ(o->Keys.Size(), static_cast<size_t>(r.Keys.Count));
    const key_frame* k = o->Keys.Begin();
    EXPECT_EQ(k[r.SiteKey].Colour, c.KeyColour);
    EXPECT_FLOAT_EQ(k[r.SiteKey].Scale, c.KeyScale);
    EXPECT_EQ(k[0].Tick, c.FirstTick);
    EXPECT_EQ(k[r.Keys.Count - 1].Tick, c.LastTick);
    EXPECT_EQ(k[r.Keys.Count - 1].Colour, r.Keys.Key[r.Keys.Count - 1].Colour);  // not the site's
  }
}

TEST_F(SpawnRecipeTest, SiteDepthAndShareOfTheSitesVelocity) {
  const game_object* copy = SpawnRecipe(World, RECIPE_STAR_TRAIL, Site());
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(copy->GetPosition()[2]), 3.84f);  // the site's depth
  const game_object* spark = SpawnRecipe(World, RECIPE_SPEED_UP_SPARK, Site());
  ASSERT_NE(spark, nullptr);
  const dReal* v = dBodyGetLinearVel(spark->Body);
  EXPECT_FLOAT_EQ(static_cast<float>(v[0]), 0.15f);  // half the site's
  EXPECT_FLOAT_EQ(static_cast<float>(v[1]), -0.1f);
}

TEST_F(SpawnRecipeTest, AKeySpreadIsDrawnAfterTheTurnAndBeforeTheVelocity) {
  struct spread_case {
    int32_t Spread;  // the scripted value of its draw
    int32_t Tick;
  };
  const spread_case cases[] = {{0, 40}, {16383, 94}, {32767, 150}};
  for (const spread_case& c : cases) {
    Source = SpawnKind(0x600, 6.4f, 5.0f, 3.84f);
    // Point x and y, the turn, the spread, then the velocity's x and y.
    RandScript({0, 0, 0, c.Spread, 32767, 0});
    const game_object* debris = SpawnRecipe(World, RECIPE_FIGHTER_DEBRIS, Site());
    ASSERT_NE(debris, nullptr);
    ASSERT_EQ(debris->Keys.Size(), 2u);
    EXPECT_EQ(debris->Keys.Begin()[1].Tick, c.Tick);
    const dReal* v = dBodyGetLinearVel(debris->Body);
    EXPECT_FLOAT_EQ(static_cast<float>(v[0]), 0.1f);
    EXPECT_FLOAT_EQ(static_cast<float>(v[1]), -0.1f);
    World->ClearObjects();
  }
}

TEST_F(SpawnRecipeTest, TurnsAndMotionsFollowTheSite) {
  // A scout's ring turns by the site's turn and flies along its angle.
  recipe_site at = Site();
  const game_object* ring = SpawnRecipe(World, RECIPE_SCOUT_RING, at);
  ASSERT_NE(ring, nullptr);
  const dReal* v = dBodyGetLinearVel(ring->Body);
  EXPECT_FLOAT_EQ(static_cast<float>(v[0]), -0.2f * std::sin(0.7f));
  EXPECT_FLOAT_EQ(static_cast<float>(v[1]), -0.2f * std::cos(0.7f));
  EXPECT_FLOAT_EQ(static_cast<float>(dBodyGetAngularVel(ring->Body)[2]), 2.0f);
  const dReal* r = ring->GetRotation();
  EXPECT_NEAR(std::atan2(-r[1], r[0]), -1.1, 1e-6);  // dRFromEulerAngles (0, 0, 1.1)
  EXPECT_EQ(ring->Colour, 0x00FFFF00u);              // keys applied at once

  // An image particle shows the row's kind; the fuse cloud lies behind the plane.
  Source = SpawnKind(0x600, 6.4f, 5.0f, 3.84f);
  const game_object* cloud = SpawnRecipe(World, RECIPE_FUSE_CLOUD, Site());
  ASSERT_NE(cloud, nullptr);
  ASSERT_EQ(cloud->GetType(), kTypeImageParticle);
  EXPECT_EQ(static_cast<const image_particle*>(cloud)->ShownKind, 0x706u);
  EXPECT_FLOAT_EQ(static_cast<float>(cloud->GetPosition()[2]), 4.48f);
  EXPECT_GE(cloud->GetPosition()[0], Source->Bounds[0]);
  EXPECT_LE(cloud->GetPosition()[0], Source->Bounds[1]);

  // A row without a kind spawns the site's.
  const game_object* capsule = SpawnRecipe(World, RECIPE_STORAGE_RELEASE, Site());
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->Template->KindId, 0x501u);
}

TEST_F(SpawnRecipeTest, ReplaceKeysRestartsTheTick) {
  game_object* o = SpawnKind(0x300, 6.4f, 5.0f, 3.84f);
  ASSERT_NE(o, nullptr);
  o->Tick = 17;
  o->Keys.PushBack(key_frame(3, 0x12345678, 2.0f));
  ReplaceKeys(o, {{0xFF00FF00, 0.2f, 0}, {0xFFFFFFFF, 1.0f, 30}});
  EXPECT_EQ(o->Tick, 0);
  ASSERT_EQ(o->Keys.Size(), 2u);
  EXPECT_EQ(o->Keys.Begin()[0].Colour, 0xFF00FF00u);
  EXPECT_EQ(o->Keys.Begin()[1].Tick, 30);
  ReplaceKeys(nullptr, {{0xFF00FF00, 0.2f, 0}});  // no object: nothing happens
}

}  // namespace
