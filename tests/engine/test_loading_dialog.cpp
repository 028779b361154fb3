// The range stack of start-up progress and the panel that shows it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/loading_dialog.h"
#include "widget_fakes.h"

using namespace widget_test;

namespace {

// Counts the updates a change of the value causes.
class counting_progress : public progress {
 public:
  int32_t Update() override {
    ++Updates;
    return 0;
  }
  int Updates = 0;
};

TEST(Progress, RangeStackTable) {
  // Each step: push a share (or pop, or set) and the value expected after it.
  enum op_kind { SET, PUSH, POP };
  struct step {
    op_kind Op;
    float Percent;
    float Value;
  };
  struct table_case {
    const char* Name;
    std::vector<step> Steps;
  };
  const table_case cases[] = {
      {"base range", {{SET, 40, 40}}},
      {"nested share", {{SET, 20, 20}, {PUSH, 50, 20}, {SET, 50, 45}, {POP, 0, 70}}},
      {"two levels",
       {{PUSH, 100, 0},
        {PUSH, 10, 0},
        {SET, 50, 5},
        {POP, 0, 10},
        {PUSH, 50, 10},
        {SET, 50, 35},
        {POP, 0, 60},
        {POP, 0, 100}}},
      // The shares of start-up add up to 110 percent of the whole.
      {"shares past the end",
       {{PUSH, 100, 0}, {PUSH, 60, 0}, {POP, 0, 60}, {PUSH, 50, 60}, {SET, 50, 85}, {POP, 0, 110}, {POP, 0, 100}}},
      // An unbalanced pop keeps the base range.
      {"extra pops", {{POP, 0, 100}, {POP, 0, 100}, {SET, 40, 40}, {PUSH, 50, 40}, {SET, 100, 90}}},
  };
  for (const table_case& c : cases) {
    counting_progress p;
    int changes = 0;
    for (const step& s : c.Steps) {
      if (s.Op == SET) {
        p.SetProgress(s.Percent);
        ++changes;
      } else if (s.Op == PUSH) {
        EXPECT_EQ(p.PushRange(s.Percent), 0);
      } else {
        EXPECT_EQ(p.PopRange(), 0);
        ++changes;
      }
      EXPECT_FLOAT_EQ(p.Current, s.Value) << c.Name;
      EXPECT_GE(p.Depth(), 1u) << c.Name;
    }
    EXPECT_EQ(p.Updates, changes) << c.Name;
  }
}

TEST(Progress, ResetGoesToTheStartOfTheInnermostRange) {
  progress p;
  p.SetProgress(30);
  p.PushRange(50);
  p.SetProgress(100);
  p.Reset();
  EXPECT_FLOAT_EQ(p.Current, 30);
  EXPECT_EQ(p.Depth(), 2u);
}

class LoadingDialog : public ::testing::Test {
 protected:
  void SetUp() override { Dialog.Target = &Target; }
  recording_target Target;
  loading_dialog Dialog;
};

TEST_F(LoadingDialog, WhileHiddenItOnlyKeepsTheValue) {
  Dialog.SetProgress(40);
  EXPECT_FLOAT_EQ(Dialog.Current, 40);
  EXPECT_EQ(Target.Frames, 0);
  EXPECT_TRUE(Target.Triangles.empty());
  Dialog.Show();
  Dialog.Hide();
  const int frames = Target.Frames;
  Dialog.SetProgress(50);
  EXPECT_EQ(Target.Frames, frames);
  // No target at all: nothing to draw into, the value still moves.
  loading_dialog headless;
  headless.Show();
  headless.SetProgress(25);
  EXPECT_FLOAT_EQ(headless.Current, 25);
}

TEST_F(LoadingDialog, EachChangeDrawsAndPresentsTheCentredPanel) {
  Dialog.Show();
  EXPECT_EQ(Target.Frames, 1);
  EXPECT_EQ(Target.Presents, 1);
  Dialog.SetProgress(50);
  EXPECT_EQ(Target.Frames, 2);
  EXPECT_EQ(Target.Presents, 2);
  // Panel, bar trough, bar fill.
  ASSERT_EQ(Target.Triangles.size(), 2u + 3u);
  const std::vector<coloured_vertex>& panel = Target.Triangles[2];
  ASSERT_EQ(panel.size(), 12u);
  const float px = (800 - 155) / 2, py = (600 - 67) / 2;
  EXPECT_FLOAT_EQ(panel[0].X, px);
  EXPECT_FLOAT_EQ(panel[0].Y, py);
  EXPECT_FLOAT_EQ(panel[3].X, px + 155);
  EXPECT_FLOAT_EQ(panel[3].Y, py + 67);
  const std::vector<coloured_vertex>& trough = Target.Triangles[3];
  EXPECT_FLOAT_EQ(trough[0].X, px + 20);
  EXPECT_FLOAT_EQ(trough[3].Y, py + 42 + 16);
  const std::vector<coloured_vertex>& fill = Target.Triangles[4];
  EXPECT_FLOAT_EQ(fill[6].X, px + 20);
  EXPECT_FLOAT_EQ(fill[6].Y, py + 42);
  EXPECT_FLOAT_EQ(fill[9].X, px + 20 + 56);  // half of 113, whole pixels
  EXPECT_FLOAT_EQ(fill[9].Y, py + 42 + 16);
}

TEST_F(LoadingDialog, TheBarShowsWholePercentsClampedToItsLength) {
  struct bar_case {
    float Value;
    int32_t Filled;
  };
  const bar_case cases[] = {{0, 0}, {0.9f, 0}, {1, 1}, {50, 56}, {99.9f, 111}, {100, 113}, {110, 113}};
  for (const bar_case& c : cases) {
    Dialog.Current = c.Value;
    EXPECT_EQ(Dialog.FilledWidth(), c.Filled) << c.Value;
  }
  // An empty bar draws no fill; a device that cannot begin a frame draws nothing.
  Dialog.Current = 0;
  Dialog.Show();
  EXPECT_EQ(Target.Triangles.size(), 2u);
  Target.BeginResult = 255;
  Dialog.SetProgress(60);
  EXPECT_EQ(Target.Triangles.size(), 2u);
  EXPECT_EQ(Target.Presents, 1);
}

TEST_F(LoadingDialog, TheCaptionShowsAboveTheBarOnceTheFontIsLoaded) {
  fake_services services;
  services.Missing = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";  // nothing loaded
  Dialog.Services = &services;
  Dialog.Show();
  EXPECT_TRUE(services.Texts.empty());
  services.Missing.clear();
  Dialog.SetProgress(30);
  ASSERT_EQ(services.Texts.size(), 1u);
  const text_call& caption = services.Texts[0];
  EXPECT_EQ(caption.Text, u"Spiel wird geladen");
  EXPECT_EQ(caption.Font, 0u);
  // 18 glyphs of 10 x 20 at scale 1: scaled to the 13-pixel band, centred.
  EXPECT_FLOAT_EQ(caption.Scale, 13.0f / 20.0f);
  const int32_t px = (800 - 155) / 2, py = (600 - 67) / 2;
  const int32_t width = static_cast<int32_t>(10 * caption.Scale) * 18;
  EXPECT_EQ(caption.X, px + (155 - width) / 2);
  EXPECT_EQ(caption.Y, py + 11);
  EXPECT_LT(caption.Y + 13, py + 42) << "above the bar";
  // The same caption in whatever language the game runs.
  Dialog.SetProgress(60);
  ASSERT_EQ(services.Texts.size(), 2u);
  EXPECT_EQ(services.Texts[1].Text, u"Spiel wird geladen");
  // Hidden: no caption either.
  Dialog.Hide();
  Dialog.SetProgress(90);
  EXPECT_EQ(services.Texts.size(), 2u);
}

}  // namespace
