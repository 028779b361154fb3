// Picture files from outside (TGA, PNG, BMP, JPEG): decoding and cutting
// rectangles never read or write past a buffer, whatever the header claims,
// and a picture that decodes has the sides it says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  image picture;
  if (DecodeImage(data, size, &picture) != 0) return 0;
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Pixels.size() != static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height))
    __builtin_trap();
  // A few rectangles, some inside, some reaching out of the picture.
  const int32_t w = picture.Width, h = picture.Height;
  const image_rect rects[] = {{0, 0, w, h}, {w / 2, h / 2, w, h}, {1, 1, w + 1, h}, {-1, 0, 1, 1}, {0, 0, 1, 1}};
  for (const image_rect& r : rects) {
    const int64_t rw = static_cast<int64_t>(r.Right) - r.Left, rh = static_cast<int64_t>(r.Bottom) - r.Top;
    if (rw <= 0 || rh <= 0) continue;
    std::vector<uint32_t> out(static_cast<size_t>(rw * rh));
    CutImage(picture, &r, 0xFF000000, out.data());
  }
  return 0;
}
