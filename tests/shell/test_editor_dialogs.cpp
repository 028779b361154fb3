#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor_fixture.h"
#include "world/brick.h"

using namespace editor_test;

namespace {

constexpr uint32_t kFrame = 0x401;
constexpr uint32_t kHighlight = 0x402;

// The editor with one object selected; X0 = 275 and Y0 = 20 at 800 x 600.
class EditorDialogs : public editor_fixture {
 protected:
  game_object* Selected(uint32_t kind) {
    Open();
    game_object* o = Spawn(kind, 6.4f, 5.12f);
    EXPECT_NE(o, nullptr);
    MoveTo(400, 300);
    EXPECT_EQ(View().SelectedObject(), o);
    return o;
  }
  void Notify(uint32_t code, uint32_t sender) { System.Widgets.Send(SCREEN_PROPERTIES, WIDGET_NOTIFY, code, sender); }
  // The rightmost x the bar's drawing reaches (its triangles' extent).
  int32_t DrawnRight(uint32_t bar) {
    widget_test::recording_target target;
    widget* w = W(bar);
    w->Proc(w, WIDGET_DRAW, reinterpret_cast<intptr_t>(&target), 0);
    float right = static_cast<float>(w->X);
    for (const auto& tri : target.Triangles)
      for (const coloured_vertex& v : tri) right = std::max(right, v.X);
    return static_cast<int32_t>(right);
  }
};

}  // namespace

TEST_F(EditorDialogs, BonusDialogShowsTheStoredKindAndStoresTheChosenOne) {
  auto* box = static_cast<storage*>(Selected(0x142));
  Press(EDITOR_PROPERTIES);
  ASSERT_TRUE(Has(SCREEN_PROPERTIES));
  EXPECT_EQ(System.Widgets.Focus, SCREEN_PROPERTIES);
  EXPECT_EQ(W(SCREEN_PROPERTIES)->UserData, box->Handle);
  const auto* frame = static_cast<frame_widget*>(W(kFrame));
  EXPECT_EQ(frame->X, 275);
  EXPECT_EQ(frame->Y, 20);
  EXPECT_EQ(frame->Width, 250);
  EXPECT_EQ(frame->Height, 500);
  EXPECT_EQ(frame->BorderWidth, 2);
  EXPECT_EQ(W(kHighlight)->Flags, 0u);
  EXPECT_EQ(W(kHighlight)->ParentId, SCREEN_PROPERTIES);
  // Rows in the order of their texts; a new box holds the first kind.
  const uint32_t ids[] = {0x403, 0x404, 0x405, 0x406, 0x407, 0x408, 0x409, 0x40a,
                          0x40b, 0x412, 0x40c, 0x40d, 0x40e, 0x40f, 0x410, 0x411};
  for (int i = 0; i < 16; ++i) {
    const auto* row = static_cast<text_widget*>(W(ids[i]));
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(row->X, 285);
    EXPECT_EQ(row->Y, 30 + 25 * i);
    EXPECT_EQ(row->Width, 250);
    EXPECT_EQ(row->Height, 25);
    EXPECT_EQ(row->Scale, 0.7f);
    EXPECT_EQ(row->Colour, i == 0 ? 0xFF006EAAu : 0xFFFFFFFFu) << i;
  }
  EXPECT_EQ(Text(0x403), u"Increase Ball Speed");
  EXPECT_EQ(Text(0x412), u"Bat Flamethrower");
  EXPECT_EQ(Text(0x40c), u"Big Ball ");

  // Hovering a row lights it from 10 pixels to its left; leaving hides the light.
  Notify(WIDGET_MOUSEENTER, 0x405);
  EXPECT_EQ(W(kHighlight)->X, 275);
  EXPECT_EQ(W(kHighlight)->Y, 80);
  EXPECT_EQ(W(kHighlight)->Flags, static_cast<uint32_t>(WIDGET_VISIBLE));
  Notify(WIDGET_MOUSELEAVE, 0x405);
  EXPECT_EQ(W(kHighlight)->Flags, 0u);

  struct choice {
    int32_t Row;  // 0-based from the top
    uint32_t Kind;
  } const choices[] = {{9, 0x510}, {8, 0x50d}, {10, 0x509}, {15, 0x50f}, {0, 0x501}};
  for (const choice& c : choices) {
    SCOPED_TRACE(c.Row);
    if (!Has(SCREEN_PROPERTIES)) Press(EDITOR_PROPERTIES);
    Update();
    Mouse(WIDGET_LBUTTONDOWN, 300, 30 + 25 * c.Row + 10);
    EXPECT_EQ(box->StoredKind, c.Kind);
    EXPECT_FALSE(Has(SCREEN_PROPERTIES));
    Update();
    MoveTo(400, 300);  // the editor takes the mouse and the keys again
  }
  // The next opening marks the stored kind.
  box->StoredKind = 0x510;
  Press(EDITOR_PROPERTIES);
  EXPECT_EQ(static_cast<text_widget*>(W(0x412))->Colour, 0xFF006EAAu);
  EXPECT_EQ(static_cast<text_widget*>(W(0x403))->Colour, 0xFFFFFFFFu);
}

TEST_F(EditorDialogs, BonusDialogEscapeOrAGoneBoxChangesNothing) {
  auto* box = static_cast<storage*>(Selected(0x142));
  Press(EDITOR_PROPERTIES);
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_FALSE(Has(SCREEN_PROPERTIES));
  EXPECT_EQ(box->StoredKind, 0x501u);
  EXPECT_TRUE(Has(SCREEN_EDITOR));
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));  // the dialog's Escape does not reach the editor
  Update();
  Press(EDITOR_PROPERTIES);
  World().RemoveObject(box);
  Notify(WIDGET_LBUTTONDOWN, 0x412);
  EXPECT_FALSE(Has(SCREEN_PROPERTIES));
}

TEST_F(EditorDialogs, ColourDialogLayout) {
  Selected(0x731);
  Press(EDITOR_PROPERTIES);
  ASSERT_TRUE(Has(SCREEN_PROPERTIES));
  const auto* frame = static_cast<frame_widget*>(W(kFrame));
  EXPECT_EQ(frame->X, 275);
  EXPECT_EQ(frame->Width, 220);
  EXPECT_EQ(frame->Height, 180);
  EXPECT_EQ(W(kHighlight)->ParentId, kFrame);
  EXPECT_EQ(Text(0x414), u"Color");
  EXPECT_EQ(W(0x414)->Width, 250);
  EXPECT_EQ(W(0x414)->Flags, static_cast<uint32_t>(WIDGET_VISIBLE));
  const uint32_t less[] = {0x428, 0x41f, 0x422, 0x425}, more[] = {0x427, 0x41e, 0x421, 0x424},
                 bars[] = {0x429, 0x420, 0x423, 0x426};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int32_t yc = 20 + 35 + 27 * k;
    EXPECT_EQ(W(less[k])->X, 285);
    EXPECT_EQ(W(less[k])->Y, yc);
    EXPECT_EQ(Text(less[k]), u"<");
    EXPECT_EQ(W(more[k])->X, 285 + 10 + 140);  // "<" is 10 wide in the test font
    EXPECT_EQ(Text(more[k]), u">");
    EXPECT_EQ(W(bars[k])->X, 300);
    EXPECT_EQ(W(bars[k])->Y, yc + 10);
    EXPECT_EQ(W(bars[k])->Width, 135);
    EXPECT_EQ(W(bars[k])->Height, 25);
    EXPECT_EQ(DrawnRight(bars[k]), 300 + 135);  // white: every channel full
  }
  // The highlight goes behind the bar of the channel under the mouse, keeping its x.
  Notify(WIDGET_MOUSEENTER, 0x41e);
  EXPECT_EQ(W(kHighlight)->Y, 20 + 35 + 27 + 10);
  EXPECT_EQ(W(kHighlight)->X, 275);
  Notify(WIDGET_MOUSEENTER, 0x426);
  EXPECT_EQ(W(kHighlight)->Y, 20 + 35 + 81 + 10);
  EXPECT_EQ(W(kHighlight)->Flags, static_cast<uint32_t>(WIDGET_VISIBLE));
  Notify(WIDGET_MOUSELEAVE, 0x426);
  EXPECT_EQ(W(kHighlight)->Flags, 0u);
}

TEST_F(EditorDialogs, ColourChannelsStepClampAndFollowTheBar) {
  game_object* star = Selected(0x731);
  struct channel_case {
    const char* Name;
    uint32_t Sender;
    int Shift;
    uint32_t Start;  // the channel's value before
    int32_t At;      // for a bar: the click's distance from its x
    uint32_t Want;
  };
  const channel_case cases[] = {
      {"> at 250", 0x427, 24, 250, 0, 255},
      {"< at 5", 0x428, 24, 5, 0, 0},
      {"> at 0", 0x41e, 16, 0, 0, 8},
      {"< at 255", 0x425, 0, 255, 0, 247},
      {"bar's first pixel", 0x420, 16, 77, 0, 0},
      {"bar's last pixel", 0x423, 8, 0, 134, 253},
      {"bar's middle", 0x426, 0, 200, 67, 126},
  };
  for (const channel_case& c : cases) {
    SCOPED_TRACE(c.Name);
    const uint32_t others = 0x12345678u & ~(0xFFu << c.Shift);
    star->Colour = others | (c.Start << c.Shift);
    if (!Has(SCREEN_PROPERTIES)) Press(EDITOR_PROPERTIES);
    const widget* sender = W(c.Sender);
    ASSERT_NE(sender, nullptr);
    Mouse(WIDGET_LBUTTONDOWN, sender->X + (sender->Width == 135 ? c.At : 2), sender->Y + 5);
    EXPECT_EQ(star->Colour, others | (c.Want << c.Shift));
    // The bar shows the value: 135 pixels for 255.
    const uint32_t bar = c.Shift == 24 ? 0x429 : c.Shift == 16 ? 0x420 : c.Shift == 8 ? 0x423 : 0x426;
    EXPECT_EQ(DrawnRight(bar) - 300, static_cast<int32_t>(static_cast<float>(c.Want) * 0.5294118f));
    EXPECT_EQ(W(bar)->Width, 135);
    EXPECT_TRUE(Has(SCREEN_PROPERTIES));  // only Escape closes it
  }
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_FALSE(Has(SCREEN_PROPERTIES));
}

TEST_F(EditorDialogs, DraggedColourDialogKeepsItsBarsAndMeasuresFromThem) {
  game_object* star = Selected(0x731);
  star->Colour = 0xFF000000;  // opaque black: only the alpha bar is drawn full
  Press(EDITOR_PROPERTIES);
  // Drag the frame by its empty right part 30 to the right and 40 down.
  Mouse(WIDGET_LBUTTONDOWN, 480, 25);
  Mouse(WIDGET_MOUSEMOVE, 510, 65, 30, 40);
  Mouse(WIDGET_LBUTTONUP, 510, 65);
  EXPECT_EQ(W(kFrame)->X, 305);
  EXPECT_EQ(W(0x420)->X, 330);
  EXPECT_EQ(W(0x420)->Y, 20 + 35 + 27 + 10 + 40);
  EXPECT_EQ(DrawnRight(0x429), 330 + 135);
  EXPECT_EQ(DrawnRight(0x420), 330);  // red 0 still draws nothing
  // The track is whole wherever the bar's drawing ends.
  Mouse(WIDGET_LBUTTONDOWN, 330 + 134, W(0x420)->Y + 5);
  EXPECT_EQ((star->Colour >> 16) & 0xFF, 253u);
  EXPECT_EQ(DrawnRight(0x420), 330 + 133);
}

TEST_F(EditorDialogs, ColourDialogOfAGoneObjectChangesNothing) {
  game_object* star = Selected(0x731);
  Press(EDITOR_PROPERTIES);
  World().RemoveObject(star);
  Notify(WIDGET_LBUTTONDOWN, 0x427);
  Notify(WIDGET_LBUTTONDOWN, 0x429);
  EXPECT_EQ(DrawnRight(0x429), 300 + 135);
  EXPECT_TRUE(Has(SCREEN_PROPERTIES));
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_FALSE(Has(SCREEN_PROPERTIES));
}
