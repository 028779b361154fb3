/*
 * Checks the main menu, its animated background and the exit screen at two screen sizes, and the
 * border pieces drawn around a frame. The Menus tests build an engine with a shell and game,
 * create a screen, send mouse and key events through the widget system and read the widgets and
 * world objects back; positions are given relative to the screen's centre or edges so that one
 * test serves both sizes. Where the code draws random numbers the tests script them. The
 * FrameDecoration tests need only a bare engine and shell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_system.h"
#include "engine/math3d.h"
#include "engine/random.h"
#include "engine/widget_fakes.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "shell/world_view.h"
#include "shell_harness.h"
#include "world/brick.h"
#include "world/craft.h"
#include "world/game.h"
#include "world/object_template.h"
#include "world/world.h"

namespace {

// A started-looking engine of a given screen size with the shell and its
// game, the English texts and a font of 10 x 20 glyphs; no pictures.
class Menus : public ::testing::TestWithParam<int>, protected shell_harness {
 protected:
  // The test parameter is the screen width; the height follows at 4:3, so 800 gives 600 and 640
  // gives 480.
  void SetUp() override {
    Width = GetParam();
    Height = Width * 3 / 4;
    Start(Width, Height, ZARVO_GAME_DIR);
  }
  void TearDown() override {
    Stop();
    // Drops scripted random values that a test left unused, so they cannot steer the next one.
    RandClearScript();
  }
  void Move(int32_t x, int32_t y) { System.Widgets.DispatchMouse(x, y, WIDGET_MOUSEMOVE); }

  int32_t Width = 0, Height = 0;
};

}  // namespace

TEST_P(Menus, MainMenuLayout) {
  // Starts from the opposite state, so GAME_RUNNING below can only come from CreateMainMenu.
  Shell.Game->SetState(GAME_STOPPED);
  ASSERT_EQ(Shell.CreateMainMenu(), 0);
  const int32_t cx = Width / 2, cy = Height / 2;
  EXPECT_EQ(System.Video.CursorVisible, 1);
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);

  const std::vector<uint32_t> ids = ListIds();
  std::vector<uint32_t> want = {0x808, 0x800, 0x801, 0x810, 0x802, 0x803, 0x804, 0x806, 0x809};
  // The last 24 ids are the border pieces of the 200 x 270 panel, the same number the
  // FrameDecoration test finds for that size.
  for (uint32_t id = 0x815; id < 0x815 + 24; ++id) want.push_back(id);
  EXPECT_EQ(ids, want);

  ExpectAt(0x808, 0, 0, Width, Height);
  ExpectAt(0x800, 0, 0, Width, Height);
  ExpectAt(0x801, cx - 100, cy - 195, 200, 270);
  ExpectAt(0x810, cx - 100, cy - 185, 200, 50);
  // The buttons are 50 apart, except that the slot at cy - 30 between the third and the fourth
  // stays empty.
  const int32_t button_y[] = {cy - 180, cy - 130, cy - 80, cy + 20};
  const uint32_t buttons[] = {0x802, 0x803, 0x804, 0x806};
  for (int i = 0; i < 4; ++i) {
    ExpectAt(buttons[i], cx - 90, button_y[i], 200, 50);
    EXPECT_EQ(W(buttons[i])->ParentId, 0x801u);
    EXPECT_EQ(W(buttons[i])->Flags, WIDGET_ENABLED | WIDGET_VISIBLE);
  }
  ExpectAt(0x809, Width - 138, Height - 202, 128, 192);
  EXPECT_EQ(static_cast<image_widget*>(W(0x809))->Colour, 0x80FFFFFFu);
  EXPECT_EQ(W(0x810)->Flags, 0u);
  EXPECT_EQ(W(0x808)->ParentId, 0x800u);
  EXPECT_EQ(W(0x808)->GetType(), WIDGET_TYPE_WORLD_VIEW);
  EXPECT_EQ(static_cast<world_view_widget*>(W(0x808))->World, Shell.Game->World);
  EXPECT_EQ(static_cast<world_view_widget*>(W(0x808))->Parallax, System.Config.PerspectiveEffect);
  EXPECT_EQ(W(0x800)->ParentId, 0u);
  EXPECT_EQ(System.Widgets.Focus, 0x800u);
  ASSERT_NE(W(0x800)->UserData, 0u);
  // The screen's UserData holds the address of its menu_state, and Owner there points back at the
  // screen; the two must stay paired.
  EXPECT_EQ(reinterpret_cast<menu_state*>(W(0x800)->UserData)->Owner, W(0x800));
  EXPECT_EQ(std::u16string(static_cast<text_widget*>(W(0x802))->Text), u"Play");
  EXPECT_EQ(std::u16string(static_cast<text_widget*>(W(0x806))->Text), u"Exit");
  if (Width == 800) {  // the figures as an 800 x 600 player sees them
    ExpectAt(0x801, 300, 105, 200, 270);
    ExpectAt(0x806, 310, 320, 200, 50);
    ExpectAt(0x809, 662, 398, 128, 192);
  }
}

TEST_P(Menus, HighlightFollowsThePointerOverTheChoices) {
  Shell.CreateMainMenu();
  const int32_t cx = Width / 2, cy = Height / 2;
  // "Exit" covers cy + 20 to cy + 70. The highlight sits 10 pixels left of a button and 5 above
  // it, hence cx - 100 and cy + 15.
  Move(cx, cy + 40);  // over "Exit"
  EXPECT_EQ(W(0x810)->Flags, WIDGET_VISIBLE);
  EXPECT_EQ(W(0x810)->X, cx - 100);
  EXPECT_EQ(W(0x810)->Y, cy + 15);
  Move(cx, cy - 5);  // the empty slot between "Options" and "Exit"
  EXPECT_EQ(W(0x810)->Flags, 0u);
  Move(cx, cy - 160);  // over "Play"
  EXPECT_EQ(W(0x810)->Flags, WIDGET_VISIBLE);
  EXPECT_EQ(W(0x810)->Y, cy - 185);
  Move(5, 5);  // the background
  EXPECT_EQ(W(0x810)->Flags, 0u);
}

TEST_P(Menus, BackgroundClickHitsTheObjectUnderThePointer) {
  world* w = Shell.Game->World;
  brick* target = nullptr;
  // Looks for the first brick kind that survives one hit, so that Damage can be read afterwards.
  // Anything else spawned on the way is removed, or it would stand in the same spot and could take
  // the click.
  for (uint32_t kind = 0x101; kind <= 0x140 && !target; ++kind) {
    const object_template* t = w->Templates.Find(kind);
    if (!t) continue;
    game_object* o = w->Spawn(t, 2.0f, 2.0f, 3.84f, 0);
    if (o && o->GetType() == kTypeBrick && static_cast<brick*>(o)->HitPoints() >= 2) {
      target = static_cast<brick*>(o);
    } else if (o) {
      w->RemoveObject(o);
    }
  }
  ASSERT_NE(target, nullptr);
  Shell.CreateMainMenu();
  const viewport3 v{0, 0, static_cast<float>(Width), static_cast<float>(Height), 0, 1};
  // Projects the brick's centre to screen pixels, so the click must be traced back through the
  // same projection and view to find it.
  const vector3 s = Vec3Project({0, 0, 0}, v, w->Projection, w->View, MatrixTranslation(2.0f, 2.0f, 3.84f));
  System.Widgets.DispatchMouse(static_cast<int32_t>(s.X), static_cast<int32_t>(s.Y), WIDGET_LBUTTONDOWN);
  EXPECT_EQ(target->Damage, 1);
  System.Widgets.DispatchMouse(2, Height - 2, WIDGET_LBUTTONDOWN);  // empty space: nothing
  EXPECT_EQ(target->Damage, 1);
}

TEST_P(Menus, ExitOpensTheExitScreenWhichEndsOnAPressOrKey) {
  Shell.CreateMainMenu();
  const int32_t cx = Width / 2, cy = Height / 2;
  System.Widgets.DispatchMouse(cx, cy + 40, WIDGET_LBUTTONDOWN);
  EXPECT_EQ(W(SCREEN_MAIN_MENU), nullptr);
  EXPECT_EQ(W(0x808), nullptr);
  ASSERT_NE(W(SCREEN_OUTRO), nullptr);
  // The exit screen takes both capture and focus, so a press anywhere and a key of any kind reach
  // it.
  EXPECT_EQ(System.Widgets.Capture, SCREEN_OUTRO);
  EXPECT_EQ(System.Widgets.Focus, SCREEN_OUTRO);
  ExpectAt(0xd64, cx - 395, cy - 210, 256, 192);
  ExpectAt(0xdc8, cx + 135, cy - 210, 256, 192);
  ExpectAt(0xe2c, cx - 130, cy - 270, 256, 192);
  // The first frame starts at (cx - 383, cy - 211), and a corner piece lies 20 pixels up and to
  // the left of its frame.
  ExpectAt(0xd65, cx - 383 - 20, cy - 211 - 20, 40, 40);  // the first piece of the first frame
  ExpectAt(0xd07, Width - 138, Height - 202, 128, 192);
  ASSERT_NE(W(0xd06), nullptr);
  EXPECT_EQ(W(0xd02)->GetType(), WIDGET_TYPE_WORLD_VIEW);

  // Neither a right press nor a key release may end the program; only a key going down or a left
  // press does.
  System.Widgets.DispatchMouse(5, 5, WIDGET_RBUTTONDOWN);
  System.Widgets.DispatchKey(WIDGET_KEYUP, 0x1C);
  EXPECT_EQ(System.QuitRequested, 0);
  System.Widgets.DispatchKey(WIDGET_KEYDOWN, 0x1C);
  EXPECT_EQ(System.QuitRequested, 1);
  // Cleared so that the left press is proved by itself and not by the key before it.
  System.QuitRequested = 0;
  System.Widgets.DispatchMouse(5, 5, WIDGET_LBUTTONDOWN);
  EXPECT_EQ(System.QuitRequested, 1);
}

TEST_P(Menus, ExitPicturesAreThreeConsecutiveOnes) {
  for (int32_t r : {0, 32767, 16000}) {
    SCOPED_TRACE(r);
    for (int i = 0; i < IMAGE_COUNT; ++i) Shell.Images[i] = nullptr;
    static char slots[IMAGE_COUNT];
    // The pointers are only addresses within slots, never real textures; subtracting the start of
    // the array from one gives back its image index.
    for (int i = 223; i <= 230; ++i) Shell.Images[i] = reinterpret_cast<texture*>(&slots[i]);
    RandScript({r});
    Shell.CreateOutroScreen();
    const int k =
        static_cast<int>(reinterpret_cast<const char*>(static_cast<image_widget*>(W(0xd64))->Texture) - slots);
    EXPECT_GE(k, 223);
    // The first index may be at most 228, because the other two pictures are the next ones and 228
    // + 2 = 230 is the last filled slot.
    EXPECT_LE(k, 228);
    EXPECT_EQ(static_cast<image_widget*>(W(0xdc8))->Texture, Shell.Images[k + 1]);
    EXPECT_EQ(static_cast<image_widget*>(W(0xe2c))->Texture, Shell.Images[k + 2]);
    // The screen goes before its images are cleared, and the next turn creates the same ids again.
    System.Widgets.Remove(W(SCREEN_OUTRO));
    System.Widgets.Purge();
    for (int i = 0; i < IMAGE_COUNT; ++i) Shell.Images[i] = nullptr;
  }
}

TEST_P(Menus, BackgroundViewSilencesTheGameAndSendsScoutsNowAndThen) {
  Shell.CreateMainMenu();
  world* w = Shell.Game->World;
  const uint32_t before = w->Objects.Count();

  // A step whose low byte is not 0 draws nothing.
  Shell.TickCount = 0x101;
  Shell.Game->Tick = 40;
  // These zeros would win the chance if they were drawn, so an unwanted draw would show up as an
  // extra object.
  RandScript({0, 0, 0, 0, 0, 0});
  System.Widgets.Update();
  EXPECT_EQ(Shell.Game->Tick, 1u);
  EXPECT_EQ(w->Objects.Count(), before);

  // Chance lost.
  Shell.TickCount = 0x200;
  RandScript({32767});
  System.Widgets.Update();
  EXPECT_EQ(w->Objects.Count(), before);

  // Chance won: side 1 (the right edge), the second scout kind, a quarter turn.
  RandScript({0, 16383, 16383, 10000, 32767, 8192});
  System.Widgets.Update();
  ASSERT_EQ(w->Objects.Count(), before + 1);
  // New objects go to the end of the list, so the craft is the one before End().
  game_object* craft = w->Objects.Prev(w->Objects.End());
  ASSERT_EQ(craft->Template->KindId, 0x802u);
  const dReal* p = craft->GetPosition();
  EXPECT_NEAR(p[0], w->Box[3] - 0.64f, 1e-4);
  // The craft starts 0.64 inside the right edge. Along that edge the range stops 1.28 short of
  // both ends, and 16383 of 32767 puts it about halfway.
  EXPECT_NEAR(p[1], 16383.0f * ((w->Box[4] - 1.28f) - (w->Box[1] + 1.28f)) / 32767.0f + (w->Box[1] + 1.28f), 1e-4);
  EXPECT_NEAR(p[2], 3.84, 1e-5);
  EXPECT_NEAR(static_cast<fighter*>(craft)->WantedHeading, 8192.0f * 6.2831855f / 32767.0f, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, Menus, ::testing::Values(800, 640));

TEST(FrameDecoration, PiecesAroundTheRectangle) {
  game_system system;
  // The shell works through this global, so it is set before the shell exists and cleared only
  // after the inner block has destroyed it.
  g_game_system = &system;
  {
    game_shell shell;
    struct row {
      int32_t w, h;
      uint32_t pieces;
    };
    // The 24 pieces of 200 x 270 are six along the top, six rows of two at the sides and six along
    // the bottom.
    for (const row& r : {row{200, 270, 24}, row{270, 90, 18}}) {
      SCOPED_TRACE(r.w);
      system.Widgets.RemoveAll();
      ASSERT_EQ(shell.AddFrameDecoration(0x100, 0x50, 1000, 2000, r.w, r.h), 0);
      EXPECT_EQ(system.Widgets.Count(), r.pieces);
      for (uint32_t id = 0x100; id < 0x100 + r.pieces; ++id) {
        const widget* p = system.Widgets.Find(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ParentId, 0x50u);
        EXPECT_EQ(p->Flags, WIDGET_VISIBLE);
        EXPECT_EQ(p->GetType(), WIDGET_TYPE_IMAGE);
      }
    }
    // 200 x 270: corner, four top tiles, corner; the sides; the bottom.
    system.Widgets.RemoveAll();
    shell.AddFrameDecoration(0x100, 0x50, 1000, 2000, 200, 270);
    auto at = [&](uint32_t id) { return std::make_pair(system.Widgets.Find(id)->X, system.Widgets.Find(id)->Y); };
    EXPECT_EQ(at(0x100), std::make_pair(980, 1980));
    // Top tiles are 37 apart: 1020 + 3 * 37 = 1131 is the fourth. The corner follows 5 pixels
    // after the next step, at 1168 + 5 = 1173.
    EXPECT_EQ(at(0x101), std::make_pair(1020, 1984));
    EXPECT_EQ(at(0x104), std::make_pair(1131, 1984));
    EXPECT_EQ(at(0x105), std::make_pair(1173, 1980));
    EXPECT_EQ(at(0x106), std::make_pair(984, 2020));   // left of the first side row
    EXPECT_EQ(at(0x107), std::make_pair(1191, 2020));  // right of it
    EXPECT_EQ(at(0x112), std::make_pair(980, 2247));   // bottom-left: 2000 + 242 + 5
    EXPECT_EQ(at(0x113), std::make_pair(1020, 2265));
    EXPECT_EQ(at(0x117), std::make_pair(1173, 2247));
    system.Widgets.RemoveAll();
  }
  g_game_system = nullptr;
}

// A frame widened to its decoration has its top-right corner piece (40 wide)
// centred on its right edge or inside it; one pixel narrower, it would not.
TEST(FrameDecoration, WidthsThatCloseOnTheDecoration) {
  game_system system;
  g_game_system = &system;
  {
    game_shell shell;
    // The middle of the top-right corner: the second 40 x 40 piece added.
    auto corner_middle = [&](int32_t w) {
      system.Widgets.RemoveAll();
      shell.AddFrameDecoration(0x100, 0x50, 0, 0, w, 90);
      // The search starts after 0x100, the top-left corner, which is 40 wide as well and would
      // otherwise be found first.
      for (uint32_t id = 0x101; const widget* p = system.Widgets.Find(id); ++id)
        if (p->Width == 40) return p->X + 20;
      return INT32_MIN;
    };
    // 209 needs five top tiles, so the corner starts at 20 + 5 * 37 + 5 = 210 with its middle at
    // 230, and the frame grows to 230. 231 already reaches that far and stays. Without tiles the
    // middle is at 45, the smallest width given, also for 0 and -5.
    const struct {
      int32_t Asked, Given;
    } cases[] = {{200, 200}, {209, 230}, {210, 230}, {230, 230}, {231, 231}, {282, 282},
                 {283, 304}, {275, 275}, {287, 304}, {150, 156}, {0, 45},    {-5, 45}};
    for (const auto& c : cases) {
      EXPECT_EQ(DecoratedFrameWidth(c.Asked), c.Given) << c.Asked;
      EXPECT_LE(corner_middle(c.Given), c.Given) << c.Asked;
      // Only widened frames are held to the minimum; a width returned unchanged may have room to
      // spare.
      if (c.Given > c.Asked && c.Given > 0) {
        EXPECT_GT(corner_middle(c.Given - 1), c.Given - 1) << c.Asked;
      }
    }
    system.Widgets.RemoveAll();
  }
  g_game_system = nullptr;
}
