// The level editor in the running program: opened from the main menu,
// built on, test-played, saved, cleared and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "input_steps.h"
#include "platform/input_source.h"
#include "program_fixture.h"
#include "world/brick.h"
#include "world/craft.h"
#include "world/object_handles.h"
#include "world/object_types.h"

using namespace editor_test;

namespace {

class EditorProgram : public program_fixture {};

// What the editor placed, as a level file keeps it.
struct placed {
  uint32_t Kind;
  long X, Y, Z, Heading;  // thousandths
  uint32_t Colour, Stored;
  int Hinges;
  bool operator==(const placed& o) const {
    return Kind == o.Kind && X == o.X && Y == o.Y && Z == o.Z && Heading == o.Heading && Colour == o.Colour &&
           Stored == o.Stored && Hinges == o.Hinges;
  }
};
std::ostream& operator<<(std::ostream& out, const placed& p) {
  return out << std::hex << p.Kind << std::dec << " (" << p.X << "," << p.Y << "," << p.Z << ") h" << p.Heading << " c"
             << std::hex << p.Colour << " s" << p.Stored << std::dec << " j" << p.Hinges;
}

std::vector<placed> Placed(const world& w) {
  std::vector<placed> out;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    const uint32_t kind = o->Template ? o->Template->KindId : 0;
    if (kind == 0x1000 || kind == 0x1001 || (kind >= 0x701 && kind <= 0x703)) continue;  // walls, stars
    const dReal* p = o->GetPosition();
    int hinges = 0;
    for (int i = 0; o->Body && i < dBodyGetNumJoints(o->Body); ++i)
      if (dJointGetType(dBodyGetJoint(o->Body, i)) == dJointTypeHinge) ++hinges;
    out.push_back({kind, std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000),
                   std::lround(o->Heading() * 1000), o->Colour,
                   o->GetType() == kTypeStorage ? static_cast<const storage*>(o)->StoredKind : 0, hinges});
  }
  return out;
}

}  // namespace

// At 640 x 480 a unit is 62.5 pixels: screen (px, py) is world
// (1.28 + px / 62.5, 8.96 - py / 62.5); palette button i stands at
// (30 + 50 i, 12), the next-page arrow at (492, 12).
TEST_F(EditorProgram, BuildTestPlaySaveClearAndLoadALevel) {
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  scripted_file_dialog chooser;
  chooser.Answer(Path("made"));
  chooser.Answer(Path("made.lev"));

  input_steps steps(source, 5);
  // A kind from the palette placed at (x, y), and the follower taken back.
  const auto place = [&](int32_t slot, int32_t x, int32_t y) {
    steps.Click(54 + 50 * slot, 36);
    steps.Move(x, y);
    steps.Click(x, y);
    steps.Click(x, y, 1);
  };
  const auto next_page = [&] { steps.Click(500, 36); };
  const auto editor = [] { return g_game_system->Widgets.Find(SCREEN_EDITOR) != nullptr; };
  const auto the_world = [] { return g_game_shell->Game->World; };

  bool opened = false, menu_closed = false, played = false, back = false, saved = false, cleared = false;
  std::vector<placed> built, after_play, loaded;

  steps.Chord(0x12);  // E
  steps.Check([&] { opened = editor() && g_game_system->Widgets.Find(SCREEN_MAIN_MENU) == nullptr; });
  place(0, 200, 150);  // 0x101 at (4.45, 6.55)
  next_page();
  place(0, 300, 150);  // 0x10a at (6.05, 6.55)
  next_page();
  place(0, 200, 250);  // 0x111 at (4.45, 4.95)
  place(5, 300, 250);  // the pendulum 0x116 at (6.05, 4.95)
  next_page();
  place(0, 400, 150);  // the hard brick 0x121 at (7.65, 6.55)
  next_page();
  place(1, 400, 250);  // the storage box 0x142 at (7.65, 4.95)
  next_page();
  next_page();
  next_page();
  place(0, 500, 350);  // the big star 0x731 at (9.25, 3.35)
  // Link the brick at (198, 250) to the pendulum: a drag from its link button
  // (10 to the left) to the pendulum.
  steps.Move(200, 250);
  steps.Move(196, 262);
  steps.Button(0, true);
  steps.Move(300, 250);
  steps.Button(0, false);
  // The storage box's capsule: its properties button, then the tenth row.
  steps.Move(400, 250);
  steps.Click(396, 262);
  steps.Click(250, 205);
  // The star's colour: green set by a click 67 pixels along its bar, then Escape.
  steps.Move(498, 350);
  steps.Click(496, 362);
  steps.Click(287, 71);
  steps.Tap(kKeyEscape);
  // A quarter turn and a half: 45 pixels of motion with the right button.
  steps.Move(198, 150);
  steps.Button(1, true);
  steps.Move(243, 150);
  steps.Button(1, false);
  // The hard brick 2 units deeper: 10 pixels down with Control.
  steps.Move(398, 150);
  steps.Key(kKeyLeftCtrl, true);
  steps.Button(0, true);
  steps.Move(398, 160);
  steps.Button(0, false);
  steps.Key(kKeyLeftCtrl, false);
  steps.Check([&] { built = Placed(*the_world()); });
  // Test play: Play, past Get Ready, launch, and back with the developer keys.
  steps.Tap(kKeyEscape);
  steps.Click(300, 25);
  steps.Check([&] { played = g_game_system->Widgets.Find(SCREEN_PLAY) != nullptr && !editor(); });
  steps.Tap(kKeyEscape);
  steps.Move(320, 300);
  steps.Move(330, 300);
  steps.Click(330, 300);
  steps.Move(340, 300);
  steps.Chord(0x31);  // N
  steps.Check([&] {
    back = editor() && g_game_system->Widgets.Find(SCREEN_PLAY) == nullptr;
    after_play = Placed(*the_world());
  });
  // Save, Clear, Load.
  steps.Move(600, 450);
  steps.Tap(kKeyEscape);
  steps.Click(300, 75);
  steps.Check([&] {
    menu_closed = g_game_system->Widgets.Find(SCREEN_EDITOR_MENU) == nullptr;
    saved = PathExists(Path("made.lev").c_str());
  });
  steps.Move(610, 450);
  steps.Tap(kKeyEscape);
  steps.Click(300, 175);
  steps.Check([&] { cleared = Placed(*the_world()).empty(); });
  steps.Move(600, 450);
  steps.Tap(kKeyEscape);
  steps.Click(300, 125);
  steps.Check([&] { loaded = Placed(*the_world()); });

  const program_report r = Run(steps.Passes(), [&](uint64_t pass) {
    if (pass == 0 && g_game_system) g_game_system->FileDialog = &chooser;
    steps.At(pass);
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Logged("Editor dialogs initialisation"));
  ASSERT_EQ(built.size(), 7u);
  const placed want[] = {
      {0x101, 4450, 6550, 3840, -785, 0xFFFFFFFF, 0, 0},  // turned by 45 degrees
      {0x10a, 6050, 6550, 3840, 0, 0xFFFFFFFF, 0, 0},     {0x111, 4450, 4950, 3840, 0, 0xFFFFFFFF, 0, 1},
      {0x116, 6050, 4950, 3840, 0, 0xFFFFFFFF, 0, 1},     {0x121, 7650, 6550, 5840, 0, 0xFFFFFFFF, 0, 0},  // lifted
      {0x142, 7650, 4950, 3840, 0, 0xFFFFFFFF, 0x510, 0}, {0x731, 9250, 3350, 3840, 0, 0xFFFF7EFF, 0, 0},
  };
  for (size_t i = 0; i < built.size(); ++i) EXPECT_EQ(built[i], want[i]) << i;
  EXPECT_TRUE(played);
  EXPECT_TRUE(back);
  EXPECT_EQ(after_play, built);
  EXPECT_TRUE(menu_closed);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(loaded, built);
  ASSERT_EQ(chooser.Requests.size(), 2u);
  EXPECT_EQ(chooser.Requests[0].Title, "Save Level");
  EXPECT_EQ(chooser.Requests[1].Title, "Load Level");

  // The saved file plays as an episode level would.
  game g;
  ASSERT_EQ(g.LoadLevel(Path("made.lev").c_str(), nullptr), 0);
  EXPECT_EQ(Placed(*g.World), built);
  g.Start(0);
  g.SetState(GAME_RUNNING);
  for (int i = 0; i < 500; ++i) g.Step();
  for (const game_object* o = g.World->Objects.Begin(); o != g.World->Objects.End(); o = o->Next) {
    const dReal* p = o->GetPosition();
    ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
  }
}
