// The level editor's screen: its widgets, the mouse and keys turned into
// modes, the palette pages and the selection with its buttons. What a mode
// does to the selected object is in editor_tools.cpp.
#include "shell/editor_view.h"

#include <cstdio>
#include <new>

#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "shell/world_view.h"
#include "world/game.h"
#include "world/game_object.h"
#include "world/object_handles.h"
#include "world/object_template.h"
#include "world/object_types.h"
#include "world/world.h"

namespace {

constexpr uint32_t kShownClickable = WIDGET_ENABLED | WIDGET_VISIBLE;

constexpr int32_t IMAGE_PREVIOUS_PAGE = 179;
constexpr int32_t IMAGE_NEXT_PAGE = 180;
constexpr int32_t IMAGE_DELETE = 181;
constexpr int32_t IMAGE_LINK = 182;
constexpr int32_t IMAGE_MAKE_STATIC = 183;
constexpr int32_t IMAGE_PROPERTIES = 184;
constexpr int32_t IMAGE_BODY_AGAIN = 234;

constexpr int32_t kPaletteX = 10, kPaletteY = 10, kPaletteWidth = 500, kPaletteHeight = 52;
// Icons are 48 pixels wide, so a step of 50 leaves 2 pixels between neighbours. Button 3 of a page
// starts 20 + 3 * 50 = 170 pixels from the palette's left edge.
constexpr int32_t kKindStep = 50;
constexpr int32_t kButtonStep = 18;  // object buttons stand this far apart, right to left

// The kinds offered on each palette page, in button order.
const uint32_t kBricks[] = {
    KIND_BRICK_01, KIND_BRICK_02, KIND_BRICK_03, KIND_BRICK_04, KIND_BRICK_05,
    KIND_BRICK_06, KIND_BRICK_07, KIND_BRICK_08, KIND_BRICK_09,
};
const uint32_t kSquares[] = {KIND_BRICK_0A, KIND_BRICK_0B, KIND_BRICK_0C};
const uint32_t kBodyBricks[] = {
    KIND_BRICK_11,    KIND_MOVING_BRICK_12, KIND_MOVING_BRICK_13, KIND_MOVING_BRICK_14, KIND_MOVING_BRICK_15,
    KIND_PENDULUM_16, KIND_PENDULUM_17,     KIND_BRICK_18,        KIND_BRICK_19,
};
const uint32_t kHardBricks[] = {
    KIND_BRICK_21,        KIND_BRICK_22,        KIND_PENDULUM_23, KIND_BRICK_24,
    KIND_MOVING_BRICK_51, KIND_MOVING_BRICK_52, KIND_PENDULUM_31,
};
const uint32_t kBoxesAndCraft[] = {
    KIND_STORAGE_41, KIND_STORAGE_42, KIND_STORAGE_43, KIND_BOMB,       KIND_SCOUT_01,
    KIND_SCOUT_02,   KIND_FIGHTER_05, KIND_FIGHTER_06, KIND_CARRIER_03, KIND_CARRIER_04,
};
const uint32_t kPlanetsAndAsteroids[] = {
    KIND_BACKDROP_11, KIND_BACKDROP_12, KIND_BACKDROP_13, KIND_BACKDROP_14,
    KIND_BACKDROP_15, KIND_BACKDROP_16, KIND_BACKDROP_21, KIND_BACKDROP_22,
};
const uint32_t kFog[] = {
    KIND_FOG_04, KIND_FOG_05, KIND_FOG_06, KIND_FOG_07, KIND_FOG_08, KIND_FOG_09,
};
const uint32_t kStarsAndFlares[] = {
    KIND_BACKDROP_31, KIND_BACKDROP_32, KIND_BACKDROP_35, KIND_BACKDROP_36,
    KIND_BACKDROP_37, KIND_BACKDROP_38, KIND_BACKDROP_39, KIND_BACKDROP_3B,
};
const uint32_t kBigStars[] = {KIND_BACKDROP_33, KIND_BACKDROP_34, KIND_BACKDROP_3A};

// A view of one of the constant kind lists above; it owns nothing.
struct palette_page {
  const uint32_t* Kinds;
  uint32_t Count;
};
// N is deduced from the array itself, so a list can grow or shrink without a count to keep in
// step.
template <uint32_t N>
constexpr palette_page Page(const uint32_t (&kinds)[N]) {
  return palette_page{kinds, N};
}
// Indexed by page number, so the order here is the order the arrows walk through. EDITOR_LAST_PAGE
// must change together with the entries: too many do not compile, and a missing one is zero-filled
// and shows as an empty page.
const palette_page kPages[EDITOR_LAST_PAGE + 1] = {
    Page(kBricks),     Page(kSquares),        Page(kBodyBricks),
    Page(kHardBricks), Page(kBoxesAndCraft),  Page(kPlanetsAndAsteroids),
    Page(kFog),        Page(kStarsAndFlares), Page(kBigStars),
};

}  // namespace

uint32_t PaletteKindAt(uint32_t n) {
  uint32_t total = 0;
  for (const palette_page& p : kPages) total += p.Count;
  n %= total;
  for (const palette_page& p : kPages) {
    if (n < p.Count) return p.Kinds[n];
    n -= p.Count;
  }
  return 0;
}

namespace {

widget_system& Widgets() { return g_game_system->Widgets; }
game* Game() { return g_game_shell ? g_game_shell->Game : nullptr; }

// Null for an index outside the image table or without a shell. ShowPalettePage counts on this
// when it passes -1 for a kind that has no template.
const texture* Image(int32_t index) {
  if (!g_game_shell || index < 0 || index >= IMAGE_COUNT) return nullptr;
  return g_game_shell->Images[index];
}

// `user_data` stays with the button; kind buttons carry their kind id in it, which OnButtonPressed
// reads back.
void AddImageButton(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t image,
                    uintptr_t user_data = 0) {
  AddImage(id, parent, x, y, width, height, Image(image), kShownClickable, user_data);
}

// An id with no widget is ignored, so callers can clear a whole range of ids without knowing which
// buttons were made.
void RemoveWidget(uint32_t id) {
  if (widget* w = Widgets().Find(id)) Widgets().Remove(w);
}

uint32_t CategoryOf(const game_object* o) { return o->Template ? o->Template->Category() : 0; }

// The category alone is not enough: MakeStatic can take the body from a brick, and LinkTo needs a
// body on both sides to attach the hinge.
bool Linkable(const game_object* o) {
  switch (CategoryOf(o)) {
    case CATEGORY_HARD:
    case CATEGORY_BALL:
    case CATEGORY_BRICK:
    case CATEGORY_CRAFT:
    case CATEGORY_CARRIER: return o->Body != nullptr;
    default: return false;
  }
}

// Storage boxes are told by type, decorations by category. The properties button then chooses its
// dialog by category alone, so whatever is not a decoration gets the bonus dialog; a new kind of
// object admitted here needs its own branch there.
bool HasProperties(const game_object* o) {
  return o->GetType() == kTypeStorage || CategoryOf(o) == CATEGORY_DECORATION;
}

// The coordinates label shows where the selected object stands; a selection
// whose object has gone is dropped here.
void ShowCoordinates(editor_view& v) {
  game_object* o = v.SelectedObject();
  if (!o) {
    v.Selected = 0;
    SetNarrowText(EDITOR_COORDINATES, " ");
    return;
  }
  const dReal* p = o->GetPosition();
  // snprintf cuts the text at 63 characters, so extreme coordinates shorten the label and do not
  // overrun the buffer.
  char text[64];
  std::snprintf(text, sizeof text, "X:%.2f Y:%.2f Z:%.2f", static_cast<double>(p[0]), static_cast<double>(p[1]),
                static_cast<double>(p[2]));
  SetNarrowText(EDITOR_COORDINATES, text);
}

// A press in select mode: on the selected object it enters `mode`, anywhere
// else it selects what lies there.
void PressToSelect(editor_view& v, int32_t x, int32_t y, int32_t mode) {
  game_object* picked = PickInEditor(x, y);
  // The null test matters: over empty space with nothing selected both sides are null and would
  // compare equal, starting a move or a turn without an object.
  if (picked && picked == v.SelectedObject())
    v.SetMode(mode);
  else
    v.Select(picked);
}

void OnLeftButtonDown(editor_view& v, int32_t x, int32_t y) {
  if (v.Mode == EDITOR_MODE_SELECT) {
    PressToSelect(v, x, y, EDITOR_MODE_MOVE);
  } else if (v.Mode == EDITOR_MODE_PLACE) {
    v.SetMode(EDITOR_MODE_PLACE);  // the placed object stays; the next one follows the mouse
  }
}

// In place mode the right button cancels: the object still following the mouse is removed from the
// world, then the selection is cleared and SetMode gives the capture back.
void OnRightButtonDown(editor_view& v, int32_t x, int32_t y) {
  if (v.Mode == EDITOR_MODE_SELECT) {
    PressToSelect(v, x, y, EDITOR_MODE_ROTATE);
  } else if (v.Mode == EDITOR_MODE_PLACE) {
    // Nothing follows the mouse when the spawn failed.
    if (game_object* placed = v.SelectedObject()) placed->World->RemoveObject(placed);
    v.Select(nullptr);
    v.SetMode(EDITOR_MODE_SELECT);
  }
}

// Either button's release ends a drag. Place mode is left out on purpose of the flow: it begins on
// the press of a palette button, and the release of that same click must not end it.
void OnButtonUp(editor_view& v, int32_t x, int32_t y) {
  if (v.Mode == EDITOR_MODE_MOVE || v.Mode == EDITOR_MODE_ROTATE) {
    v.SetMode(EDITOR_MODE_SELECT);
  } else if (v.Mode == EDITOR_MODE_LINK) {
    v.LinkTo(x, y);
    v.SetMode(EDITOR_MODE_SELECT);
  }
}

void OnMouseMove(editor_view& v, int32_t x, int32_t y) {
  switch (v.Mode) {
    // Hovering is enough to select. Select returns at once while the object under the cursor stays
    // the same, so its buttons are not rebuilt on each motion.
    case EDITOR_MODE_SELECT: v.Select(PickInEditor(x, y)); break;
    case EDITOR_MODE_PLACE:
    case EDITOR_MODE_MOVE: v.MoveSelected(x, y); break;
    case EDITOR_MODE_ROTATE: v.RotateSelected(); break;
    // Link mode lands here: the selection has to stay as it is, because LinkTo joins it to the
    // object under the release.
    default: break;
  }
  // Comes after the switch so that the label shows the position the object has just been moved to.
  ShowCoordinates(v);
}

// The order of the tests counts: any id from EDITOR_FIRST_KIND_BUTTON up is taken for a kind
// button, so ids for other buttons must stay below it.
void OnButtonPressed(editor_view& v, uint32_t id) {
  if (id == EDITOR_PREVIOUS_PAGE) {
    // Page is unsigned, but the previous arrow exists only when Page is above 0, so this does not
    // wrap.
    v.ShowPalettePage(v.Page - 1);
  } else if (id == EDITOR_NEXT_PAGE) {
    v.ShowPalettePage(v.Page + 1);
  } else if (id >= EDITOR_FIRST_KIND_BUTTON) {
    const widget* button = Widgets().Find(id);
    if (!button) return;
    // Must be set before SetMode, which spawns an object of this kind at once.
    v.PlaceKind = static_cast<uint32_t>(button->UserData);
    v.SetMode(EDITOR_MODE_PLACE);
  } else if (game_object* o = v.SelectedObject()) {
    // The object buttons act only on an object that still exists.
    switch (id) {
      case EDITOR_DELETE:
        o->World->RemoveObject(o);
        // `o` is not touched after its removal. Select compares handles only, sees that the
        // selection changes to 0, and takes the object's buttons off the screen.
        v.Select(nullptr);
        break;
      case EDITOR_MAKE_STATIC: v.MakeStatic(); break;
      case EDITOR_BODY_AGAIN: v.RestoreBody(); break;
      case EDITOR_PROPERTIES:
        if (CategoryOf(o) == CATEGORY_DECORATION)
          v.OpenColorDialog();
        else
          v.OpenBonusDialog();
        break;
      case EDITOR_LINK: v.SetMode(EDITOR_MODE_LINK); break;
      default: break;
    }
  }
}

}  // namespace

game_object* PickInEditor(int32_t x, int32_t y) {
  widget* w = g_game_system ? Widgets().Find(EDITOR_VIEW) : nullptr;
  // The type is checked before the downcast. Callers treat the null result like a click on empty
  // space.
  if (!w || w->GetType() != WIDGET_TYPE_WORLD_VIEW) return nullptr;
  return static_cast<world_view_widget*>(w)->Pick(x, y);
}

// UserData is zero once the root has been destroyed, and also when the view could not be
// allocated, so callers must expect null even while the root is found.
editor_view* FindEditorView() {
  if (!g_game_system) return nullptr;
  widget* root = g_game_system->Widgets.Find(SCREEN_EDITOR);
  return root ? reinterpret_cast<editor_view*>(root->UserData) : nullptr;
}

game_object* editor_view::SelectedObject() const { return object_handles::Resolve(Selected); }

int32_t editor_view::SetMode(int32_t mode) {
  if (Mode >= EDITOR_MODE_PLACE && Mode <= EDITOR_MODE_LINK) Owner->ReleaseMouse();
  switch (mode) {
    case EDITOR_MODE_SELECT: Mode = mode; return 0;
    case EDITOR_MODE_MOVE:
    case EDITOR_MODE_LINK:
      Owner->CaptureMouse();
      Mode = mode;
      return 0;
    case EDITOR_MODE_ROTATE:
      Owner->CaptureMouse();
      RotationAccumulator = 0;
      Mode = mode;
      return 0;
    case EDITOR_MODE_PLACE: {
      Owner->CaptureMouse();
      Mode = mode;
      game* g = Game();
      game_object* placed = nullptr;
      if (g && g->World) {
        const input_system& in = g_game_system->Input;
        const vector3 at = ScreenToWorld(*g->World, static_cast<float>(in.CursorX), static_cast<float>(in.CursorY));
        placed = EditorPlace(*g->World, PlaceKind, at.X, at.Y);
      }
      Selected = placed ? placed->Handle : 0;
      return 0;
    }
    default: return 255;
  }
}

void editor_view::ShowPalettePage(uint32_t page) {
  // Stops at the first id not found, so kind buttons must be numbered without gaps. A page of nine
  // uses 0x31e to 0x326 and the walk ends at 0x327.
  for (uint32_t id = EDITOR_FIRST_KIND_BUTTON; widget* w = Widgets().Find(id); ++id) Widgets().Remove(w);
  RemoveWidget(EDITOR_NEXT_PAGE);
  RemoveWidget(EDITOR_PREVIOUS_PAGE);
  Page = page;
  const widget* palette = Widgets().Find(EDITOR_PALETTE);
  if (!palette) return;
  // Read on every call since the palette can be dragged; new buttons must start from where it
  // stands now.
  const int32_t px = palette->X, py = palette->Y;
  // Guards the index into kPages. Without a world the buttons still appear and keep their kind
  // ids, only without pictures.
  if (page <= EDITOR_LAST_PAGE) {
    const world* w = Game() ? Game()->World : nullptr;
    for (uint32_t i = 0; i < kPages[page].Count; ++i) {
      const uint32_t kind = kPages[page].Kinds[i];
      const object_template* t = w ? w->Templates.Find(kind) : nullptr;
      // The icon is rendered into the entry just before the kind's picture.
      AddImageButton(EDITOR_FIRST_KIND_BUTTON + i, EDITOR_PALETTE, px + 20 + kKindStep * static_cast<int32_t>(i),
                     py + 2, 48, 48, t ? t->Image - 1 : -1, kind);
    }
  }
  if (Page > 0) AddImageButton(EDITOR_PREVIOUS_PAGE, EDITOR_PALETTE, px + 2, py + 2, 16, 48, IMAGE_PREVIOUS_PAGE);
  // With a palette 500 wide the arrow starts at 482 and, being 16 wide, ends 2 pixels short of the
  // right edge.
  if (Page < EDITOR_LAST_PAGE)
    AddImageButton(EDITOR_NEXT_PAGE, EDITOR_PALETTE, px + palette->Width - 18, py + 2, 16, 48, IMAGE_NEXT_PAGE);
}

void editor_view::Select(game_object* object) {
  const uint32_t handle = object ? object->Handle : 0;
  // Because of this return, code that has moved or changed the selected object calls
  // Select(nullptr) first; selecting it again directly would leave the old buttons in the old
  // place.
  if (handle == Selected) return;
  // Relies on the object button ids being consecutive, 0x305 to 0x309. The coordinates label at
  // 0x30a lies just outside, so a new object button must not simply take the next id.
  for (uint32_t id = EDITOR_DELETE; id <= EDITOR_LINK; ++id) RemoveWidget(id);
  Selected = handle;
  if (!object || !object->World) return;
  const dReal* p = object->GetPosition();
  const vector3 at =
      WorldToScreen(*object->World, static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
  const int32_t sx = static_cast<int32_t>(at.X), sy = static_cast<int32_t>(at.Y);
  // Each button offered moves x left by 18 before it is placed, so a button left out leaves no
  // gap. For an object at screen (400, 300) that can be linked and made static, delete stands at x
  // 408, link at 390 and static at 372, all at y 304.
  int32_t x = sx + 8;
  const int32_t y = sy + 4;
  AddImageButton(EDITOR_DELETE, SCREEN_EDITOR, x, y, 16, 16, IMAGE_DELETE);
  if (Linkable(object)) AddImageButton(EDITOR_LINK, SCREEN_EDITOR, x -= kButtonStep, y, 16, 16, IMAGE_LINK);
  if (HasProperties(object))
    AddImageButton(EDITOR_PROPERTIES, SCREEN_EDITOR, x -= kButtonStep, y, 16, 16, IMAGE_PROPERTIES);
  if (CanMakeStatic(object))
    AddImageButton(EDITOR_MAKE_STATIC, SCREEN_EDITOR, x -= kButtonStep, y, 16, 16, IMAGE_MAKE_STATIC);
  if (CanRestoreBody(object))
    AddImageButton(EDITOR_BODY_AGAIN, SCREEN_EDITOR, x -= kButtonStep, y, 16, 16, IMAGE_BODY_AGAIN);
}

int32_t PaletteFrameProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  return FrameWidgetProc(w, message, p1, p2);
}

namespace {
// The editor takes the keys back whenever nobody holds them. A menu, dialog
// or the file chooser laid over it leaves nobody with the focus when it
// goes; waiting for a mouse message would lose an Escape pressed with the
// mouse still, and the palette or object button the mouse reached first
// would take the focus and keep Escape from the editor.
void TakeFreeKeys(widget* w) {
  if (w->Owner && w->Owner->Focus == 0) w->SetFocus();
}
}  // namespace

int32_t EditorViewProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  auto* v = reinterpret_cast<editor_view*>(w->UserData);
  const int32_t x = static_cast<int32_t>(p1), y = static_cast<int32_t>(p2);
  switch (message) {
    case WIDGET_CREATE:
      w->UserData = reinterpret_cast<uintptr_t>(new (std::nothrow) editor_view(w));
      w->SetFocus();
      if (game* g = Game()) g->SetState(GAME_STOPPED);
      break;
    case WIDGET_DESTROY:
      ReleaseRootFocus(w);
      delete v;
      w->UserData = 0;
      break;
    case WIDGET_SCREEN_INIT:
      if (v) v->ShowPalettePage(0);
      break;
    case WIDGET_KEYUP:
      if (static_cast<uint32_t>(p1) == SCAN_ESCAPE && g_game_shell) g_game_shell->CreateEditorMenu();
      break;
    case WIDGET_LBUTTONDOWN:
      if (v) OnLeftButtonDown(*v, x, y);
      break;
    case WIDGET_RBUTTONDOWN:
      if (v) OnRightButtonDown(*v, x, y);
      break;
    case WIDGET_LBUTTONUP:
    case WIDGET_RBUTTONUP:
      if (v) OnButtonUp(*v, x, y);
      break;
    case WIDGET_MOUSEMOVE:
      if (v) OnMouseMove(*v, x, y);
      break;
    case WIDGET_WHEEL:
      if (v) v->ScaleAt(p2);
      break;
    case WIDGET_UPDATE: TakeFreeKeys(w); break;
    case WIDGET_NOTIFY:
      // Also before the widget system hands the focus to the palette or
      // object button this notification comes from, should an overlay have
      // gone earlier in this frame's input.
      TakeFreeKeys(w);
      if (v && p1 == WIDGET_LBUTTONDOWN) OnButtonPressed(*v, static_cast<uint32_t>(p2));
      break;
    default: break;
  }
  return WidgetProc(w, message, p1, p2);
}

uint8_t game_shell::CreateEditorDialogs() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Editor dialogs initialisation");
  sys.Video.CursorVisible = 1;

  world_view_widget view(Game ? Game->World : nullptr, 0);
  view.Id = EDITOR_VIEW;
  view.ParentId = SCREEN_EDITOR;
  view.Width = sys.Video.Width;
  view.Height = sys.Video.Height;
  sys.Widgets.Add(view);
  AddScreenRoot(SCREEN_EDITOR, EditorViewProc);
  AddPanelFrame(EDITOR_PALETTE, SCREEN_EDITOR, kPaletteX, kPaletteY, kPaletteWidth, kPaletteHeight, PaletteFrameProc);
  text_widget label;
  SetUpText(label, EDITOR_COORDINATES, SCREEN_EDITOR, 600, 10, u" ", 0.5f, 0xFFFFFFFF, WIDGET_VISIBLE);
  sys.Widgets.Add(label);

  // Sent last: the handler fills palette page 0 and reads the palette frame's position, so without
  // the frame it would return before making a button.
  sys.Widgets.Send(SCREEN_EDITOR, WIDGET_SCREEN_INIT, 0, 0);
  return 0;
}
