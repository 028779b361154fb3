// Widgets and the loading panel drawn through the real video system on the
// headless renderer, read back pixel by pixel; text through the shell's fonts.
#include <gtest/gtest.h>

#include "engine/font.h"
#include "engine/widget_services.h"
#include "engine/widget_system.h"
#include "video_fixture.h"

namespace {

class widget_drawing : public video_fixture {};

TEST_F(widget_drawing, AFrameDrawsItsBorderAndBlendsItsFillOverIt) {
  frame_widget t;
  t.Id = 1;
  t.X = 40, t.Y = 30, t.Width = 60, t.Height = 40;
  t.BorderWidth = 3;
  t.BorderColour = 0xFFFF0000;
  t.FillColour = 0x800000FF;
  t.Proc = FrameWidgetProc;
  t.BuildGeometry();
  System->Widgets.Add(t);
  t.Resource = nullptr;
  ASSERT_EQ(Video().BeginFrame(), 0);
  System->Widgets.Draw(&Video());
  EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
  EXPECT_EQ(Pixel(38, 28), 0xFFFF0000u) << "border band";
  EXPECT_EQ(Pixel(101, 71), 0xFFFF0000u);
  EXPECT_EQ(Pixel(36, 28), 0xFF000000u) << "outside the band";
  const uint32_t inside = Pixel(70, 50);
  EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 0x7F, 2) << "red border beneath";
  EXPECT_NEAR(static_cast<int>(inside & 0xFF), 0x80, 2) << "half blue over it";
}

TEST_F(widget_drawing, TheLoadingPanelIsDrawnIntoTheMainWindowAtEachChange) {
  loading_dialog& dialog = System->LoadingDialog;
  dialog.Show();
  dialog.SetProgress(50);
  // 160 x 120 screen: the panel stands at (2, 26), its bar at (22, 68).
  EXPECT_NE(Pixel(2, 26), 0xFF000000u) << "panel border";
  EXPECT_EQ(Pixel(1, 26), 0xFF000000u);
  EXPECT_EQ(Pixel(22 + 10, 68 + 8), 0xFF3C8CFFu) << "filled half";
  EXPECT_EQ(Pixel(22 + 80, 68 + 8), 0xFF000000u) << "empty half";
  const uint32_t frames = Video().FpsFrames;
  dialog.Hide();
  dialog.SetProgress(100);
  EXPECT_EQ(Video().FpsFrames, frames) << "hidden: not drawn again";
}

// The shell's part of the services, as the shell fills it in.
class shell_services : public font_widget_services {
 public:
  sound_segment* ClickSound() override { return nullptr; }
  uint32_t TickCount() override { return 0; }
};

TEST_F(widget_drawing, FontServicesMeasureDrawAndFindGlyphsOfTheShellsFonts) {
  font fonts[1];
  font_symbol glyph;
  glyph.Code = u'A';
  glyph.Width = 18;
  glyph.Height = 40;
  fonts[0].Symbols.PushBack(glyph);
  glyph.Code = u' ';
  glyph.Width = 13;
  fonts[0].Symbols.PushBack(glyph);
  shell_services services;
  services.Fonts = fonts;
  services.FontCount = 1;
  int32_t w = -1, h = -1;
  services.MeasureText(0, u"A A\u0416", 0.5f, &w, &h);  // the Cyrillic letter takes no space
  EXPECT_EQ(w, 10 + 7 + 10);
  EXPECT_EQ(h, 20);
  services.MeasureText(1, u"A", 1.0f, &w, &h);  // no such font
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(services.HasGlyph(0, u'A'));
  EXPECT_FALSE(services.HasGlyph(0, u'B'));
  EXPECT_FALSE(services.HasGlyph(3, u'A'));
  // Text widgets draw through the font, that is through the video system's sprite.
  recording_sprite recorder;
  Video().Sprite = &recorder;
  System->Widgets.Services = &services;
  text_widget label;
  label.Id = 1;
  label.X = 5;
  label.Y = 6;
  label.Proc = TextWidgetProc;
  label.SetText(u"AA");
  EXPECT_EQ(label.Width, 40);
  System->Widgets.Add(label);
  System->Widgets.Draw(&Video());
  ASSERT_EQ(recorder.Draws.size(), 2u);
  EXPECT_FLOAT_EQ(recorder.Draws[1].Translation.X, 25.0f);
  EXPECT_FLOAT_EQ(recorder.Draws[1].Translation.Y, 6.0f);
  Video().Sprite = nullptr;
  System->Widgets.RemoveAll();
  System->Widgets.Services = nullptr;
}

}  // namespace
