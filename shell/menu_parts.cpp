/*
 * Builds the widgets a menu screen is assembled from and runs the behaviour the screens have in
 * common. A screen adds its background view and root, then frames, buttons and pictures; parents
 * are named by id, and later changes find their widget by id again and test its type before
 * casting. The root's procs tie a menu_state and the key focus to the root's lifetime. The view's
 * proc feeds scouts into the world it shows. Frame decoration is tiled from fixed-size pictures,
 * and RunEnd is the one place that decides where a row of tiles stops.
 */
#include "shell/menu_parts.h"

#include <cstring>
#include <new>

#include "engine/game_system.h"
#include "engine/math3d.h"
#include "engine/random.h"
#include "engine/text_convert.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/screens.h"
#include "shell/world_view.h"
#include "world/craft.h"
#include "world/game.h"
#include "world/world.h"

namespace {

constexpr uint32_t kShownClickable = WIDGET_ENABLED | WIDGET_VISIBLE;

widget_system& Widgets() { return g_game_system->Widgets; }

int32_t ScreenWidth() { return g_game_system->Video.Width; }
int32_t ScreenHeight() { return g_game_system->Video.Height; }

// One scout enters at a random point of one edge of the world box and turns toward a random heading.
void SpawnMenuScout(world* w) {
  const float* box = w->Box;
  // The box holds its lower x and y at 0 and 1 and its upper ones at 3 and 4. Both coordinates are
  // drawn between the walls first; the switch then replaces one of them, and the other remains the
  // random point along the chosen edge.
  float x = static_cast<float>(Rand()) * ((box[3] - kWallThickness) - (box[0] + kWallThickness)) / 32767.0f +
            (box[0] + kWallThickness);
  float y = static_cast<float>(Rand()) * ((box[4] - kWallThickness) - (box[1] + kWallThickness)) / 32767.0f +
            (box[1] + kWallThickness);
  switch (RandIndex(4)) {
    case 0: x = box[0] + 0.64f; break;
    case 1: x = box[3] - 0.64f; break;
    case 2: y = box[1] + 0.64f; break;
    default: y = box[4] - 0.64f; break;
  }
  // Adds 0 or 1, so the two scout kinds must keep consecutive numbers.
  const uint32_t kind = KIND_SCOUT_01 + static_cast<uint32_t>(RandIndex(2));
  game_object* craft = w->Spawn(w->Templates.Find(kind), x, y, kPlayPlaneZ, 0);
  // A kind the level's templates lack, or a spawn that failed, sends nobody.
  if (!craft || (craft->GetType() != kTypeFighter && craft->GetType() != kTypeScout)) return;
  static_cast<fighter*>(craft)->WantedHeading = static_cast<float>(Rand()) * kTwoPi / 32767.0f;
}

}  // namespace

void AddMenuBackground(uint32_t id, uint32_t root) {
  // Without a shell or a game the view is still added, with a null world; MenuViewProc tests for
  // that before it spawns.
  game* g = g_game_shell ? g_game_shell->Game : nullptr;
  world_view_widget view(g ? g->World : nullptr, g_game_system->Config.PerspectiveEffect);
  view.Proc = MenuViewProc;
  view.Id = id;
  view.ParentId = root;
  view.Width = ScreenWidth();
  view.Height = ScreenHeight();
  Widgets().Add(view);
}

void AddScreenRoot(uint32_t id, widget_proc proc) {
  widget root;
  root.Id = id;
  root.Proc = proc;
  root.Flags = kShownClickable;
  root.Width = ScreenWidth();
  root.Height = ScreenHeight();
  Widgets().Add(root);
}

void AddFrame(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t fill,
              uint32_t border, int32_t border_width, uint32_t flags, widget_proc proc) {
  frame_widget frame;
  frame.Id = id;
  frame.ParentId = parent;
  frame.Proc = proc;
  frame.X = x;
  frame.Y = y;
  frame.Width = width;
  frame.Height = height;
  frame.FillColour = fill;
  frame.BorderColour = border;
  frame.BorderWidth = border_width;
  frame.DragState = 1;
  frame.Flags = flags;
  // The geometry depends on the fields set above, so this call follows them. Code that moves or
  // resizes a frame later has to call it again, as ShowHighlight does.
  frame.BuildGeometry();
  Widgets().Add(frame);
}

void AddMenuFrame(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t fill,
                  uint32_t flags) {
  AddFrame(id, parent, x, y, width, height, fill, fill, 0, flags, FrameWidgetProc);
}

void AddPanelFrame(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height,
                   widget_proc proc) {
  AddFrame(id, parent, x, y, width, height, MENU_FRAME_COLOUR, PANEL_BORDER_COLOUR, PANEL_BORDER_WIDTH, kShownClickable,
           proc);
}

void SetUpText(text_widget& t, uint32_t id, uint32_t parent, int32_t x, int32_t y, const char16_t* text, float scale,
               uint32_t colour, uint32_t flags) {
  t.Id = id;
  t.ParentId = parent;
  t.Proc = TextWidgetProc;
  t.X = x;
  t.Y = y;
  t.Font = 0;
  t.Scale = scale;
  t.Colour = colour;
  t.Flags = flags;
  // Comes after font and scale because the text is measured here. A caller that wants a fixed size
  // sets Width and Height afterwards.
  t.SetText(text);
}

void AddImage(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t width, int32_t height, const texture* texture,
              uint32_t flags, uintptr_t user_data) {
  image_widget picture;
  picture.Id = id;
  picture.ParentId = parent;
  picture.Proc = ImageWidgetProc;
  picture.Texture = texture;
  picture.Colour = 0xFFFFFFFF;
  picture.Flags = flags;
  picture.X = x;
  picture.Y = y;
  picture.Width = width;
  picture.Height = height;
  picture.UserData = user_data;
  Widgets().Add(picture);
}

void AddTextButton(uint32_t id, uint32_t parent, int32_t x, int32_t y, const char16_t* text, float scale,
                   uint32_t colour, int32_t width, int32_t height) {
  text_widget button;
  SetUpText(button, id, parent, x, y, text, scale, colour, kShownClickable);
  button.Width = width;  // the whole row is the button, whatever its text measures
  button.Height = height;
  Widgets().Add(button);
}

void AddMenuButton(uint32_t id, uint32_t parent, int32_t x, int32_t y, int32_t row) {
  AddTextButton(id, parent, x, y, g_game_system->TextStrings.Get(row), 1.0f, 0xFFFFFFFF, MENU_BUTTON_WIDTH,
                MENU_BUTTON_HEIGHT);
}

void AddBadge(uint32_t id, uint32_t parent) {
  image_widget badge;
  badge.Id = id;
  badge.ParentId = parent;
  badge.Proc = ImageWidgetProc;
  badge.Texture = g_game_shell ? g_game_shell->Images[IMAGE_BADGE] : nullptr;
  // 138 is the width of 128 plus a margin of 10, and 202 the height of 192 plus 10.
  badge.X = g_game_system->Config.ScreenWidth - 138;
  badge.Y = g_game_system->Config.ScreenHeight - 202;
  badge.Width = 128;
  badge.Height = 192;
  badge.Colour = 0x80FFFFFF;
  badge.Flags = kShownClickable;
  Widgets().Add(badge);
}

void MenuRootCreate(widget* root) {
  // A failed allocation leaves UserData at 0; the screen still comes up, and the delete in
  // MenuRootDestroy then does nothing.
  root->UserData = reinterpret_cast<uintptr_t>(new (std::nothrow) menu_state(root));
  root->SetFocus();
}

void ReleaseRootFocus(widget* root) {
  if (!(root->Flags & WIDGET_DELETED)) root->KillFocus();
}

void MenuRootDestroy(widget* root) {
  ReleaseRootFocus(root);
  delete reinterpret_cast<menu_state*>(root->UserData);
  root->UserData = 0;
}

int32_t MenuRootProc(widget* root, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message == WIDGET_CREATE)
    MenuRootCreate(root);
  else if (message == WIDGET_DESTROY)
    MenuRootDestroy(root);
  return WidgetProc(root, message, p1, p2);
}

void RemoveScreen(uint32_t root) {
  if (widget* w = Widgets().Find(root)) Widgets().Remove(w);
}

void ReturnToMainMenu(uint32_t root) {
  RemoveScreen(root);
  // g_game_shell must be set here. The old screen is removed before the new one is built.
  g_game_shell->CreateMainMenu();
}

void ShowHighlight(uint32_t highlight, const widget* choice, int32_t dy) {
  widget* w = Widgets().Find(highlight);
  if (!w || !choice || w->GetType() != WIDGET_TYPE_FRAME) return;
  auto* frame = static_cast<frame_widget*>(w);
  // A button at (cx - 90, cy - 130) with the default dy of -5 puts the highlight at (cx - 100, cy
  // - 135), flush with the left edge of a menu frame at cx - 100.
  frame->X = choice->X - 10;
  frame->Y = choice->Y + dy;
  frame->BuildGeometry();
  // Replaces the whole flag word, so WIDGET_ENABLED stays clear and the highlight is shown without
  // being clickable.
  frame->Flags = WIDGET_VISIBLE;
}

void HideHighlight(uint32_t highlight) {
  if (widget* w = Widgets().Find(highlight)) w->Flags = 0;
}

const char16_t* WidenText(const char* text, char16_t* out, size_t capacity) {
  // One unit is kept back for the terminator, so `capacity` must be at least 1: with 0 the
  // unsigned subtraction would wrap to a huge limit. `text` must not be null.
  const size_t n = Utf8ToUtf16(text, std::strlen(text), out, capacity - 1);
  out[n] = 0;
  return out;
}

void SetNarrowText(uint32_t id, const char* text) {
  widget* w = Widgets().Find(id);
  if (!w || w->GetType() != WIDGET_TYPE_TEXT) return;
  char16_t wide[64];
  static_cast<text_widget*>(w)->SetText(WidenText(text, wide, 64));
}

int32_t MenuViewProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  if (message == WIDGET_UPDATE && g_game_shell && g_game_shell->Game) {
    game* g = g_game_shell->Game;
    g->Tick = 1;  // the game's own craft and backdrop spawners stay silent behind the menus
    // Unchecked cast: this proc belongs on a world_view_widget only, as AddMenuBackground sets it
    // up.
    auto* view = static_cast<world_view_widget*>(w);
    // The low eight bits are zero at counts such as 256, 512 and 768, and about half of those
    // chances are taken. With one update per tick that makes one scout in roughly 512 ticks.
    if ((g_game_shell->TickCount & 0xFF) == 0 && view->World && RandIndex(2) == 0) SpawnMenuScout(view->World);
  }
  return WorldViewProc(w, message, p1, p2);
}

namespace {

// Frame pieces in the image table: corners 40 x 40, horizontal tiles 42 x 18, vertical tiles 18 x 42.
enum decoration_image : int32_t {
  // The other values count up from this one to 193, so reordering the names would swap the
  // pictures.
  IMAGE_FRAME_TOP_LEFT = 186,
  IMAGE_FRAME_TOP,
  IMAGE_FRAME_TOP_RIGHT,
  IMAGE_FRAME_LEFT,
  IMAGE_FRAME_RIGHT,
  IMAGE_FRAME_BOTTOM_LEFT,
  IMAGE_FRAME_BOTTOM,
  IMAGE_FRAME_BOTTOM_RIGHT,
};

// Tiles start 20 pixels in and step by 37 (42-pixel tiles overlapping by 5) while short of the last 40.
constexpr int32_t kRunStart = 20;
constexpr int32_t kRunStep = 37;
constexpr int32_t kRunMargin = 40;
// The right corners stand 5 pixels past the run's end; 20 more is the middle of their 40.
constexpr int32_t kRunEndToCornerMiddle = 25;

// Returns the first tile position that no longer fits. For a = 0 and len = 200 the limit is 160:
// tiles go to 20, 57, 94 and 131, and the result is 168. A len of 60 or less gives no tiles and a
// + 20.
int32_t RunEnd(int32_t a, int32_t len) {
  int32_t p = a + kRunStart;
  while (p < a + len - kRunMargin) p += kRunStep;
  return p;
}

struct piece_adder {
  game_shell* Shell;
  uint32_t NextId;
  uint32_t Parent;
  void Add(int32_t image, int32_t x, int32_t y, int32_t w, int32_t h) {
    AddImage(NextId++, Parent, x, y, w, h, Shell->Images[image], WIDGET_VISIBLE);
  }
};

}  // namespace

// Width 200 stays, since 168 + 25 = 193 fits. Width 210 has room for a fifth tile, which moves the
// run's end to 205, so it grows to 230. Zero or less gives 45, the smallest result.
int32_t DecoratedFrameWidth(int32_t width) {
  int32_t w = width > 0 ? width : 0;
  while (RunEnd(0, w) + kRunEndToCornerMiddle > w) ++w;  // at most one step of 37
  return w;
}

uint8_t game_shell::AddFrameDecoration(uint32_t first_id, uint32_t parent, int32_t x, int32_t y, int32_t width,
                                       int32_t height) {
  piece_adder add{this, first_id, parent};
  const int32_t end_x = RunEnd(x, width);
  const int32_t end_y = RunEnd(y, height);
  add.Add(IMAGE_FRAME_TOP_LEFT, x - 20, y - 20, 40, 40);
  for (int32_t px = x + kRunStart; px < end_x; px += kRunStep) add.Add(IMAGE_FRAME_TOP, px, y - 16, 42, 18);
  // The last tile starts at end_x - 37 and is 42 wide, so it ends at end_x + 5, exactly where this
  // corner begins. The left corner likewise ends at x + 20, where the first tile starts.
  add.Add(IMAGE_FRAME_TOP_RIGHT, end_x + 5, y - 20, 40, 40);
  // The division drops the remainder: for width 200, 217 / 37 is 5, which gives x + 191, 23 pixels
  // past end_x.
  const int32_t right = x + 6 + kRunStep * ((width + 17) / kRunStep);
  for (int32_t py = y + kRunStart; py < end_y; py += kRunStep) {
    add.Add(IMAGE_FRAME_LEFT, x - 16, py, 18, 42);
    add.Add(IMAGE_FRAME_RIGHT, right, py, 18, 42);
  }
  add.Add(IMAGE_FRAME_BOTTOM_LEFT, x - 20, end_y + 5, 40, 40);
  // Mirrors the top row: its tiles reach from 16 above to 2 below the corners' middle, these from
  // 2 above to 16 below it, the lower middle being end_y + 25.
  for (int32_t px = x + kRunStart; px < end_x; px += kRunStep) add.Add(IMAGE_FRAME_BOTTOM, px, end_y + 23, 42, 18);
  add.Add(IMAGE_FRAME_BOTTOM_RIGHT, end_x + 5, end_y + 5, 40, 40);
  return 0;
}
