#include "platform/image_load.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace {
// Larger than any picture the game draws; keeps a hostile header from asking for gigabytes.
constexpr int kMaxSide = 16384;

// The image library fills the missing tail of a short uncompressed TGA with
// black; a picture that lost its tail is a broken file here.
bool TgaComplete(const uint8_t* b, size_t size) {
  if (size < 18) return false;
  const uint8_t type = b[2];
  if (type != 1 && type != 2 && type != 3) return true;  // run-length data cannot be sized up front
  const uint64_t map_bytes = static_cast<uint64_t>(b[5] | (b[6] << 8)) * ((b[7] + 7u) / 8u);
  const uint64_t pixels = static_cast<uint64_t>(b[12] | (b[13] << 8)) * static_cast<uint64_t>(b[14] | (b[15] << 8));
  const uint64_t need = 18u + b[0] + (b[1] ? map_bytes : 0) + pixels * ((b[16] + 7u) / 8u);
  return size >= need;
}

SDL_Surface* DecodeSurface(const void* bytes, size_t size) {
  if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_Load_RW(rw, 0);
  if (!s && TgaComplete(static_cast<const uint8_t*>(bytes), size)) {
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    s = IMG_LoadTyped_RW(rw, 0, "TGA");
  }
  SDL_RWclose(rw);
  return s;
}
}  // namespace

uint8_t DecodeImage(const void* bytes, size_t size, image* out) {
  if (!out) return 255;
  SDL_Surface* s = DecodeSurface(bytes, size);
  if (!s) return 255;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return 255;
  uint8_t result = 255;
  if (argb->w > 0 && argb->h > 0 && argb->w <= kMaxSide && argb->h <= kMaxSide && SDL_LockSurface(argb) == 0) {
    out->Width = argb->w;
    out->Height = argb->h;
    out->Pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    const uint8_t* row = static_cast<const uint8_t*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y, row += argb->pitch)
      std::memcpy(&out->Pixels[static_cast<size_t>(y) * argb->w], row, static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    result = 0;
  }
  SDL_FreeSurface(argb);
  return result;
}

uint8_t CutImage(const image& from, const image_rect* source, uint32_t colour_key, uint32_t* out) {
  image_rect r{0, 0, from.Width, from.Height};
  if (source) r = *source;
  if (!out || r.Left < 0 || r.Top < 0 || r.Right <= r.Left || r.Bottom <= r.Top || r.Right > from.Width ||
      r.Bottom > from.Height)
    return 255;
  const int32_t w = r.Right - r.Left;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const uint32_t* in = &from.Pixels[static_cast<size_t>(y) * from.Width + r.Left];
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t p = in[x];
      *out++ = (colour_key != 0 && p == colour_key) ? 0u : p;
    }
  }
  return 0;
}
