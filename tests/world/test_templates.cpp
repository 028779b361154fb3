/*
 * Checks the built-in template table and the functions that look up, copy and create template
 * classes. The fixture tests walk World->Templates, compare each row with a separate list of
 * expected classes, then spawn an object from each template and compare its image, body, shape and
 * class with what the template says. The other tests use a template_list or world of their own, or
 * the lookup functions alone. The expected lists are written out in full here, so a new kind or
 * class has to be entered in them as well as in the table.
 */
#include <set>

#include "world/object_classes.h"
#include "world_fixture.h"

namespace {

using TemplateTest = WorldTest;

// Gives the template class expected for a kind by walking the ranges in order; the first match
// wins. Order matters where ranges overlap: 0x405 stands before 0x401 to 0x42c, so it gives
// kTemplateImageParticle and not kTemplateParticle. A range may span numbers that no template
// uses, such as 0x414, so a match does not mean that the kind exists. A kind outside the ranges
// gives 0.
uint32_t ExpectedType(uint32_t kind) {
  struct range {
    uint32_t lo, hi, type;
  };
  // Kind families and the template class each row of the table names.
  static const range ranges[] = {
      {0x101, 0x111, kTemplateBrick},    {0x112, 0x115, kTemplateMovingBrick}, {0x116, 0x117, kTemplatePendulum},
      {0x118, 0x122, kTemplateBrick},    {0x123, 0x123, kTemplatePendulum},    {0x124, 0x124, kTemplateBrick},
      {0x131, 0x131, kTemplatePendulum}, {0x141, 0x143, kTemplateStorage},     {0x151, 0x152, kTemplateMovingBrick},
      {0x200, 0x200, kTemplateBat},      {0x201, 0x201, kTemplateShot},        {0x202, 0x202, kTemplateRocket},
      {0x203, 0x203, kTemplateFlame},    {0x300, 0x300, kTemplateBall},        {0x405, 0x405, kTemplateImageParticle},
      {0x401, 0x42c, kTemplateParticle}, {0x501, 0x510, kTemplateModifier},    {0x600, 0x600, kTemplateBomb},
      {0x701, 0x703, kTemplateStar},     {0x704, 0x709, kTemplateFog},         {0x711, 0x73b, kTemplateBackdrop},
      {0x801, 0x802, kTemplateScout},    {0x803, 0x804, kTemplateCarrier},     {0x805, 0x806, kTemplateFighter},
      {0x1000, 0x1002, kTemplateBase},
  };
  for (const range& r : ranges) {
    if (kind >= r.lo && kind <= r.hi) return r.type;
  }
  return 0;
}

TEST_F(TemplateTest, TableHas124UniqueKindsInBuildOrder) {
  const template_list& list = World->Templates;
  EXPECT_EQ(list.Count(), 124u);
  std::set<uint32_t> ids;
  for (const object_template* t = list.Begin(); t != list.End(); t = t->Next) {
    EXPECT_TRUE(ids.insert(t->KindId).second) << std::hex << t->KindId;
    EXPECT_EQ(t->GetType(), ExpectedType(t->KindId)) << std::hex << t->KindId;
  }
  EXPECT_EQ(list.Begin()->KindId, 0x101u);
  EXPECT_EQ(list.Back()->KindId, 0x1002u);
  EXPECT_EQ(list.Find(0x999), nullptr);
  // The built-in kinds begin at 0x101, so the lowest id, 1, is still free for a template added
  // later.
  EXPECT_EQ(list.NextFreeId(), 1u);
}

// Spawns one object per template, compares the two and removes the object again before the next
// kind takes the same spot. The template's own fields are checked first, so a bad row shows up
// under its kind before an object is made.
TEST_F(TemplateTest, EveryKindMakesTheBodyAndGeomItsFlagsSay) {
  for (const object_template* t = World->Templates.Begin(); t != World->Templates.End(); t = t->Next) {
    SCOPED_TRACE(testing::Message() << std::hex << "kind 0x" << t->KindId);
    const uint32_t category = t->Category();
    EXPECT_GE(category, 1u);
    EXPECT_LE(category, 10u);
    EXPECT_LE(t->Flags & kShapeMask, kShapeSphere);
    EXPECT_FALSE(t->StartsDisabled());
    EXPECT_EQ(t->IsDrawn(), category != CATEGORY_WALL);
    EXPECT_GE(t->Image, 0);
    EXPECT_LT(t->Image, kImageCount);
    if (t->IsDrawn()) {
      EXPECT_GT(t->Image, 0);
    }
    EXPECT_GT(t->Density, 0.0f);
    game_object* o = World->Spawn(t, 5.0f, 5.0f, kPlayPlaneZ, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Template, t);
    // The bat picks its picture and builds its composite geometry itself.
    const bool own_geometry = t->GetType() == kTemplateBat;
    if (!own_geometry) {
      EXPECT_EQ(o->Image, t->Image);
    }
    EXPECT_EQ(o->Body != nullptr, t->HasBody());
    EXPECT_EQ(o->Geom != nullptr, t->HasGeom());
    if (o->Body != nullptr) {
      // The user data is the way back from a physics body to its game object.
      EXPECT_EQ(dBodyGetData(o->Body), o);
    }
    if (o->Geom != nullptr && !own_geometry) {
      // For a kind with a geom and no body both sides are null, which is how ODE marks a static
      // geom, so one comparison covers both cases.
      EXPECT_EQ(dGeomGetBody(o->Geom), o->Body);
      if (t->IsSphere()) {
        ASSERT_EQ(dGeomGetClass(o->Geom), dSphereClass);
        // SizeX means two things: the radius of a sphere here, and the full side length of a box
        // below, since ODE reports whole lengths and not halves.
        EXPECT_FLOAT_EQ(static_cast<float>(dGeomSphereGetRadius(o->Geom)), t->SizeX);
      } else {
        ASSERT_EQ(dGeomGetClass(o->Geom), dBoxClass);
        dVector3 len;
        dGeomBoxGetLengths(o->Geom, len);
        EXPECT_FLOAT_EQ(static_cast<float>(len[0]), t->SizeX);
        EXPECT_FLOAT_EQ(static_cast<float>(len[2]), t->SizeZ);
      }
    }
    // A kind makes its registered class (a pendulum is a brick), else the base object.
    const uint32_t want = FindObjectCreator(t->GetType()) == nullptr ? kTypeObject
                          : t->GetType() == kTemplatePendulum        ? kTypeBrick
                                                                     : t->GetType() + 0x1000;
    // Object types lie 0x1000 above their template types, with two exceptions: a pendulum template
    // gives a kTypeBrick object, and the base class, which has no creator, gives kTypeObject. The
    // walls 0x1000 to 0x1002 are of that last sort.
    EXPECT_EQ(o->GetType(), want);
    World->RemoveObject(o);
  }
}

// Samples rows to show that table columns land in the right fields. Find returns the base type and
// the static_casts are unchecked, so a kind used here must belong to the class it is cast to;
// ExpectedType tells which class that is.
TEST_F(TemplateTest, ClassFieldsOfSampleRows) {
  const template_list& l = World->Templates;
  const auto* brick = static_cast<const brick_template*>(l.Find(0x108));
  EXPECT_EQ(brick->HitPoints, 4);
  EXPECT_EQ(brick->DamageFrames, 4);
  EXPECT_EQ(brick->Image, 15);
  EXPECT_EQ(brick->HalfWidth, 18);
  const auto* hard = static_cast<const brick_template*>(l.Find(0x121));
  EXPECT_EQ(hard->HitPoints, 100);
  EXPECT_EQ(hard->Category(), static_cast<uint32_t>(CATEGORY_HARD));
  const auto* moving = static_cast<const moving_brick_template*>(l.Find(0x115));
  EXPECT_EQ(moving->AlongX, 1u);
  EXPECT_EQ(moving->HitPoints, 2);
  EXPECT_EQ(static_cast<const moving_brick_template*>(l.Find(0x112))->AlongX, 0u);
  const auto* pendulum = static_cast<const pendulum_template*>(l.Find(0x117));
  EXPECT_FLOAT_EQ(pendulum->AnchorOffset[0], 0.18f);
  EXPECT_FLOAT_EQ(pendulum->AnchorOffset[1], 0.0f);
  EXPECT_EQ(static_cast<const carrier_template*>(l.Find(0x804))->LaunchedKind, 0x802u);
  EXPECT_EQ(static_cast<const carrier_template*>(l.Find(0x803))->HitPoints, 5);
  // Effect is a column of its own and not the low part of the kind: 0x50d would give 13 but has 9,
  // while 0x510 happens to match at 16.
  EXPECT_EQ(static_cast<const modifier_template*>(l.Find(0x50d))->Effect, 9u);
  EXPECT_EQ(static_cast<const modifier_template*>(l.Find(0x510))->Effect, 16u);
  EXPECT_EQ(static_cast<const scout_template*>(l.Find(0x802))->Side, 1u);
  EXPECT_EQ(static_cast<const fighter_template*>(l.Find(0x805))->Side, 0u);
  const auto* bat = static_cast<const bat_template*>(l.Find(0x200));
  EXPECT_EQ(bat->CannonImage, 171u);
  EXPECT_EQ(bat->LauncherImage, 173u);
  EXPECT_EQ(bat->FlamethrowerImage, 222u);
  EXPECT_EQ(bat->CurvedImageBase, 215u);
  EXPECT_FLOAT_EQ(bat->SizeX, 0.96f);
  const object_template* ball = l.Find(0x300);
  EXPECT_EQ(ball->Flags, 0x4d3u);
  EXPECT_FLOAT_EQ(ball->SizeX, 0.13f);
  EXPECT_EQ(l.Find(0x143)->Image, 207);
  EXPECT_EQ(l.Find(0x405)->Image, 106);
  EXPECT_FLOAT_EQ(l.Find(0x1001)->SizeX, 12.8f);
  EXPECT_FLOAT_EQ(l.Find(0x1001)->SizeY, 1.28f);
}

// Pins down how ids are handed out: the search starts at 1 and gives the lowest id not in the
// list, whatever order the entries are in.
TEST(TemplateList, NextFreeIdAndAdd) {
  template_list list;
  EXPECT_EQ(list.NextFreeId(), 1u);
  object_template t;
  // Out of order on purpose: the walk restarts whenever the id is taken.
  list.Add(t, 4);
  list.Add(t, 2);
  list.Add(t, 1);
  // The ids are stored as 4, 2, 1. Candidate 1 is met at the end of the list and becomes 2, the
  // restart meets 2 and makes it 3, and the last walk finds no 3. A single pass would stop at 2,
  // which is taken.
  EXPECT_EQ(list.NextFreeId(), 3u);
  brick_template b;
  b.HitPoints = 7;
  // Id 0 asks Add to choose the id, so it takes the free 3. The list stores a copy, hence the
  // address other than &b, and that copy has to be a whole brick_template or HitPoints would be
  // lost.
  object_template* added = list.Add(b, 0);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(b.KindId, 3u);  // written into the caller's template
  EXPECT_EQ(added->KindId, 3u);
  EXPECT_NE(added, &b);
  EXPECT_EQ(added->GetType(), kTemplateBrick);
  EXPECT_EQ(static_cast<const brick_template*>(list.Find(3))->HitPoints, 7);
  // 1 to 4 are now taken, the 4 from the start included, so the search moves on to 5.
  EXPECT_EQ(list.NextFreeId(), 5u);
  EXPECT_EQ(list.Count(), 4u);
}

TEST(TemplateList, NewTemplateOfEveryClass) {
  const uint32_t types[] = {kTemplateBase,     kTemplateBat,           kTemplateBall,        kTemplateBrick,
                            kTemplatePendulum, kTemplateStorage,       kTemplateMovingBrick, kTemplateCarrier,
                            kTemplateParticle, kTemplateImageParticle, kTemplateModifier,    kTemplateBomb,
                            kTemplateShot,     kTemplateFlame,         kTemplateRocket,      kTemplateStar,
                            kTemplateFighter,  kTemplateScout,         kTemplateFog,         kTemplateBackdrop};
  for (const uint32_t type : types) {
    object_template* t = NewTemplateOfType(type);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), type);
    // Clone has to keep the class when called through a base pointer. The copy is a separate
    // object that the caller owns, as is the one from NewTemplateOfType, hence two deletes.
    object_template* c = t->Clone();
    EXPECT_EQ(c->GetType(), type);
    delete c;
    delete t;
  }
  // An unknown type gives null and not a plain base template, so a caller can tell the two apart.
  EXPECT_EQ(NewTemplateOfType(0x1fff), nullptr);
}

// Reads the class table back row by row: the parent type, whether the class takes fields from the
// built-in table, and whether it can create an object. A parent of 0 marks the root,
// kTemplateBase. The last two are independent: the ball has a creator but no fields.
TEST(TemplateClasses, EachRowMakesItsClassAndNamesItsBase) {
  struct class_case {
    uint32_t Type;
    uint32_t Base;
    bool Fields;   // reads columns of the built-in table
    bool Creator;  // makes an object of its own class
  };
  const class_case cases[] = {
      {kTemplateBase, 0, false, false},
      {kTemplateBat, kTemplateBase, true, true},
      {kTemplateBall, kTemplateBase, false, true},
      {kTemplateBrick, kTemplateBase, true, true},
      {kTemplatePendulum, kTemplateBrick, true, true},
      {kTemplateStorage, kTemplateBrick, true, true},
      {kTemplateMovingBrick, kTemplateBrick, true, true},
      {kTemplateCarrier, kTemplateBrick, true, true},
      {kTemplateParticle, kTemplateBase, false, true},
      {kTemplateImageParticle, kTemplateParticle, false, true},
      {kTemplateModifier, kTemplateBase, true, true},
      {kTemplateBomb, kTemplateBase, false, true},
      {kTemplateShot, kTemplateBase, false, true},
      {kTemplateFlame, kTemplateBase, false, true},
      {kTemplateRocket, kTemplateBase, false, true},
      {kTemplateStar, kTemplateBase, false, true},
      {kTemplateFighter, kTemplateBase, true, true},
      {kTemplateScout, kTemplateBase, true, true},
      {kTemplateFog, kTemplateBase, false, true},
      {kTemplateBackdrop, kTemplateBase, false, true},
  };
  for (const class_case& c : cases) {
    SCOPED_TRACE(c.Type);
    const template_class_row* row = FindTemplateClass(c.Type);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Type, c.Type);
    EXPECT_EQ(row->Base, c.Base);
    EXPECT_EQ(row->SetFields != nullptr, c.Fields);
    // The base row is the one without a creator, which is why walls become plain objects. The
    // pendulum's creator counts as set although the object it makes is a brick.
    EXPECT_EQ(row->Create != nullptr, c.Creator);
    EXPECT_EQ(FindObjectCreator(c.Type), row->Create);
    // Derivation includes the type itself and follows the whole chain: an image particle reaches
    // the base by way of the particle.
    EXPECT_TRUE(TemplateDerivesFrom(c.Type, c.Type));
    EXPECT_TRUE(TemplateDerivesFrom(c.Type, kTemplateBase));
    if (c.Base != 0) {
      EXPECT_NE(FindTemplateClass(c.Base), nullptr);
    }
  }
  // The brick family, and the scout's template apart from the fighter's.
  EXPECT_TRUE(TemplateDerivesFrom(kTemplateCarrier, kTemplateBrick));
  EXPECT_TRUE(TemplateDerivesFrom(kTemplatePendulum, kTemplateBrick));
  // The relation runs one way, from derived to base. Scout and fighter are siblings under the
  // base, although both templates have a Side.
  EXPECT_FALSE(TemplateDerivesFrom(kTemplateBrick, kTemplatePendulum));
  EXPECT_FALSE(TemplateDerivesFrom(kTemplateScout, kTemplateFighter));
  EXPECT_FALSE(TemplateDerivesFrom(kTemplateBomb, kTemplateBrick));
  EXPECT_FALSE(TemplateDerivesFrom(0x1fff, kTemplateBase));
  EXPECT_EQ(FindTemplateClass(0x1fff), nullptr);
}

// Holds the KIND_ names and the built-in table against each other in both directions. The first
// loop shows that a name exists in the table with the right class and that no two names share a
// number; the second shows that a template has a name. A new built-in kind therefore needs a row
// in the list here too, or the test fails.
TEST(TemplateKinds, EveryNameIsABuiltInKindOfItsClassAndEveryKindHasAName) {
  struct named_kind {
    uint32_t Kind;
    uint32_t Type;  // of its template class
  };
  // clang-format off
  const named_kind names[] = {
      {KIND_BRICK_01, kTemplateBrick}, {KIND_BRICK_02, kTemplateBrick},
      {KIND_BRICK_03, kTemplateBrick}, {KIND_BRICK_04, kTemplateBrick},
      {KIND_BRICK_05, kTemplateBrick}, {KIND_BRICK_06, kTemplateBrick},
      {KIND_BRICK_07, kTemplateBrick}, {KIND_BRICK_08, kTemplateBrick},
      {KIND_BRICK_09, kTemplateBrick}, {KIND_BRICK_0A, kTemplateBrick},
      {KIND_BRICK_0B, kTemplateBrick}, {KIND_BRICK_0C, kTemplateBrick},
      {KIND_BRICK_11, kTemplateBrick}, {KIND_BRICK_18, kTemplateBrick},
      {KIND_BRICK_19, kTemplateBrick}, {KIND_BRICK_21, kTemplateBrick},
      {KIND_BRICK_22, kTemplateBrick}, {KIND_BRICK_24, kTemplateBrick},
      {KIND_MOVING_BRICK_12, kTemplateMovingBrick}, {KIND_MOVING_BRICK_13, kTemplateMovingBrick},
      {KIND_MOVING_BRICK_14, kTemplateMovingBrick}, {KIND_MOVING_BRICK_15, kTemplateMovingBrick},
      {KIND_MOVING_BRICK_51, kTemplateMovingBrick}, {KIND_MOVING_BRICK_52, kTemplateMovingBrick},
      {KIND_PENDULUM_16, kTemplatePendulum}, {KIND_PENDULUM_17, kTemplatePendulum},
      {KIND_PENDULUM_23, kTemplatePendulum}, {KIND_PENDULUM_31, kTemplatePendulum},
      {KIND_STORAGE_41, kTemplateStorage}, {KIND_STORAGE_42, kTemplateStorage},
      {KIND_STORAGE_43, kTemplateStorage}, {KIND_BAT, kTemplateBat}, {KIND_SHOT, kTemplateShot},
      {KIND_ROCKET, kTemplateRocket}, {KIND_FLAME, kTemplateFlame}, {KIND_BALL, kTemplateBall},
      {KIND_PARTICLE_01, kTemplateParticle}, {KIND_PARTICLE_02, kTemplateParticle},
      {KIND_PARTICLE_03, kTemplateParticle}, {KIND_PARTICLE_04, kTemplateParticle},
      {KIND_IMAGE_PARTICLE, kTemplateImageParticle}, {KIND_PARTICLE_06, kTemplateParticle},
      {KIND_PARTICLE_07, kTemplateParticle}, {KIND_PARTICLE_08, kTemplateParticle},
      {KIND_PARTICLE_09, kTemplateParticle}, {KIND_PARTICLE_0A, kTemplateParticle},
      {KIND_PARTICLE_0B, kTemplateParticle}, {KIND_PARTICLE_0C, kTemplateParticle},
      {KIND_PARTICLE_0D, kTemplateParticle}, {KIND_PARTICLE_0E, kTemplateParticle},
      {KIND_PARTICLE_0F, kTemplateParticle}, {KIND_PARTICLE_10, kTemplateParticle},
      {KIND_PARTICLE_11, kTemplateParticle}, {KIND_PARTICLE_12, kTemplateParticle},
      {KIND_PARTICLE_13, kTemplateParticle}, {KIND_PARTICLE_15, kTemplateParticle},
      {KIND_PARTICLE_16, kTemplateParticle}, {KIND_PARTICLE_17, kTemplateParticle},
      {KIND_PARTICLE_21, kTemplateParticle}, {KIND_PARTICLE_22, kTemplateParticle},
      {KIND_PARTICLE_23, kTemplateParticle}, {KIND_PARTICLE_24, kTemplateParticle},
      {KIND_PARTICLE_25, kTemplateParticle}, {KIND_PARTICLE_26, kTemplateParticle},
      {KIND_PARTICLE_27, kTemplateParticle}, {KIND_PARTICLE_28, kTemplateParticle},
      {KIND_PARTICLE_29, kTemplateParticle}, {KIND_PARTICLE_2A, kTemplateParticle},
      {KIND_PARTICLE_2B, kTemplateParticle}, {KIND_PARTICLE_2C, kTemplateParticle},
      {KIND_MODIFIER_INCREASE_BALL_SPEED, kTemplateModifier},
      {KIND_MODIFIER_DECREASE_BALL_SPEED, kTemplateModifier},
      {KIND_MODIFIER_BALL_SPLIT, kTemplateModifier}, {KIND_MODIFIER_EXTRA_BALL, kTemplateModifier},
      {KIND_MODIFIER_INCREASE_BAT_SIZE, kTemplateModifier},
      {KIND_MODIFIER_DECREASE_BAT_SIZE, kTemplateModifier},
      {KIND_MODIFIER_BAT_MAGNET, kTemplateModifier}, {KIND_MODIFIER_BAT_CANNON, kTemplateModifier},
      {KIND_MODIFIER_BIG_BALL, kTemplateModifier}, {KIND_MODIFIER_SMALL_BALL, kTemplateModifier},
      {KIND_MODIFIER_BALL_CUBE, kTemplateModifier}, {KIND_MODIFIER_BALL_BLADE, kTemplateModifier},
      {KIND_MODIFIER_BAT_LAUNCHER, kTemplateModifier},
      {KIND_MODIFIER_BALL_COMET, kTemplateModifier},
      {KIND_MODIFIER_BALL_SATELLITE, kTemplateModifier},
      {KIND_MODIFIER_BAT_FLAMETHROWER, kTemplateModifier}, {KIND_BOMB, kTemplateBomb},
      {KIND_STAR_01, kTemplateStar}, {KIND_STAR_02, kTemplateStar}, {KIND_STAR_03, kTemplateStar},
      {KIND_FOG_04, kTemplateFog}, {KIND_FOG_05, kTemplateFog}, {KIND_FOG_06, kTemplateFog},
      {KIND_FOG_07, kTemplateFog}, {KIND_FOG_08, kTemplateFog}, {KIND_FOG_09, kTemplateFog},
      {KIND_BACKDROP_11, kTemplateBackdrop}, {KIND_BACKDROP_12, kTemplateBackdrop},
      {KIND_BACKDROP_13, kTemplateBackdrop}, {KIND_BACKDROP_14, kTemplateBackdrop},
      {KIND_BACKDROP_15, kTemplateBackdrop}, {KIND_BACKDROP_16, kTemplateBackdrop},
      {KIND_BACKDROP_21, kTemplateBackdrop}, {KIND_BACKDROP_22, kTemplateBackdrop},
      {KIND_BACKDROP_31, kTemplateBackdrop}, {KIND_BACKDROP_32, kTemplateBackdrop},
      {KIND_BACKDROP_33, kTemplateBackdrop}, {KIND_BACKDROP_34, kTemplateBackdrop},
      {KIND_BACKDROP_35, kTemplateBackdrop}, {KIND_BACKDROP_36, kTemplateBackdrop},
      {KIND_BACKDROP_37, kTemplateBackdrop}, {KIND_BACKDROP_38, kTemplateBackdrop},
      {KIND_BACKDROP_39, kTemplateBackdrop}, {KIND_BACKDROP_3A, kTemplateBackdrop},
      {KIND_BACKDROP_3B, kTemplateBackdrop}, {KIND_SCOUT_01, kTemplateScout},
      {KIND_SCOUT_02, kTemplateScout}, {KIND_CARRIER_03, kTemplateCarrier},
      {KIND_CARRIER_04, kTemplateCarrier}, {KIND_FIGHTER_05, kTemplateFighter},
      {KIND_FIGHTER_06, kTemplateFighter}, {KIND_WALL_00, kTemplateBase},
      {KIND_WALL_01, kTemplateBase}, {KIND_WALL_02, kTemplateBase},
  };
  // clang-format on
  world w(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  // There is no fixture here, so the test has to build the templates itself before Find can return
  // them.
  ASSERT_TRUE(w.BuildTemplates());
  std::set<uint32_t> named;
  for (const named_kind& n : names) {
    SCOPED_TRACE(n.Kind);
    const object_template* t = w.Templates.Find(n.Kind);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), n.Type);
    EXPECT_TRUE(named.insert(n.Kind).second);
  }
  // The set holds distinct kinds, so a repeated name cannot make up for a missing one.
  EXPECT_EQ(named.size(), static_cast<size_t>(kBuiltInTemplateCount));
  for (const object_template* t = w.Templates.Begin(); t != w.Templates.End(); t = t->Next) {
    // This message gives the kind in hex, while the traces in the loop above print it in decimal:
    // 0x101 appears there as 257.
    EXPECT_EQ(named.count(t->KindId), 1u) << "kind 0x" << std::hex << t->KindId << " has no name";
  }
}

// The cases sit at the ends of the ranges, where an off-by-one would show. Among the fogs the line
// runs between 06 and 07; backdrops 11 and 16 are out, while 21, 22, 31 and 3B are in. 0x723 and
// 0x73c are not built-in kinds and must give false although they directly follow decoration kinds.
TEST(TemplateKinds, DecorationAndStarKinds) {
  struct kind_case {
    uint32_t Kind;
    bool Decoration, Star;
  };
  const kind_case cases[] = {
      {KIND_STAR_01, true, true},
      {KIND_STAR_03, true, true},
      {KIND_FOG_04, true, false},
      {KIND_FOG_06, true, false},
      {KIND_FOG_07, false, false},
      {KIND_BACKDROP_11, false, false},
      {KIND_BACKDROP_16, false, false},
      {KIND_BACKDROP_21, true, false},
      {KIND_BACKDROP_22, true, false},
      {KIND_BACKDROP_31, true, false},
      {KIND_BACKDROP_3B, true, false},
      {0x723, false, false},
      {0x73c, false, false},
      {KIND_PARTICLE_01, false, false},
  };
  for (const kind_case& c : cases) {
    EXPECT_EQ(IsDecorationKind(c.Kind), c.Decoration) << std::hex << c.Kind;
    EXPECT_EQ(IsStarKind(c.Kind), c.Star) << std::hex << c.Kind;
  }
}

}  // namespace
