#pragma once
// The video system: the drawing device, the one sprite that every picture and
// glyph is drawn through, and the screen size that the interface is laid out
// in (in both window modes). Each frame is BeginFrame (clear to black, count),
// drawing, EndFrame (present). A lost device fails BeginFrame until ReInit has
// reset it; textures keep their pictures across the reset. Fps is refreshed
// about once a second from the frames that began in that time.
#include <cstdint>

#include "engine/draw_context.h"
#include "engine/sprite.h"
#include "platform/render_device.h"

class window;
class device_sprite;

enum : uint32_t { TEXTURE_FORMAT_A8R8G8B8 = 21 };     // the one picture format
enum : uint32_t { TEXTURE_USAGE_RENDER_TARGET = 1 };  // may be drawn into
enum : uint32_t { TEXTURE_POOL_DEFAULT = 0, TEXTURE_POOL_MANAGED = 1 };

// It is also what the interface draws into (draw_context).
class video_system : public draw_context {
 public:
  video_system() = default;
  ~video_system() override { Deinit(); }
  video_system(const video_system&) = delete;
  video_system& operator=(const video_system&) = delete;

  // Makes the device and the sprite for `win`, which the interface fills at
  // width x height pixels. 0, or 2 on any failure (logged).
  uint8_t Init(window* win, int32_t width, int32_t height, uint8_t windowed);
  // Releases the sprite and the device. 0; safe to call twice.
  uint8_t Deinit();
  // Resets a lost device. 0, or 255 while a reset is not yet possible or failed.
  uint8_t ReInit();
  // 0 when a frame has begun (screen cleared to opaque black); 255 when the
  // device is lost.
  uint8_t BeginFrame() override;
  // Shows the frame (and the pointer as CursorVisible says). 0.
  uint8_t EndFrame() override;
  // The sprite (null while there is none) and untextured triangles on the
  // device (nothing without one), for the interface.
  sprite* CurrentSprite() override { return Sprite; }
  void DrawTriangles(const coloured_vertex* vertices, uint32_t count) override;

  // A width x height texture (one level, A8R8G8B8 whatever is asked; usage
  // TEXTURE_USAGE_RENDER_TARGET makes it drawable into). 0, or 255 with *out null.
  uint8_t CreateTexture(int32_t width, int32_t height, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                        texture** out);
  // Tells what CreateTexture would make of the request. 0, or 255 without a device.
  uint8_t CheckTextureRequirements(int32_t* width, int32_t* height, uint32_t* levels, uint32_t usage, uint32_t* format,
                                   uint32_t pool);
  // A texture of `source`'s size holding that rectangle of the picture file
  // `name` (plain file first, then the package), pixels equal to `colour_key`
  // made transparent black (0: none). 0; 5 when the file cannot be opened; 255
  // when it cannot be read, decoded or cut (then no texture is left in *out).
  uint8_t LoadTexture(const char* name, const char* package_path, const sprite_rect& source, uint32_t format,
                      uint32_t colour_key, texture** out);
  // Frees a texture made here; null does nothing.
  static void ReleaseTexture(texture* t) { render_device::ReleaseTexture(t); }

  window* Window = nullptr;         // the main window, not owned
  render_device* Device = nullptr;  // owned
  sprite* Sprite = nullptr;         // every 2D drawing; tests may put a recorder here
  uint32_t BackBufferFormat = 0;
  int32_t Width = 0;  // the configured screen size
  int32_t Height = 0;
  uint8_t Windowed = 0;       // 1 windowed, 0 full screen
  uint8_t CursorVisible = 0;  // the pointer is shown; 1 after Init
  float Fps = 0;              // frames per second of the last measurement
  uint32_t FpsTime = 0;       // ms at which the current measurement began
  uint32_t FpsFrames = 0;     // frames begun since then

 private:
  uint8_t MakeSprite();
  void DropSprite();
  device_sprite* OwnSprite = nullptr;
};
