// The rising, fading label of a caught capsule.
#include <gtest/gtest.h>

#include <string>

#include "engine/floating_label.h"
#include "engine/game_system.h"
#include "widget_fakes.h"

using namespace widget_test;

namespace {

class FloatingLabel : public ::testing::Test {
 protected:
  void SetUp() override { Widgets.Services = &Services; }
  // The cast is unchecked, so the id must belong to a text widget; a null from Find passes through
  // for the caller to test.
  text_widget* Label(uint32_t id) { return static_cast<text_widget*>(Widgets.Find(id)); }

  // Declared before Widgets, and so destroyed after it, because Widgets keeps a pointer to it.
  fake_services Services;  // glyphs of 10 x 20
  widget_system Widgets;
};

TEST_F(FloatingLabel, LabelsTakeTheLowestFreeIdAndStackBelowTheMiddle) {
  // Nine characters, the trailing blank included, at 10 each make a width of 90 and an X of 355. Y
  // is half the screen height less 20, plus 40 for each id above 0x232: 280, then 320.
  ASSERT_EQ(AddFloatingLabel(Widgets, u"Big Ball ", 800, 600), 0);
  ASSERT_EQ(AddFloatingLabel(Widgets, u"Magnet", 800, 600), 0);
  text_widget* first = Label(0x232);
  text_widget* second = Label(0x233);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::u16string(first->Text), u"Big Ball ");
  EXPECT_EQ(first->ParentId, 0x200u);
  EXPECT_EQ(first->Width, 90);
  EXPECT_EQ(first->X, (800 - 90) / 2);
  EXPECT_EQ(first->Y, 280);
  EXPECT_EQ(second->X, (800 - 60) / 2);
  EXPECT_EQ(second->Y, 320);
  EXPECT_EQ(first->Flags, WIDGET_VISIBLE);
  EXPECT_EQ(first->Colour, 0xFFFFFFFFu);
  EXPECT_EQ(first->Font, 0u);
  EXPECT_FLOAT_EQ(first->Scale, 1.0f);
  EXPECT_EQ(first->Proc, &FloatingLabelProc);
  // Drawn, never hit.
  EXPECT_EQ(Widgets.HitTest(first->X + 1, first->Y + 1), nullptr);
  // The first one gone, the next label takes its id and its place.
  Widgets.Remove(first);
  // The second label still holds 0x233 at this point, so the next one must fill the gap below it
  // and not go on counting upwards.
  Widgets.Update();
  ASSERT_EQ(AddFloatingLabel(Widgets, u"Magnet", 800, 600), 0);
  ASSERT_NE(Label(0x232), nullptr);
  EXPECT_EQ(Label(0x232)->Y, 280);
  // A text wider than the screen is centred by a signed, truncating halving.
  ASSERT_EQ(AddFloatingLabel(Widgets, std::u16string(81, u'W').c_str(), 800, 601), 0);
  // 81 characters make 810, and (800 - 810) / 2 is -5; unsigned arithmetic would put the label far
  // off to the right.
  EXPECT_EQ(Label(0x234)->X, -5);
  EXPECT_EQ(Label(0x234)->Y, 601 / 2 - 20 + 80);
}

TEST_F(FloatingLabel, ItRisesAndFadesEachFrameThenRemovesItself) {
  ASSERT_EQ(AddFloatingLabel(Widgets, u"Extra Ball", 800, 600), 0);
  recording_target target;
  // One animate step takes 1 from the alpha byte and 1 from Y, leaving the colour bytes as they
  // are.
  Widgets.Animate();
  EXPECT_EQ(Label(0x232)->Colour, 0xFEFFFFFFu);
  EXPECT_EQ(Label(0x232)->Y, 279);
  Widgets.Draw(&target);
  ASSERT_EQ(Services.Texts.size(), 1u);
  EXPECT_EQ(Services.Texts[0].Colour, 0xFEFFFFFFu);
  EXPECT_EQ(Services.Texts[0].Y, 279);
  // One step is already done, so 254 more make 255: alpha reaches 0 and Y is 25. The label still
  // exists at that point.
  for (int i = 1; i < 255; ++i) Widgets.Animate();
  ASSERT_NE(Label(0x232), nullptr);
  EXPECT_EQ(Label(0x232)->Colour, 0x00FFFFFFu);
  EXPECT_EQ(Label(0x232)->Y, 280 - 255);
  // Transparent: the next animate removes it; it dies at the next update.
  Widgets.Animate();
  EXPECT_EQ(Label(0x232), nullptr);
  // A removed widget can no longer be found but is still counted until Update, so code running
  // between the two must not rely on the count.
  EXPECT_EQ(Widgets.Count(), 1u);
  Widgets.Update();
  EXPECT_EQ(Widgets.Count(), 0u);
}

TEST(FloatingLabelRow, TheRunningProgramShowsTheRowOnItsConfiguredScreen) {
  // Without a running program there is no widget system to add to, and the call reports 255.
  EXPECT_EQ(ShowFloatingLabelRow(18), 255) << "no program";
  game_system system;
  fake_services services;
  system.Widgets.Services = &services;
  system.Config.ScreenWidth = 1024;
  system.Config.ScreenHeight = 768;
  ASSERT_TRUE(system.TextStrings.LoadResource(105));
  game_system* const old = g_game_system;
  g_game_system = &system;
  EXPECT_EQ(ShowFloatingLabelRow(18), 0);
  // The global is put back before the first ASSERT after the call, since a failed ASSERT returns
  // at once and would leave it pointing at a dead local.
  g_game_system = old;
  const text_widget* label = static_cast<const text_widget*>(system.Widgets.Find(0x232));
  ASSERT_NE(label, nullptr);
  ASSERT_NE(system.TextStrings.Get(18), nullptr);
  EXPECT_EQ(std::u16string(label->Text), std::u16string(system.TextStrings.Get(18)));
  EXPECT_EQ(label->X, (1024 - label->Width) / 2);
  EXPECT_EQ(label->Y, 768 / 2 - 20);
  // services was declared after system and is destroyed before it, so the widgets are removed
  // while the pointer to it still holds.
  system.Widgets.RemoveAll();
}

}  // namespace
