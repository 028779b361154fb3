#include <set>

#include "world/object_classes.h"
#include "world_fixture.h"

namespace {

using TemplateTest = WorldTest;

uint32_t ExpectedType(uint32_t kind) {
  struct range {
    uint32_t lo, hi, type;
  };
  // Kind families and the template class each row of the table names.
  static const range ranges[] = {
      {0x101, 0x111, kTemplateBrick},       {0x112, 0x115, kTemplateMovingBrick},
      {0x116, 0x117, kTemplatePendulum},    {0x118, 0x122, kTemplateBrick},
      {0x123, 0x123, kTemplatePendulum},    {0x124, 0x124, kTemplateBrick},
      {0x131, 0x131, kTemplatePendulum},    {0x141, 0x143, kTemplateStorage},
      {0x151, 0x152, kTemplateMovingBrick}, {0x200, 0x200, kTemplateBat},
      {0x201, 0x201, kTemplateShot},        {0x202, 0x202, kTemplateRocket},
      {0x203, 0x203, kTemplateFlame},       {0x300, 0x300, kTemplateBall},
      {0x405, 0x405, kTemplateImageParticle}, {0x401, 0x42c, kTemplateParticle},
      {0x501, 0x510, kTemplateModifier},    {0x600, 0x600, kTemplateBomb},
      {0x701, 0x703, kTemplateStar},        {0x704, 0x709, kTemplateFog},
      {0x711, 0x73b, kTemplateBackdrop},    {0x801, 0x802, kTemplateScout},
      {0x803, 0x804, kTemplateCarrier},     {0x805, 0x806, kTemplateFighter},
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
  EXPECT_EQ(list.NextFreeId(), 1u);
}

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
      EXPECT_EQ(dBodyGetData(o->Body), o);
    }
    if (o->Geom != nullptr && !own_geometry) {
      EXPECT_EQ(dGeomGetBody(o->Geom), o->Body);
      if (t->IsSphere()) {
        ASSERT_EQ(dGeomGetClass(o->Geom), dSphereClass);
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
    EXPECT_EQ(o->GetType(), want);
    World->RemoveObject(o);
  }
}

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

TEST(TemplateList, NextFreeIdAndAdd) {
  template_list list;
  EXPECT_EQ(list.NextFreeId(), 1u);
  object_template t;
  // Out of order on purpose: the walk restarts whenever the id is taken.
  list.Add(t, 4);
  list.Add(t, 2);
  list.Add(t, 1);
  EXPECT_EQ(list.NextFreeId(), 3u);
  brick_template b;
  b.HitPoints = 7;
  object_template* added = list.Add(b, 0);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(b.KindId, 3u);  // written into the caller's template
  EXPECT_EQ(added->KindId, 3u);
  EXPECT_NE(added, &b);
  EXPECT_EQ(added->GetType(), kTemplateBrick);
  EXPECT_EQ(static_cast<const brick_template*>(list.Find(3))->HitPoints, 7);
  EXPECT_EQ(list.NextFreeId(), 5u);
  EXPECT_EQ(list.Count(), 4u);
}

TEST(TemplateList, NewTemplateOfEveryClass) {
  const uint32_t types[] = {kTemplateBase, kTemplateBat, kTemplateBall, kTemplateBrick,
                            kTemplatePendulum, kTemplateStorage, kTemplateMovingBrick,
                            kTemplateCarrier, kTemplateParticle, kTemplateImageParticle,
                            kTemplateModifier, kTemplateBomb, kTemplateShot, kTemplateFlame,
                            kTemplateRocket, kTemplateStar, kTemplateFighter, kTemplateScout,
                            kTemplateFog, kTemplateBackdrop};
  for (const uint32_t type : types) {
    object_template* t = NewTemplateOfType(type);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), type);
    object_template* c = t->Clone();
    EXPECT_EQ(c->GetType(), type);
    delete c;
    delete t;
  }
  EXPECT_EQ(NewTemplateOfType(0x1fff), nullptr);
}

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
    EXPECT_EQ(row->Create != nullptr, c.Creator);
    EXPECT_EQ(FindObjectCreator(c.Type), row->Create);
    EXPECT_TRUE(TemplateDerivesFrom(c.Type, c.Type));
    EXPECT_TRUE(TemplateDerivesFrom(c.Type, kTemplateBase));
    if (c.Base != 0) {
      EXPECT_NE(FindTemplateClass(c.Base), nullptr);
    }
  }
  // The brick family, and the scout's template apart from the fighter's.
  EXPECT_TRUE(TemplateDerivesFrom(kTemplateCarrier, kTemplateBrick));
  EXPECT_TRUE(TemplateDerivesFrom(kTemplatePendulum, kTemplateBrick));
  EXPECT_FALSE(TemplateDerivesFrom(kTemplateBrick, kTemplatePendulum));
  EXPECT_FALSE(TemplateDerivesFrom(kTemplateScout, kTemplateFighter));
  EXPECT_FALSE(TemplateDerivesFrom(kTemplateBomb, kTemplateBrick));
  EXPECT_FALSE(TemplateDerivesFrom(0x1fff, kTemplateBase));
  EXPECT_EQ(FindTemplateClass(0x1fff), nullptr);
}

}  // namespace
