// The editor view's modes and object buttons as the mouse and keys give
// them: the screen point, the modifier keys and this frame's mouse motion
// become the calls of editor_tools.h on the selected object, whose buttons
// then follow it.
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "shell/editor_tools.h"
#include "shell/editor_view.h"
#include "shell/world_view.h"
#include "world/game_object.h"
#include "world/world.h"

namespace {

const input_system& Input() { return g_game_system->Input; }
bool KeyUp(uint32_t scan) { return Input().Keys[scan] == KEY_UP; }

}  // namespace

void editor_view::MoveSelected(int32_t x, int32_t y) {
  game_object* o = SelectedObject();
  if (!o || !o->World) return;
  if (KeyUp(SCAN_LEFT_CTRL)) {
    const vector3 at = ScreenToWorld(*o->World, static_cast<float>(x), static_cast<float>(y));
    EditorMoveTo(*o, at.X, at.Y, KeyUp(SCAN_LEFT_SHIFT));
  } else {
    EditorLift(*o, Input().DeltaY);
  }
  // Its buttons follow it.
  Select(nullptr);
  Select(o);
}

void editor_view::RotateSelected() {
  game_object* o = SelectedObject();
  if (!o || !o->World) return;
  EditorTurn(*o, &RotationAccumulator, Input().DeltaY + Input().DeltaX, !KeyUp(SCAN_LEFT_SHIFT));
}

void editor_view::LinkTo(int32_t x, int32_t y) {
  game_object* b = SelectedObject();
  if (b && b->World) EditorLink(*b->World, PickInEditor(x, y), b);
}

void editor_view::ScaleAt(intptr_t wheel_change) {
  if (Mode != EDITOR_MODE_SELECT) return;
  if (game_object* o = PickInEditor(Input().CursorX, Input().CursorY)) {
    EditorScale(*o, wheel_change, !KeyUp(SCAN_LEFT_SHIFT));
  }
}

void editor_view::MakeStatic() {
  game_object* o = SelectedObject();
  if (!o || !EditorMakeStatic(*o)) return;
  Select(nullptr);
  Select(o);
}

void editor_view::RestoreBody() {
  game_object* o = SelectedObject();
  if (!o || !EditorRestoreBody(*o)) return;
  Select(nullptr);
  Select(o);
}
