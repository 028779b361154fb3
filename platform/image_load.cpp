#include "platform/image_load.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <utility>

#include "platform/image_formats.h"

namespace {
using image_formats::SideOk;

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the decoders write 0xAARRGGBB pixels as bytes B, G, R, A");

uint32_t Le16(const uint8_t* b) { return b[0] | (b[1] << 8); }

// Whether the bytes can be a TGA of a sane size, judged by its header (a TGA
// has no signature). A TGA too short to hold all its pixels is refused too:
// the decoder would make up its missing tail and call it a picture
// (uncompressed data is counted exactly; run-length data needs at least one
// packet of a header byte and one pixel value per 128 pixels).
bool LooksLikeTga(const uint8_t* b, size_t size) {
  if (size < 18) return false;
  const uint8_t map_type = b[1], type = b[2];
  if (map_type > 1) return false;  // a PNG's 'P', a BMP's 'M' or a JPEG's 0xD8 stands here
  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
  const uint32_t w = Le16(b + 12), h = Le16(b + 14);
  if (!SideOk(w) || !SideOk(h)) return false;
  const uint64_t map_bytes = map_type ? static_cast<uint64_t>(Le16(b + 5)) * ((b[7] + 7u) / 8u) : 0;
  const uint64_t pixels = static_cast<uint64_t>(w) * h, value_bytes = (b[16] + 7u) / 8u;
  const uint64_t data = type <= 3 ? pixels * value_bytes : (pixels + 127) / 128 * (1 + value_bytes);
  return size >= 18u + b[0] + map_bytes + data;
}

// TGA and BMP, once their headers have passed, go to SDL's decoders.
SDL_Surface* DecodeSurface(const uint8_t* bytes, size_t size) {
  if (size > static_cast<size_t>(INT_MAX)) return nullptr;
  const bool bmp = image_formats::IsBmp(bytes, size);
  if (bmp ? !image_formats::BmpHeaderOk(bytes, size) : !LooksLikeTga(bytes, size)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) return nullptr;
  SDL_Surface* s = bmp ? SDL_LoadBMP_RW(rw, 0) : IMG_LoadTyped_RW(rw, 0, "TGA");
  SDL_RWclose(rw);
  return s;
}

bool SurfaceToImage(SDL_Surface* s, image* out) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  bool copied = false;
  if (SideOk(argb->w) && SideOk(argb->h) && SDL_LockSurface(argb) == 0) {
    out->Width = argb->w;
    out->Height = argb->h;
    out->Pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    const uint8_t* row = static_cast<const uint8_t*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y, row += argb->pitch)
      std::memcpy(&out->Pixels[static_cast<size_t>(y) * argb->w], row, static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    copied = true;
  }
  SDL_FreeSurface(argb);
  return copied;
}

bool Decode(const uint8_t* b, size_t size, image* out) {
  if (image_formats::IsPng(b, size)) return image_formats::DecodePng(b, size, out);
  if (image_formats::IsJpeg(b, size)) return image_formats::DecodeJpeg(b, size, out);
  SDL_Surface* s = DecodeSurface(b, size);
  if (!s) return false;
  const bool copied = SurfaceToImage(s, out);
  SDL_FreeSurface(s);
  return copied;
}
}  // namespace

uint8_t DecodeImage(const void* bytes, size_t size, image* out) {
  if (!out) return 255;
  image decoded;
  if (!bytes || size == 0 || !Decode(static_cast<const uint8_t*>(bytes), size, &decoded)) return 255;
  *out = std::move(decoded);
  return 0;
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
