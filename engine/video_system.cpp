/*
 * Takes a drawing device and its sprite through setup, frames, reset and release, and turns
 * picture files into textures. The sprite is built on the device, so it is made after it and
 * dropped before the device is reset or deleted. BeginFrame returns 255 while the device is not
 * ready or the sprite is missing, and ReInit is the way back from both. LoadTexture chains
 * reading, decoding, cutting and uploading, and gives the texture up if a later step fails.
 */
#include "engine/video_system.h"

#include <new>
#include <vector>

#include "engine/console.h"
#include "engine/device_sprite.h"
#include "engine/whole_file.h"
#include "platform/clock.h"
#include "platform/image_load.h"
#include "platform/window.h"

// Sprite is the pointer used for drawing, OwnSprite the one this class deletes. Both are set here,
// and both are null when memory runs out.
uint8_t video_system::MakeSprite() {
  OwnSprite = new (std::nothrow) device_sprite(Device);
  Sprite = OwnSprite;
  return OwnSprite ? 0 : 255;
}

void video_system::DropSprite() {
  // A sprite put there from outside is neither cleared nor deleted.
  if (Sprite == OwnSprite) Sprite = nullptr;
  delete OwnSprite;
  OwnSprite = nullptr;
}

uint8_t video_system::Init(window* win, int32_t width, int32_t height, uint8_t windowed) {
  Window = win;
  Windowed = windowed;
  Width = width;
  Height = height;
  FpsFrames = 0;
  Fps = 0;
  CursorVisible = 1;
  // The first measurement runs from the start, not from time zero.
  FpsTime = TickMilliseconds();
  if (!win || !win->IsOpen()) {
    LogLine(0, "Error: video_system::Init() : Direct3DCreate8");
    return 2;
  }
  if (!win->HasDisplayMode()) {
    LogLine(0, "Error: video_system::Init() : Direct3D->GetAdapterDisplayMode");
    return 2;
  }
  BackBufferFormat = TEXTURE_FORMAT_A8R8G8B8;  // 32-bit colour in both modes
  Device = render_device::Create(win, width, height);
  if (!Device) {
    LogLine(0, "Error: video_system::Init() : Direct3D->CreateDevice");
    return 2;
  }
  // If this fails the device stays in place, and Deinit releases it.
  if (MakeSprite() != 0) {
    LogLine(0, "Error: video_system::Init() : D3DXCreateSprite");
    return 2;
  }
  return 0;
}

uint8_t video_system::Deinit() {
  DropSprite();
  delete Device;
  Device = nullptr;
  return 0;
}

uint8_t video_system::BeginFrame() {
  if (!Device || Device->Status() != DEVICE_READY) return 255;
  Device->Clear(0xFF000000);
  // The device can be ready without a sprite after a ReInit that failed half-way; ReInit detects
  // this same state and makes only the sprite.
  if (!Sprite) return 255;
  // Counted only after the checks, so frames that could not begin do not raise Fps.
  ++FpsFrames;
  const uint32_t t = TickMilliseconds();
  const uint32_t elapsed = t - FpsTime;  // unsigned: the tick count may wrap
  if (elapsed >= 1000) {
    // 61 frames in 1016 ms give about 60.04. Dividing by the real elapsed time corrects for a
    // measurement that ran past one second, and 1000.0 makes the product a double, so it cannot
    // wrap.
    Fps = static_cast<float>(FpsFrames * 1000.0 / elapsed);
    FpsTime = t;
    FpsFrames = 0;
  }
  return 0;
}

uint8_t video_system::EndFrame() {
  if (!Device) return 0;
  Device->ShowCursor(CursorVisible != 0);
  Device->Present();
  return 0;
}

void video_system::DrawTriangles(const coloured_vertex* vertices, uint32_t count) {
  if (!Device || !vertices) return;
  // Drops an unfinished last triangle. As 48 is a multiple of 3, no triangle is split between
  // batches: 100 vertices become 99, drawn as 48, 48 and 3.
  count -= count % 3;
  render_vertex batch[48];  // whole triangles per batch
  for (uint32_t done = 0; done < count;) {
    const uint32_t n = count - done < 48 ? count - done : 48;
    for (uint32_t i = 0; i < n; ++i) {
      const coloured_vertex& v = vertices[done + i];
      batch[i].X = v.X;
      batch[i].Y = v.Y;
      batch[i].Colour = v.Colour;
    }
    Device->DrawTriangles(batch, static_cast<int32_t>(n));
    done += n;
  }
}

uint8_t video_system::ReInit() {
  FpsFrames = 0;
  Fps = 0;
  if (!Device) return 255;
  // A reset that went through but could not make the sprite leaves the device
  // ready and frames failing for want of it: only the sprite is tried again.
  const bool sprite_only = Device->Status() == DEVICE_READY && !Sprite;
  // A device that is still lost, or one that is ready and has its sprite, is left untouched.
  if (!sprite_only && Device->Status() != DEVICE_NOT_RESET) return 255;
  // The sprite must go before the reset. If the reset fails, the class is without its own sprite
  // until a later call succeeds.
  DropSprite();
  if (!sprite_only && Device->Reset() != 0) return 255;
  if (MakeSprite() != 0) {
    LogLine(0, "Error: video_system::ReInit() : D3DXCreateSprite");
    return 255;
  }
  return 0;
}

uint8_t video_system::CreateTexture(int32_t width, int32_t height, uint32_t /*levels*/, uint32_t usage,
                                    uint32_t /*format*/, uint32_t /*pool*/, texture** out) {
  if (!out) return 255;
  *out = Device ? Device->CreateTexture(width, height, (usage & TEXTURE_USAGE_RENDER_TARGET) != 0) : nullptr;
  return *out ? 0 : 255;
}

uint8_t video_system::CheckTextureRequirements(int32_t* width, int32_t* height, uint32_t* levels, uint32_t /*usage*/,
                                               uint32_t* format, uint32_t /*pool*/) {
  // Each pointer below may be null, so a caller can ask about some of the values only.
  if (!Device) return 255;
  // Any size is made as asked, with one level, in the one format.
  if (width && *width < 1) *width = 1;
  if (height && *height < 1) *height = 1;
  if (levels) *levels = 1;
  if (format) *format = TEXTURE_FORMAT_A8R8G8B8;
  return 0;
}

uint8_t video_system::LoadTexture(const char* name, const char* package_path, const sprite_rect& source,
                                  uint32_t format, uint32_t colour_key, texture** out) {
  if (!out) return 255;
  *out = nullptr;
  whole_file file;
  const uint8_t read = file.Read(name, package_path);
  if (read != 0) return read;
  // The sides are taken in 64 bits because the difference of two 32-bit edges can overflow: from
  // -2000000000 to 2000000000 is 4000000000, which the range check then refuses.
  const int64_t w = static_cast<int64_t>(source.Right) - source.Left;
  const int64_t h = static_cast<int64_t>(source.Bottom) - source.Top;
  if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 255;
  // Success here also proves that Device is not null, which the upload below relies on.
  if (CreateTexture(static_cast<int32_t>(w), static_cast<int32_t>(h), 1, 0, format, TEXTURE_POOL_MANAGED, out) != 0)
    return 255;
  image picture;
  const image_rect rect{source.Left, source.Top, source.Right, source.Bottom};
  std::vector<uint32_t> pixels;
  bool loaded = DecodeImage(file.Data(), file.Size(), &picture) == 0;
  if (loaded) {
    // The buffer is sized from the texture itself, and only once the picture has been decoded.
    pixels.resize(static_cast<size_t>((*out)->Width()) * static_cast<size_t>((*out)->Height()));
    loaded =
        CutImage(picture, &rect, colour_key, pixels.data()) == 0 && Device->UpdateTexture(*out, pixels.data()) == 0;
  }
  if (!loaded) {
    // A texture that holds no picture is of no use to the caller; do not leave it behind.
    ReleaseTexture(*out);
    *out = nullptr;
    return 255;
  }
  return 0;
}
