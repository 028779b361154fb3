// The stock procs: notifications and hit tests, labels and buttons, frames
// (geometry, drawing, dragging), pictures and the edit field.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio_system.h"
#include "engine/game_system.h"
#include "engine/sound_segment.h"
#include "engine/widget_system.h"
#include "files_test_support.h"
#include "sound_test_support.h"
#include "widget_fakes.h"

using namespace widget_test;

namespace {

// Widgets with fake shell services, in a running engine object whose audio
// plays on a recording device, with the click sound loaded.
class WidgetProcs : public ::testing::Test {
 protected:
  // The engine object is made current through g_game_system before the audio starts, and the click
  // is loaded last because loading needs the started audio system.
  void SetUp() override {
    Log().clear();
    Widgets.Services = &Services;
    OldSystem = g_game_system;
    g_game_system = &System;
    Device = new sound_test::recording_device;
    ASSERT_EQ(System.Audio.Init(nullptr, Device), 0);
    const std::string click = Scratch / "click.wav";
    ASSERT_TRUE(files_test::WriteAll(click, sound_test::Wave(1, 16, 22050, 441)));
    ASSERT_EQ(System.Audio.LoadSegment(click.c_str(), &Services.Click), 0);
  }
  // Runs even when an assertion stopped SetUp, hence the check for a click. The segment is
  // unloaded and released while the audio system still runs, and the earlier global engine pointer
  // is put back last.
  void TearDown() override {
    if (Services.Click) {
      System.Audio.UnloadSegment(Services.Click);
      Services.Click->Release();
    }
    System.Audio.Deinit();
    g_game_system = OldSystem;
  }
  // Takes the full input path, with hit test, focus and capture, whereas Widgets.Send addresses
  // one widget directly.
  void Frame(const input_frame& f) { Widgets.DispatchInput(f.View()); }
  // Unpositioned plays of the click with the repeat value 1.
  int Clicks() const {
    // The recorded calls are texts. rfind from position 0 tests how a text starts, and the last
    // two characters must be a blank and 1, so a call ending in " 11" is not counted.
    int n = 0;
    for (const std::string& call : Device->Calls)
      if (call.rfind("Play ", 0) == 0 && call.size() > 2 && call.substr(call.size() - 2) == " 1") ++n;
    return n;
  }

  files_test::scratch_dir Scratch;
  game_system System;
  game_system* OldSystem = nullptr;
  sound_test::recording_device* Device = nullptr;  // owned by the audio system
  fake_services Services;
  // Declared last and so destroyed first, while the services it points to still exist.
  widget_system Widgets;
};

// ---- WidgetProc ----

TEST_F(WidgetProcs, HitTestIsInsideTheRectangleOnly) {
  widget w;
  w.Width = 30;
  w.Height = 20;
  struct hit_case {
    intptr_t X, Y;
    int32_t Inside;
  };
  // The far edges are exclusive: a width of 30 takes 0 to 29 and a height of 20 takes 0 to 19.
  const hit_case cases[] = {{0, 0, 1}, {29, 19, 1}, {-1, 0, 0}, {0, -1, 0}, {30, 0, 0}, {0, 20, 0}, {-30, -20, 0}};
  for (const hit_case& c : cases) EXPECT_EQ(WidgetProc(&w, WIDGET_HITTEST, c.X, c.Y), c.Inside) << c.X << "," << c.Y;
}

TEST_F(WidgetProcs, NotificationsBubbleUpUnchangedToTheGrandparent) {
  AddPlain(Widgets, 1, 0, 0, 0, 800, 600);  // the root logs
  AddPlain(Widgets, 2, 1, 0, 0, 400, 300, WidgetProc);
  AddPlain(Widgets, 3, 2, 10, 10, 50, 50, WidgetProc);
  Log().clear();
  // Widget 2 passes the notification on without putting its own id in: the root sees the message
  // in P1 and the first sender, 3, in P2. The result is 1 for a forwarded message and 0 for the
  // ones further down.
  EXPECT_EQ(Widgets.Send(3, WIDGET_LBUTTONDOWN, 5, 5), 1);
  EXPECT_EQ(Widgets.Send(3, WIDGET_MOUSEENTER, 0, 0), 1);
  const auto notes = Messages(WIDGET_NOTIFY);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].Id, 1u);
  EXPECT_EQ(notes[0].P1, WIDGET_LBUTTONDOWN);
  EXPECT_EQ(notes[0].P2, 3);
  EXPECT_EQ(notes[1].P1, WIDGET_MOUSEENTER);
  // Right button, moves and the wheel are not forwarded.
  Log().clear();
  EXPECT_EQ(Widgets.Send(3, WIDGET_RBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(Widgets.Send(3, WIDGET_MOUSEMOVE, 0, 0), 0);
  EXPECT_TRUE(Messages(WIDGET_NOTIFY).empty());
}

// ---- text widgets ----

TEST_F(WidgetProcs, AButtonPressClicksThenNotifiesAndADisabledOneIsNotHit) {
  AddPlain(Widgets, 1, 0, 0, 0, 800, 600);
  text_widget button;
  Place(button, 2, 1, 100, 100, 0, 0, TextWidgetProc);
  Widgets.Add(button);
  // The text is set on the stored clone, since the template is a separate object after Add. Four
  // characters of 10 pixels give the width 40, and without that size the press at (105, 105) would
  // miss.
  static_cast<text_widget*>(Widgets.Find(2))->SetText(u"Play");
  EXPECT_EQ(Widgets.Find(2)->Width, 40);
  EXPECT_EQ(Widgets.Find(2)->Height, 20);
  Log().clear();
  input_frame f;
  f.X = 105, f.Y = 105, f.Buttons[0] = PRESSED;
  Frame(f);
  EXPECT_EQ(Clicks(), 1);
  const auto notes = Messages(WIDGET_NOTIFY);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].P1, WIDGET_MOUSEENTER);
  EXPECT_EQ(notes[1].P1, WIDGET_LBUTTONDOWN);
  EXPECT_EQ(notes[1].P2, 2);

  Widgets.Enable(2, 0);
  Log().clear();
  // A release comes between the two presses, so the second one is a new press and not a button
  // still held.
  f.Buttons[0] = RELEASED;
  Frame(f);
  f.Buttons[0] = PRESSED;
  Frame(f);
  EXPECT_EQ(Clicks(), 1);
  // The root below took the press instead.
  ASSERT_EQ(Messages(WIDGET_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Messages(WIDGET_LBUTTONDOWN)[0].Id, 1u);
}

TEST_F(WidgetProcs, ALabelDrawsItsTextAndTheCloneOwnsItsOwnCopy) {
  {
    text_widget label;
    Place(label, 5, 0, 12, 34, 0, 0, TextWidgetProc, WIDGET_VISIBLE);
    label.Font = 0;
    label.Scale = 0.5f;
    label.Colour = 0x80FF0000;
    label.SetText(u"Best");
    Widgets.Add(label);
    label.SetText(u"changed");
  }  // the builder's template goes away ...
  recording_target target;
  Widgets.Draw(&target);  // ... and the clone still draws its own text
  ASSERT_EQ(Services.Texts.size(), 1u);
  EXPECT_EQ(Services.Texts[0].Text, u"Best");
  EXPECT_EQ(Services.Texts[0].X, 12);
  EXPECT_EQ(Services.Texts[0].Y, 34);
  EXPECT_FLOAT_EQ(Services.Texts[0].Scale, 0.5f);
  EXPECT_EQ(Services.Texts[0].Colour, 0x80FF0000u);
  // Without services a label measures nothing and draws nothing.
  text_widget bare;
  // Set to 7 beforehand, so that the 0 below shows that SetText wrote the width even without
  // services.
  bare.Width = 7;
  bare.SetText(u"abc");
  EXPECT_EQ(bare.Width, 0);
  EXPECT_EQ(bare.GetType(), WIDGET_TYPE_TEXT);
}

TEST_F(WidgetProcs, ATemplateMeasuresWithTheRunningProgramsServices) {
  // A widget that belongs to no widget system measures through the one in g_game_system. That is
  // System.Widgets, not the fixture's own Widgets, so the services have to be set here too.
  System.Widgets.Services = &Services;
  text_widget label;  // not added anywhere yet: builders centre labels by it
  label.Scale = 2.0f;
  // Seven characters of 10 pixels at scale 2 give 140, and the line height of 20 becomes 40.
  label.SetText(u"Options");
  EXPECT_EQ(label.Width, 140);
  EXPECT_EQ(label.Height, 40);
}

TEST_F(WidgetProcs, TypesAndDefaultProcsOfTheClasses) {
  const widget w;
  const text_widget t;
  const edit_widget e;
  const buffer_widget b;
  const frame_widget f;
  const image_widget i;
  EXPECT_EQ(w.GetType(), 0x7000u);
  EXPECT_EQ(t.GetType(), 0x7300u);
  EXPECT_EQ(e.GetType(), 0x7310u);
  EXPECT_EQ(b.GetType(), 0x7400u);
  EXPECT_EQ(f.GetType(), 0x7410u);
  EXPECT_EQ(i.GetType(), 0x7500u);
  EXPECT_EQ(w.Flags, 5u);
  EXPECT_EQ(w.Proc, &WidgetProc);
  EXPECT_EQ(t.Proc, &WidgetProc);
  // A new edit widget has the proc of a label; to take keys it must be given EditWidgetProc, as
  // the edit field tests do. In the same way a new frame gets a proc that does not draw.
  EXPECT_EQ(e.Proc, &TextWidgetProc);
  EXPECT_EQ(f.Proc, &FrameWidgetDefaultProc);
  EXPECT_EQ(i.Proc, &WidgetProc);
  // The clone keeps the concrete type although it is held as a plain widget. The caller owns it
  // and frees it through Delete(1).
  widget* clone = e.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetType(), 0x7310u);
  clone->Delete(1);
}

// ---- frames ----

void MakeFrame(frame_widget& f, uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t w, int32_t h,
               widget_proc proc = FrameWidgetProc) {
  Place(f, id, parent, x, y, w, h, proc);
  f.BorderWidth = 2;
  f.BorderColour = 0xFF0000FF;
  f.FillColour = 0x80FFFFFF;
  // 1 is the resting state of a frame that can be dragged; it becomes 2 during a drag and returns
  // to 1 afterwards.
  f.DragState = 1;
  // Comes last because the vertices are computed from the position, size, border and colours set
  // above; later changes to those fields need another build.
  f.BuildGeometry();
}

TEST_F(WidgetProcs, FrameGeometryIsTheBorderRectangleThenTheFill) {
  frame_widget f;
  MakeFrame(f, 1, 0, 10, 20, 100, 50);
  ASSERT_TRUE(f.Resource);
  const coloured_vertex* v = f.Resource.Get()->Vertices();
  // The border reaches 2 pixels beyond the frame on each side: x from 10 - 2 = 8 to 110 + 2 = 112,
  // y from 18 to 72. Each rectangle is two triangles that share the diagonal from bottom left to
  // top right. The fill comes second so that it lies over the border.
  const float expected[12][2] = {{8, 18},  {112, 18}, {8, 72},  {112, 72}, {8, 72},  {112, 18},
                                 {10, 20}, {110, 20}, {10, 70}, {110, 70}, {10, 70}, {110, 20}};
  for (int i = 0; i < 12; ++i) {
    EXPECT_FLOAT_EQ(v[i].X, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].Y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].Z, 0.5f);
    EXPECT_FLOAT_EQ(v[i].Rhw, 1.0f);
    EXPECT_EQ(v[i].Colour, i < 6 ? 0xFF0000FFu : 0x80FFFFFFu) << i;
  }
}

TEST_F(WidgetProcs, AFrameCloneKeepsDrawingAfterTheTemplateDropsItsGeometry) {
  {
    frame_widget t;
    MakeFrame(t, 1, 0, 0, 0, 40, 30);
    Widgets.Add(t);
    // Gives up the template's hold on the geometry; the clone has its own, so the vertices live
    // on. The next MakeFrame builds new ones for the second frame.
    t.Resource = nullptr;  // what the builders do after each Add
    MakeFrame(t, 2, 0, 100, 0, 40, 30);
    Widgets.Add(t);
  }  // this time the template dies without clearing: nothing is lost either
  recording_target target;
  Widgets.Draw(&target);
  ASSERT_EQ(target.Triangles.size(), 2u);
  EXPECT_EQ(target.Triangles[0].size(), 12u);
  // Vertex 6 is the top left corner of the fill, so its X equals the frame's X. The drag tests use
  // the same index.
  EXPECT_FLOAT_EQ(target.Triangles[0][6].X, 0.0f);
  EXPECT_FLOAT_EQ(target.Triangles[1][6].X, 100.0f);
}

TEST_F(WidgetProcs, ADefaultFrameNeitherDrawsNorDrags) {
  frame_widget t;
  MakeFrame(t, 1, 0, 0, 0, 40, 30, FrameWidgetDefaultProc);
  Widgets.Add(t);
  recording_target target;
  Widgets.Draw(&target);
  EXPECT_TRUE(target.Triangles.empty());
}

class FrameDrag : public WidgetProcs {
 protected:
  void SetUp() override {
    WidgetProcs::SetUp();
    // The tree is root 1, frame 2 in it, frame 3 and plain widget 5 in frame 2, and widget 4 in
    // frame 3. Positions are in screen coordinates, not relative to the parent, so a drag has to
    // move the children explicitly.
    AddPlain(Widgets, 1, 0, 0, 0, 800, 600);  // root
    frame_widget f;
    MakeFrame(f, 2, 1, 100, 100, 200, 150);
    Widgets.Add(f);
    MakeFrame(f, 3, 2, 120, 120, 50, 20);  // a child frame
    Widgets.Add(f);
    AddPlain(Widgets, 4, 3, 125, 125, 10, 10);  // a grandchild
    AddPlain(Widgets, 5, 2, 200, 200, 10, 10);  // a plain child
    Log().clear();
  }
  // A frame of input with the left button in `state` at (x, y).
  void Mouse(uint8_t state, int32_t x, int32_t y) {
    input_frame f;
    f.Buttons[0] = state;
    // The movement is taken from the last position before LastX and LastY are overwritten below;
    // in the other order it would be 0 in each frame.
    f.DX = x - LastX;
    f.DY = y - LastY;
    f.X = LastX = x;
    f.Y = LastY = y;
    Frame(f);
  }
  // The cast is unchecked, so the id must be that of a frame, here 2 or 3.
  frame_widget* FrameOf(uint32_t id) { return static_cast<frame_widget*>(Widgets.Find(id)); }

  int32_t LastX = 0, LastY = 0;
};

TEST_F(FrameDrag, DraggingMovesTheFrameAndItsDirectChildrenOnly) {
  // Brings the pointer over the frame before the press, so the enter notification comes first and
  // the press second. (110, 110) lies in frame 2 but outside frame 3, which starts at (120, 120).
  Mouse(UP, 110, 110);
  Mouse(PRESSED, 110, 110);
  EXPECT_EQ(Widgets.Capture, 2u);
  EXPECT_EQ(FrameOf(2)->DragState, 2u);
  // The grab offset is the pointer minus the frame's corner, 110 - 100 = 10. During the drag the
  // frame stands at the pointer minus this offset.
  EXPECT_EQ(FrameOf(2)->GrabX, 10);
  // The parent hears of the press.
  ASSERT_EQ(Messages(WIDGET_NOTIFY).size(), 2u);
  EXPECT_EQ(Messages(WIDGET_NOTIFY)[1].P1, WIDGET_LBUTTONDOWN);
  // 140 - 10 puts the frame at 130. Its direct children move by the same 30 pixels, from 120 to
  // 150 and from 200 to 230, and the geometry of both frames is rebuilt to match.
  Mouse(HELD, 140, 110);
  EXPECT_EQ(FrameOf(2)->X, 130);
  EXPECT_EQ(FrameOf(2)->Y, 100);
  EXPECT_EQ(FrameOf(3)->X, 150);
  EXPECT_FLOAT_EQ(FrameOf(3)->Resource.Get()->Vertices()[6].X, 150.0f);
  EXPECT_FLOAT_EQ(FrameOf(2)->Resource.Get()->Vertices()[6].X, 130.0f);
  EXPECT_EQ(Widgets.Find(5)->X, 230);
  EXPECT_EQ(Widgets.Find(4)->X, 125);  // grandchild stays
  // Moving far outside keeps dragging through the capture.
  Mouse(HELD, 700, 10);
  EXPECT_EQ(FrameOf(2)->X, 690);
  EXPECT_EQ(FrameOf(2)->Y, 0);
  Mouse(RELEASED, 700, 10);
  EXPECT_EQ(FrameOf(2)->DragState, 1u);
  EXPECT_EQ(Widgets.Capture, 0u);
  Mouse(UP, 720, 30);
  EXPECT_EQ(FrameOf(2)->X, 690);
}

TEST_F(FrameDrag, ADragEndsWhenTheButtonIsUpAfterAnApplicationSwitch) {
  Mouse(UP, 110, 110);
  Mouse(PRESSED, 110, 110);
  Mouse(HELD, 120, 110);
  EXPECT_EQ(FrameOf(2)->X, 110);
  // Switched away and back: the input comes back with the button up and no
  // release frame in between.
  Mouse(UP, 300, 300);
  // The frame with the button up ends the drag before any movement is applied; otherwise X would
  // be 300 - 10 = 290.
  EXPECT_EQ(FrameOf(2)->X, 110);
  EXPECT_EQ(FrameOf(2)->DragState, 1u);
  EXPECT_EQ(Widgets.Capture, 0u);
  Mouse(UP, 400, 400);
  EXPECT_EQ(FrameOf(2)->X, 110);
}

TEST_F(FrameDrag, AFixedFrameNotifiesButNeverDragsOrCaptures) {
  // The proc is replaced on the stored clone, so the frame keeps its place, geometry and children
  // and differs just in how it answers messages.
  FrameOf(2)->Proc = FixedFrameWidgetProc;
  Mouse(UP, 110, 110);
  Mouse(PRESSED, 110, 110);
  EXPECT_EQ(Widgets.Capture, 0u);
  ASSERT_EQ(Messages(WIDGET_NOTIFY).size(), 2u);
  EXPECT_EQ(Messages(WIDGET_NOTIFY)[1].P1, WIDGET_LBUTTONDOWN);
  // A draggable frame would now be at 150 - 10 = 140.
  Mouse(HELD, 150, 150);
  EXPECT_EQ(FrameOf(2)->X, 100);
  recording_target target;
  Widgets.Draw(&target);
  EXPECT_EQ(target.Triangles.size(), 2u);  // it still draws, and so does its child
}

// ---- images ----

TEST_F(WidgetProcs, AnImageDrawsItsTextureAtItsPositionThroughTheSprite) {
  image_widget t;
  Place(t, 1, 0, 30, 40, 160, 120, ImageWidgetProc);
  // An invented address that is compared and not read through; the recording sprite only has to
  // pass it back.
  const texture* picture = reinterpret_cast<const texture*>(0x1234);
  t.Texture = picture;
  t.Colour = 0x80FFFFFF;
  Widgets.Add(t);
  recording_target target;
  Widgets.Draw(&target);
  ASSERT_EQ(target.Recorder.Calls.size(), 1u);
  const sprite_call& c = target.Recorder.Calls[0];
  EXPECT_EQ(c.Image, picture);
  EXPECT_FALSE(c.HasSource);
  EXPECT_FALSE(c.HasCentre);
  // The scale stays 1 although the widget is 160 x 120: the size serves the hit test and does not
  // stretch the picture.
  EXPECT_FLOAT_EQ(c.Scaling.X, 1.0f);
  EXPECT_FLOAT_EQ(c.Scaling.Y, 1.0f);
  EXPECT_FLOAT_EQ(c.Translation.X, 30.0f);
  EXPECT_FLOAT_EQ(c.Translation.Y, 40.0f);
  EXPECT_FLOAT_EQ(c.Rotation, 0.0f);
  EXPECT_EQ(c.Colour, 0x80FFFFFFu);
  EXPECT_EQ(target.Recorder.Begins, 1);
  EXPECT_EQ(target.Recorder.Ends, 1);
  // Without a sprite nothing is drawn, and nothing breaks.
  target.HasSprite = false;
  Widgets.Draw(&target);
  EXPECT_EQ(target.Recorder.Calls.size(), 1u);
}

// ---- the edit field ----

class EditField : public WidgetProcs {
 protected:
  void SetUp() override {
    WidgetProcs::SetUp();
    AddPlain(Widgets, 1, 0, 0, 0, 800, 600);
    edit_widget t;
    Place(t, 2, 1, 100, 50, 0, 0, EditWidgetProc);
    t.Colour = 0xFFFFFF00;
    t.SetText(u"AB      ");
    Widgets.Add(t);
    // The template was measured through System.Widgets, which has no services in these tests, so
    // its size is 0. Measuring the stored copy gives it 80 x 20 pixels, which the click test needs
    // in order to hit it.
    Edit()->Measure();
    Log().clear();
  }
  edit_widget* Edit() { return static_cast<edit_widget*>(Widgets.Find(2)); }
  std::u16string Text() { return Edit()->Text; }
  // Sent straight to the field, so the editing tests do not depend on the focus.
  void Key(uint32_t code) { Widgets.Send(2, WIDGET_KEYDOWN, code, 0); }
  size_t Changes() { return CountNotes(WIDGET_EDIT_CHANGED); }
  size_t CountNotes(uint32_t code) {
    size_t n = 0;
    for (const logged_message& m : Messages(WIDGET_NOTIFY))
      if (m.P1 == static_cast<intptr_t>(code) && m.P2 == 2) ++n;
    return n;
  }
};

// Keys arrive as key codes, not characters, so their order is not alphabetical; EditKeyCharacter
// turns the typing ones into letters, digits or a blank.
constexpr uint32_t kBackspace = 0x0E, kEnter = 0x1C, kHome = 0xC7, kLeft = 0xCB, kRight = 0xCD, kEnd = 0xCF,
                   kDelete = 0xD3, kKeyX = 0x2D, kKeyA = 0x1E, kKeyZ = 0x2C;

TEST_F(EditField, SetTextFixesTheLengthAndPutsTheCursorAfterTheText) {
  EXPECT_EQ(Edit()->Length, 8);
  EXPECT_EQ(Edit()->Cursor, 2);
  struct end_case {
    const char16_t* Text;
    int32_t Cursor;
  };
  // The cursor goes behind the last character that is not blank, but no further than the last
  // cell. In "  A B   " the B is at 4, so the cursor is 5; the full "ABCDEFGH" would give 8 and is
  // held at 7.
  const end_case cases[] = {{u"        ", 0}, {u"ABCDEFGH", 7}, {u"A       ", 1}, {u"  A B   ", 5}};
  for (const end_case& c : cases) {
    Widgets.Send(2, WIDGET_EDIT_SETTEXT, reinterpret_cast<intptr_t>(c.Text), 0);
    EXPECT_EQ(Edit()->Cursor, c.Cursor) << std::string(c.Text, c.Text + 8);
    // Moved away first, so that the End key has to find the position again by itself.
    Edit()->Cursor = 3;
    Key(kEnd);
    EXPECT_EQ(Edit()->Cursor, c.Cursor);
  }
}

TEST_F(EditField, EditingKeysTable) {
  struct edit_case {
    int32_t Cursor;
    std::vector<uint32_t> Keys;
    const char16_t* Text;
    int32_t After;
    size_t Changes;
  };
  // The text keeps its 8 cells: deleting pulls the rest left and adds a blank at the end,
  // inserting pushes the last cell out. From cursor 1, two X turn "AB" into "AXB" and then "AXXB",
  // with the cursor at 3. In the last cell a key replaces the character and the cursor stays at 7.
  // Keys that change nothing send no change notification.
  const edit_case cases[] = {
      {2, {kBackspace}, u"A       ", 1, 1},
      {0, {kBackspace}, u"AB      ", 0, 0},
      {0, {kDelete}, u"B       ", 0, 1},
      {2, {kHome, kKeyX}, u"XAB     ", 1, 1},
      {2, {kLeft, kLeft, kLeft}, u"AB      ", 0, 0},
      {6, {kRight, kRight, kRight}, u"AB      ", 7, 0},
      {7, {kKeyX}, u"AB     X", 7, 1},
      {7, {kKeyX, kKeyA}, u"AB     A", 7, 2},
      {1, {kKeyX, kKeyX}, u"AXXB    ", 3, 2},
  };
  for (const edit_case& c : cases) {
    Widgets.Send(2, WIDGET_EDIT_SETTEXT, reinterpret_cast<intptr_t>(u"AB      "), 0);
    // Set after the text, because setting the text moves the cursor; the log is cleared last so
    // that just the keys below are counted.
    Edit()->Cursor = c.Cursor;
    Log().clear();
    for (uint32_t k : c.Keys) Key(k);
    EXPECT_EQ(Text(), c.Text) << "case from cursor " << c.Cursor;
    EXPECT_EQ(Edit()->Cursor, c.After);
    EXPECT_EQ(Changes(), c.Changes);
    EXPECT_EQ(Text().size(), 8u);
  }
}

TEST_F(EditField, OnlyCharacterKeysThatTheFontCanDrawAreTyped) {
  Services.Missing.push_back(u'Z');
  // Escape, Shift, F1, Up, keypad Enter, Insert, Tab, minus; and a letter
  // that the font lacks.
  const uint32_t silent[] = {0x01, 0x2A, 0x3B, 0xC8, 0x9C, 0xD2, 0x0F, 0x0C, kKeyZ};
  for (uint32_t code : silent) {
    Key(code);
    EXPECT_EQ(Text(), u"AB      ") << std::hex << code;
  }
  EXPECT_EQ(Changes(), 0u);
  EXPECT_EQ(Edit()->Cursor, 2);
  // Digits and the space bar type.
  Key(0x0B);
  Key(0x39);
  Key(0x02);
  EXPECT_TRUE(Text() == u"AB0 1   ");
  EXPECT_EQ(Changes(), 3u);
  EXPECT_EQ(EditKeyCharacter(0x10), u'Q');
  EXPECT_EQ(EditKeyCharacter(0x32), u'M');
  // 0 is the answer for a key that types no character.
  EXPECT_EQ(EditKeyCharacter(0x33), 0);
}

TEST_F(EditField, AFieldNeverEditsPastItsText) {
  // A template whose length was set by hand but which never got its text.
  edit_widget t;
  Place(t, 3, 1, 0, 0, 10, 10, EditWidgetProc);
  // Length and Cursor now point beyond the empty text, so the editing keys must go by the real
  // size of the text and not by Length.
  t.Length = 10;
  t.Cursor = 4;
  Widgets.Add(t);
  Widgets.Send(3, WIDGET_KEYDOWN, kKeyX, 0);
  Widgets.Send(3, WIDGET_KEYDOWN, kDelete, 0);
  Widgets.Send(3, WIDGET_KEYDOWN, kBackspace, 0);
  recording_target target;
  // With the focus, drawing also takes the caret path, which measures the text before the cursor,
  // here 4 cells that do not exist.
  Widgets.SetFocus(3);
  Widgets.Draw(&target);
  EXPECT_EQ(std::u16string(static_cast<edit_widget*>(Widgets.Find(3))->Text), u"");
  // An empty text makes a field that takes nothing.
  Widgets.Send(2, WIDGET_EDIT_SETTEXT, reinterpret_cast<intptr_t>(u""), 0);
  EXPECT_EQ(Edit()->Length, 0);
  EXPECT_EQ(Edit()->Cursor, 0);
  Key(kKeyX);
  EXPECT_EQ(Text(), u"");
  EXPECT_EQ(Changes(), 0u);
}

TEST_F(EditField, AChangeRemeasuresAndEnterNotifies) {
  // Zeroed so that a new measurement shows: typing restores 80, while the Home and Enter keys
  // further down leave the 0 in place.
  Edit()->Width = 0;
  Key(kKeyX);
  EXPECT_EQ(Edit()->Width, 80);  // "ABX" and five blanks, 10 pixels each
  Edit()->Width = 0;
  Key(kHome);
  Key(kEnter);
  EXPECT_EQ(Edit()->Width, 0);  // neither moves nor Enter change the text
  EXPECT_EQ(CountNotes(WIDGET_EDIT_ENTER), 1u);
  // Key releases are no edits.
  Widgets.Send(2, WIDGET_KEYUP, kKeyX, 0);
  EXPECT_EQ(Text(), u"ABX     ");
}

TEST_F(EditField, AClickTakesTheFocusNotifiesAndClicks) {
  // The focus is first given to the root, so that finding it on the field afterwards proves the
  // click moved it.
  Widgets.SetFocus(1);
  input_frame f;
  f.X = 110, f.Y = 55, f.Buttons[0] = PRESSED;
  Frame(f);
  EXPECT_EQ(Widgets.Focus, 2u);
  const auto notes = Messages(WIDGET_NOTIFY);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].P1, WIDGET_MOUSEENTER);
  // The field reports its own click before the general notification of the press, and the pointer
  // entering comes before both.
  EXPECT_EQ(notes[1].P1, WIDGET_EDIT_CLICKED);
  EXPECT_EQ(notes[2].P1, WIDGET_LBUTTONDOWN);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(EditField, TheCaretBlinksWithTheStepsAndIsMeasuredOverTheTextBeforeTheCursor) {
  recording_target target;
  struct caret_case {
    bool Focus;
    uint32_t Ticks;
    bool Shown;
  };
  // The caret is on for 8 ticks and off for 8, which means it shows while the bit of value 8 in
  // the tick count is clear: 7 shows, 8 and 15 do not, 16 does again. 0xFFFFFFF7 has that bit
  // clear, so large counts follow the same rule. Without the focus no caret is drawn.
  const caret_case cases[] = {{true, 0, true},  {true, 7, true},   {true, 8, false},         {true, 15, false},
                              {true, 16, true}, {false, 3, false}, {true, 0xFFFFFFF7u, true}};
  for (const caret_case& c : cases) {
    // The fake services collect the drawn texts, so the list is emptied before each case to make
    // its size tell whether a caret was drawn.
    Services.Texts.clear();
    Services.Ticks = c.Ticks;
    Widgets.SetFocus(c.Focus ? 2 : 1);
    Widgets.Draw(&target);
    ASSERT_EQ(Services.Texts.size(), c.Shown ? 2u : 1u) << c.Ticks;
    EXPECT_EQ(Services.Texts.back().Text, u"AB      ");  // the text goes over the caret
    if (!c.Shown) continue;
    const text_call& caret = Services.Texts[0];
    EXPECT_EQ(caret.Text, u"_");
    // The field's left edge plus the width of "AB", two characters of 10 pixels.
    EXPECT_EQ(caret.X, 100 + 20);
    EXPECT_EQ(caret.Y, 50);
    EXPECT_FLOAT_EQ(caret.Scale, 1.0f);
    EXPECT_EQ(caret.Colour, 0xFFFFFF00u);
  }
  // At the cursor 0 the caret stands at the field's left edge.
  Edit()->Cursor = 0;
  Services.Texts.clear();
  Services.Ticks = 0;
  Widgets.SetFocus(2);
  Widgets.Draw(&target);
  EXPECT_EQ(Services.Texts.at(0).X, 100);
  EXPECT_EQ(Text(), u"AB      ");
}

}  // namespace
