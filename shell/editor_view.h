#pragma once
// The level editor: the game's world shown flat behind a palette of object
// kinds, with the mouse placing, moving, lifting, turning, linking and sizing
// objects straight in that world. The game stays stopped while the editor is
// up, so nothing moves, scores or dies but by the editor's hand. The root
// SCREEN_EDITOR keeps an editor_view on its UserData from WIDGET_CREATE to
// WIDGET_DESTROY. The selected object is held by its handle and resolved at
// every use, since the editor menu (Clear, Load) and the delete button may
// take it away at any time; the property dialogs hold their object the same
// way. Every mode but select holds the mouse capture on the root, so while
// one lasts no button, palette or dialog can be clicked.
#include <cstdint>

#include "shell/editor_tools.h"

class game;
class game_object;
class widget;

enum editor_mode : int32_t {
  EDITOR_MODE_SELECT = 1,  // the selection follows the mouse
  EDITOR_MODE_PLACE = 2,   // a new object of PlaceKind follows the mouse
  EDITOR_MODE_MOVE = 3,    // the selected object follows the mouse
  EDITOR_MODE_ROTATE = 4,  // mouse motion turns the selected object
  EDITOR_MODE_LINK = 5,    // the release links the selected object to the one under it
};

// The ids of the editor screen's widgets.
constexpr uint32_t EDITOR_VIEW = 0x301;
constexpr uint32_t EDITOR_PALETTE = 0x302;
constexpr uint32_t EDITOR_PREVIOUS_PAGE = 0x303;
constexpr uint32_t EDITOR_NEXT_PAGE = 0x304;
constexpr uint32_t EDITOR_DELETE = 0x305;
constexpr uint32_t EDITOR_MAKE_STATIC = 0x306;
constexpr uint32_t EDITOR_BODY_AGAIN = 0x307;
constexpr uint32_t EDITOR_PROPERTIES = 0x308;
constexpr uint32_t EDITOR_LINK = 0x309;
constexpr uint32_t EDITOR_COORDINATES = 0x30a;
constexpr uint32_t EDITOR_FIRST_KIND_BUTTON = 0x31e;
constexpr uint32_t EDITOR_LAST_PAGE = 8;

class editor_view {
 public:
  explicit editor_view(widget* owner) : Owner(owner) {}

  // Ends the current mode (releasing its capture) and enters `mode`; place
  // mode spawns an object of PlaceKind at the cursor on the play plane and
  // selects it without buttons. 0, or 255 for a mode outside 1..5 (the
  // capture is released all the same).
  int32_t SetMode(int32_t mode);
  // Replaces the palette's kind buttons and arrows by those of `page`
  // (a page past the last shows no kinds), placed from the palette's position.
  void ShowPalettePage(uint32_t page);
  // Selects `object` (null: nothing) with its buttons beside its screen
  // position; nothing when it is selected already.
  void Select(game_object* object);
  // The selected object, or null when none is selected or it is gone.
  game_object* SelectedObject() const;

  // The drag of place and move mode to screen point (x, y): snapped to the
  // 0.1 grid, free with left Shift, in depth only with left Control.
  void MoveSelected(int32_t x, int32_t y);
  // The turn of rotate mode by this frame's mouse motion.
  void RotateSelected();
  // A hinge between the object at (x, y) and the selected one, when both have
  // distinct bodies; otherwise nothing.
  void LinkTo(int32_t x, int32_t y);
  // The wheel over a decoration at the cursor: its drawn size in steps.
  void ScaleAt(intptr_t wheel_change);
  // The selected object loses its body and keeps its geom where it stands.
  void MakeStatic();
  // The selected static object gets a body from its template where it stands.
  void RestoreBody();

  // The property dialogs (SCREEN_PROPERTIES) of the selected object: the
  // capsule of a storage box, the colour of a decoration.
  void OpenBonusDialog();
  void OpenColorDialog();

  widget* Owner;  // the root SCREEN_EDITOR
  int32_t Mode = EDITOR_MODE_SELECT;
  uint32_t PlaceKind = 0;           // kind id place mode creates
  uint32_t Selected = 0;            // handle of the selected object; 0 none
  uint32_t Page = 0;                // palette page shown
  int32_t RotationAccumulator = 0;  // mouse units gathered and not yet turned
};

// The n-th kind the palette offers, counted over its pages in button order
// (n is taken modulo their number).
uint32_t PaletteKindAt(uint32_t n);

// The editor view of the open editor screen, or null.
editor_view* FindEditorView();

// The object under screen point (x, y) in the editor's world view, or null.
game_object* PickInEditor(int32_t x, int32_t y);

// Loads the level file `name` (no package) into `g` only once a scratch game
// has read the whole file without error, so that a broken file leaves the
// world as it was. The load's result: 0; 6 or 255 with `g`'s world untouched.
uint8_t LoadLevelWhole(game& g, const char* name);

int32_t EditorViewProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
// The palette frame: an ordinary draggable frame that takes its buttons along.
int32_t PaletteFrameProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t BonusDialogProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t ColorDialogProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
int32_t EditorMenuProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);
