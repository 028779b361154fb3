#pragma once
// An 800 x 600 engine with the English texts, a font of 10 x 20 glyphs, the
// shell with its game on a level of three walls (no stars, whose random
// places would get in the way of the mouse), a scripted file
// chooser, and the level editor open on it. With no sprite the device
// viewport is the whole screen, so screen pixel (px, py) is world point
// (1.28 + 0.0128 px, 8.96 - 0.0128 py) and the play plane is at depth 3.84.
// Helpers send the mouse and keys the way the widget system's dispatch does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/file_dialog.h"
#include "engine/files_test_support.h"
#include "engine/game_system.h"
#include "engine/widget_fakes.h"
#include "engine/widget_system.h"
#include "platform/files.h"
#include "shell/editor_view.h"
#include "shell/game_shell.h"
#include "shell/screens.h"
#include "shell/world_view.h"
#include "shell_harness.h"
#include "world/game.h"
#include "world/game_object.h"
#include "world/object_template.h"
#include "world/world.h"

namespace editor_test {

constexpr uint32_t kKeyEscape = 0x01;
constexpr uint32_t kKeyLeftCtrl = 0x1D;
constexpr uint32_t kKeyLeftShift = 0x2A;

// The screen pixel of a world point on the default camera at 800 x 600.
inline int32_t PixelX(double x) { return static_cast<int32_t>((x - 1.28) / 0.0128); }
inline int32_t PixelY(double y) { return static_cast<int32_t>((8.96 - y) / 0.0128); }

class editor_fixture : public ::testing::Test, protected shell_harness {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Scratch.Path.empty());
    Start(800, 600, Scratch.Path);
    System.FileDialog = &Chooser;
    SpawnWalls(*Shell.Game->World);
  }
  void TearDown() override { Stop(); }

  world& World() const { return *Shell.Game->World; }
  editor_view& View() const { return *FindEditorView(); }
  void Open() {
    ASSERT_EQ(Shell.CreateEditorDialogs(), 0);
    ASSERT_NE(FindEditorView(), nullptr);
  }

  // The object of `kind` spawned at (x, y, z) and started, as the editor places them.
  game_object* Spawn(uint32_t kind, float x, float y, float z = 3.84f) {
    return World().Spawn(World().Templates.Find(kind), x, y, z, 0);
  }
  // A mouse message at (x, y) through the dispatcher, with the input system's
  // cursor and this frame's motion set as the frame's input would have them.
  void Mouse(uint32_t message, int32_t x, int32_t y, int32_t dx = 0, int32_t dy = 0) {
    System.Input.CursorX = x;
    System.Input.CursorY = y;
    System.Input.DeltaX = dx;
    System.Input.DeltaY = dy;
    System.Widgets.DispatchMouse(x, y, message);
  }
  void MoveTo(int32_t x, int32_t y, int32_t dx = 1, int32_t dy = 0) { Mouse(WIDGET_MOUSEMOVE, x, y, dx, dy); }
  void Wheel(int32_t x, int32_t y, int32_t change) {
    System.Input.CursorX = x;
    System.Input.CursorY = y;
    System.Widgets.DispatchMouse(x, y, WIDGET_WHEEL, 0, change);
  }
  void Key(uint32_t message, uint32_t scan) { System.Widgets.DispatchKey(message, scan); }
  void Hold(uint32_t scan, uint8_t state = KEY_HELD) { System.Input.Keys[scan] = state; }
  // One frame's end: the removed widgets go.
  void Update() { System.Widgets.Update(); }
  // Selects `o` by moving the mouse onto it, then presses the button on it.
  void Grab(game_object* o, uint32_t down = WIDGET_LBUTTONDOWN) {
    const dReal* p = o->GetPosition();
    const int32_t x = PixelX(p[0]), y = PixelY(p[1]);
    MoveTo(x, y);
    ASSERT_EQ(View().SelectedObject(), o);
    Mouse(down, x, y);
  }
  // The selected object's button `id` pressed where it stands.
  void Press(uint32_t id) {
    const widget* b = W(id);
    ASSERT_NE(b, nullptr) << std::hex << id;
    Mouse(WIDGET_LBUTTONDOWN, b->X + b->Width / 2, b->Y + b->Height / 2);
  }
  size_t CountKind(uint32_t kind) const {
    size_t n = 0;
    for (const game_object* o = World().Objects.Begin(); o != World().Objects.End(); o = o->Next)
      if (o->Template && o->Template->KindId == kind) ++n;
    return n;
  }
  // The lines the log wrote to "console.log" in the scratch folder (ASCII only).
  std::vector<std::string> LogLines() const {
    files_test::bytes b;
    std::vector<std::string> lines;
    if (!files_test::ReadAll(Scratch / "console.log", &b)) return lines;
    std::string line;
    for (size_t i = 2; i + 1 < b.size(); i += 2) {
      if (b[i] == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += static_cast<char>(b[i]);
      }
    }
    return lines;
  }
  // Turns the log on, into the scratch folder.
  void StartLog() {
    SetCurrentDirectory(Scratch.Path.c_str());
    ASSERT_EQ(System.Console.Init(1), 0);
  }

  files_test::scratch_dir Scratch;
  scripted_file_dialog Chooser;
};

}  // namespace editor_test
