#pragma once
// The drawing device: one renderer for the game window, the textures made
// through it, untextured triangle lists, read-back and the mouse pointer image.
// Every texture keeps a copy of its pixels (0xAARRGGBB, top row first), so a
// device that the system resets gets all of them back by `Reset`; a render
// target's copy is refreshed whenever drawing into it ends. Textures may
// outlive the device: they are then pictures without a renderer, and only
// `ReleaseTexture` still does anything with them. Blending is "source alpha
// over what lies below" for every texture and every triangle.
#include <cstdint>
#include <vector>

#include "platform/present_pacer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
class window;
class render_device;

class texture {
 public:
  int32_t Width() const { return W; }
  int32_t Height() const { return H; }
  bool IsTarget() const { return Target; }
  // The pixel copy: Width() x Height() values of 0xAARRGGBB.
  const uint32_t* Pixels() const { return Copy.data(); }

 private:
  friend class render_device;
  texture() = default;
  SDL_Texture* Handle = nullptr;
  render_device* Owner = nullptr;
  texture* Prev = nullptr;
  texture* Next = nullptr;
  int32_t W = 0, H = 0;
  bool Target = false;
  std::vector<uint32_t> Copy;
  // Per row of the copy, the columns that hold ink (FindRowInk), kept on the
  // software renderer, where pictures are drawn from the copy.
  std::vector<int32_t> Ink;
};

// A corner of a pre-transformed, untextured triangle: screen pixels and colour.
struct render_vertex {
  float X = 0, Y = 0;
  uint32_t Colour = 0;  // 0xAARRGGBB
};

struct render_rect {  // pixels: [X, X + W) x [Y, Y + H)
  int32_t X = 0, Y = 0, W = 0, H = 0;
};

enum device_status : uint8_t {
  DEVICE_READY = 0,      // frames may be drawn
  DEVICE_LOST = 1,       // lost, a reset is not yet possible
  DEVICE_NOT_RESET = 2,  // lost, `Reset` may now be called
};

enum flip_flags : uint8_t { FLIP_NONE = 0, FLIP_HORIZONTAL = 1, FLIP_VERTICAL = 2 };

class render_device {
 public:
  // The renderer of `win`, presenting with vsync where the driver has it; the
  // drawing area is width x height pixels in either window mode. Null when the
  // renderer cannot be made.
  static render_device* Create(window* win, int32_t width, int32_t height);
  ~render_device();
  render_device(const render_device&) = delete;
  render_device& operator=(const render_device&) = delete;

  int32_t Width() const { return LogicalWidth; }
  int32_t Height() const { return LogicalHeight; }
  bool HasVsync() const { return Vsync; }
  const char* RendererName() const;

  // Lost device. The system's reset notices and the test hook lose it.
  uint8_t Status() const { return State; }
  void NoteDeviceReset() { State = DEVICE_NOT_RESET; }
  void SimulateLoss(uint8_t status) { State = status; }
  // Remakes every texture from its copy. 0, or 255 while still DEVICE_LOST or
  // when a texture cannot be made again.
  uint8_t Reset();

  // Textures: transparent black at first; null on failure (size not positive or
  // beyond the renderer's limit). `target` textures can be drawn into.
  texture* CreateTexture(int32_t width, int32_t height, bool target);
  // Textures made here and not yet released.
  int32_t TextureCount() const;
  // Frees a texture and its picture; null does nothing.
  static void ReleaseTexture(texture* t);
  // Replaces the whole picture with `argb` (Width() x Height() values). 0 or 255.
  uint8_t UpdateTexture(texture* t, const uint32_t* argb);
  // Directs drawing into `t` (a target texture) or back to the screen (null).
  // 0, or 255 when `t` is no target.
  uint8_t SetTarget(texture* t);

  // Fills the current target, replacing what is there (no blending).
  void Clear(uint32_t argb);
  void ClearRect(const render_rect& r, uint32_t argb);
  // Copies `source` of `t` (its whole area when null) into `dest` (x, y, w, h),
  // turned by `degrees` clockwise about `centre` (pixels from dest's top left),
  // modulated by `argb`.
  void DrawTexture(const texture* t, const render_rect* source, const float dest[4], float degrees,
                   const float centre[2], uint8_t flip, uint32_t argb);
  // Draws `count` / 3 triangles.
  void DrawTriangles(const render_vertex* v, int32_t count);
  // Reads `r` of the current target as 0xAARRGGBB, top row first. 0 or 255.
  uint8_t ReadPixels(const render_rect& r, uint32_t* out);
  // Shows the frame, then waits as the pacer says.
  void Present();
  present_pacer& Pacer() { return FramePacer; }

  // The pointer: image (hot spot at its top left), visibility and, where the
  // system has no pointer to show (relative mouse mode), the position at
  // which the device draws it itself. 255 when the driver has no pointer.
  uint8_t SetCursorImage(const uint32_t* argb, int32_t width, int32_t height);
  void ShowCursor(bool visible);
  void SetCursorPosition(int32_t x, int32_t y) { CursorX = x, CursorY = y; }
  bool CursorShown() const { return CursorOn; }

  // Software renderer only: pictures and rectangle fills drawn by our own
  // loops straight into the window's pixels (on by default there; tests
  // compare both ways).
  void SetDirectDrawing(bool on) { Direct = on && Software; }
  bool DirectDrawing() const { return Direct; }

  // The one device alive, for the event pump's reset notices; null when none.
  static render_device* Current();

 private:
  render_device() = default;
  uint8_t MakeHandle(texture* t);
  // To be called whenever a texture's copy has changed.
  void CopyChanged(texture* t);
  // The window's pixels when drawing may go straight there.
  bool DirectTarget(struct pixel_target* out);
  void DrawOwnCursor();

  window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  texture* Textures = nullptr;  // every live texture of this device
  texture* CurrentTarget = nullptr;
  texture* CursorPicture = nullptr;
  SDL_Cursor* Cursor = nullptr;
  int32_t LogicalWidth = 0, LogicalHeight = 0;
  int32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
  int32_t CursorX = 0, CursorY = 0;
  bool Vsync = false;
  bool Smooth = true;  // pictures are filtered when scaled or turned
  bool Software = false;
  bool Direct = false;
  bool CursorOn = true;
  uint8_t State = DEVICE_READY;
  present_pacer FramePacer;
};
