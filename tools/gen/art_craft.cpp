// Craft, storage boxes and the bomb. Craft fly nose first toward the left of
// their picture; side 0 is painted cool blue, side 1 hot red. Storage boxes
// show a capsule glowing inside them.

#include <cmath>

#include "tools/gen/art.h"
#include "tools/gen/shading.h"

namespace {

// Paints craft, storage boxes and the bomb, building each picture from back to front. A craft
// takes a livery by side, draws its engine glows, lays hull polygons over them through PaintHull
// and finishes with canopies and lights, so the order of calls decides what hides what. Craft
// shapes are fixed pixel coordinates that do not scale with the canvas, whereas the boxes and the
// bomb are centred from its size. The storage painters put a glow and a capsule over a dark
// interior, then add the glass shine or the frame on top.
struct livery {
  uint32_t Hull, Trim, Glow;
};
// Painters index this with variant & 1, so even variants take the first entry and odd ones the
// second.
const livery g_liveries[2] = {{0x8ea4c4, 0x3a6ad0, 0x60d0ff}, {0xc4a090, 0xc83a2a, 0xffa040}};

template <size_t N>
void PaintHull(canvas& c, const float (&pts)[N], const rgba& base, float bevel = 1.8f) {
  const int n = int(N / 2);
  auto sdf = [&](float x, float y) { return SdPolygon(x, y, pts, n); };
  auto colour = [&](float x, float y) {
    // Shading depends on height in the whole picture, not within the part, and the noise seed is
    // fixed. Separate parts therefore match in tone and grain where they meet.
    const float v = y / c.Height();
    rgba col = Shade(base, 1.15f - 0.35f * v);
    return Shade(col, 0.94f + 0.12f * Noise(x * 0.5f, y * 0.5f, 5));
  };
  PaintBevelled(c, sdf, colour, bevel, 0.7f);
}

void PaintCanopy(canvas& c, float cx, float cy, float rx, float ry) {
  c.Paint([&](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    // An approximate distance to the ellipse, scaled by the shorter radius. It is exact for a
    // circle but reads short along the long axis: with radii 4.5 and 2.6, a point 9 px out along x
    // gives 2.6 instead of 4.5. That is close enough near the rim, where it only softens the edge.
    const float d = (std::sqrt(u * u + v * v) - 1) * std::min(rx, ry);
    if (d > 0.5f) return rgba{};
    // Treats the ellipse as a dome and finds the height of its surface normal. The clamp matters
    // for the soft pixels just outside the rim, where the sum would go negative and the root would
    // be NaN.
    const float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    float shine = 0;
    const float k = SphereLight(u, v, nz, 25, &shine);
    rgba col = AddLight(Shade(Hex(0x1a3050), k), Hex(0xffffff), shine * 0.9f);
    col.A = Cover(d);
    return col;
  });
}

// A wide coloured glow with a small white core on top. Craft call it before their hulls, so the
// hull covers the forward part and the light seems to come from behind.
void PaintEngine(canvas& c, float x, float y, float r, const rgba& glow) {
  PaintGlow(c, x, y, r * 2.6f, WithAlpha(glow, 0.8f), 1.6f);
  PaintGlow(c, x, y, r, Hex(0xffffff, 0.9f), 1.2f);
}

}  // namespace

// Hull and fins are symmetric about y = 7. A change to one fin needs its mirror in the other, each
// y becoming 14 - y.
void PaintScout(canvas& c, int variant) {
  const livery& l = g_liveries[variant & 1];
  PaintEngine(c, 18.0f, 7, 1.6f, Hex(l.Glow));
  const float hull[] = {1, 7, 7, 3.5f, 14, 2, 17.5f, 4, 17.5f, 10, 14, 12, 7, 10.5f};
  PaintHull(c, hull, Hex(l.Hull), 1.3f);
  const float fin[] = {10, 5.5f, 16, 1, 17.5f, 1.8f, 15, 6};
  PaintHull(c, fin, Hex(l.Trim), 0.9f);
  const float fin2[] = {10, 8.5f, 16, 13, 17.5f, 12.2f, 15, 8};
  PaintHull(c, fin2, Hex(l.Trim), 0.9f);
  PaintCanopy(c, 7.5f, 7, 2.6f, 1.8f);
}

// Everything mirrors about y = 14. The trim-coloured wings are drawn first so that the body hides
// where they join.
void PaintFighter(canvas& c, int variant) {
  const livery& l = g_liveries[variant & 1];
  PaintEngine(c, 33, 11, 2.0f, Hex(l.Glow));
  PaintEngine(c, 33, 17, 2.0f, Hex(l.Glow));
  const float wings[] = {8, 14, 22, 1.5f, 29, 1.5f, 27, 9, 27, 19, 29, 26.5f, 22, 26.5f};
  PaintHull(c, wings, Hex(l.Trim), 1.6f);
  const float body[] = {1, 14, 8, 10, 26, 8.5f, 33, 10, 33, 18, 26, 19.5f, 8, 18};
  PaintHull(c, body, Hex(l.Hull), 1.8f);
  // Guns along the wings' leading edges.
  c.Paint([&](float x, float y) {
    const float d = Union(SdSegment(x, y, 12, 6.5f, 22, 6.5f, 0.8f), SdSegment(x, y, 12, 21.5f, 22, 21.5f, 0.8f));
    return Hex(0x303438, Cover(d));
  });
  PaintCanopy(c, 11, 14, 4.5f, 2.6f);
  // Wing-tip lights.
  PaintGlow(c, 28, 2.5f, 3, Hex(l.Glow, 0.9f));
  PaintGlow(c, 28, 25.5f, 3, Hex(l.Glow, 0.9f));
}

// The shapes mirror about y = 26. The bridge has to follow the panel lines it covers, and the
// largest canopy has to follow the bridge it sits on.
void PaintCarrier(canvas& c, int variant) {
  const livery& l = g_liveries[variant & 1];
  for (int i = 0; i < 3; ++i) PaintEngine(c, 55, 16 + i * 10.0f, 2.2f, Hex(l.Glow));
  // Side pods, then the main hull over them.
  const float top_pod[] = {14, 6, 40, 2, 54, 4, 56, 11, 40, 14, 18, 13};
  const float low_pod[] = {14, 46, 40, 50, 54, 48, 56, 41, 40, 38, 18, 39};
  PaintHull(c, top_pod, Hex(l.Trim), 1.8f);
  PaintHull(c, low_pod, Hex(l.Trim), 1.8f);
  const float hull[] = {2, 26, 10, 15, 26, 9, 46, 10, 54, 17, 54, 35, 46, 42, 26, 43, 10, 37};
  PaintHull(c, hull, Hex(l.Hull), 2.4f);
  // Armour panel lines.
  c.Paint([&](float x, float y) {
    float d = SdSegment(x, y, 22, 12, 22, 40, 0.35f);
    d = Union(d, SdSegment(x, y, 36, 10.5f, 36, 41.5f, 0.35f));
    d = Union(d, SdSegment(x, y, 22, 26, 52, 26, 0.35f));
    return Hex(0x202428, 0.5f * Cover(d));
  });
  // The hangar mouth at the nose, lit from inside.
  const float bay[] = {6, 26, 12, 21, 18, 21, 18, 31, 12, 31};
  c.Paint([&](float x, float y) {
    const float d = SdPolygon(x, y, bay, 5);
    if (d > 0.5f) return rgba{};
    // The edges are given from high to low, so the tint of the side's colour strengthens toward
    // the nose.
    return WithAlpha(Mix(Hex(0x101418), Hex(l.Glow), 0.35f * Smooth(18, 8, x)), Cover(d));
  });
  // Stripes of the side's colour along the pods, and a raised bridge.
  c.Paint([&](float x, float y) {
    const float d = Union(SdSegment(x, y, 20, 8.5f, 50, 6.5f, 0.9f), SdSegment(x, y, 20, 43.5f, 50, 45.5f, 0.9f));
    return WithAlpha(Shade(Hex(l.Glow), 0.9f), Cover(d));
  });
  auto bridge = [&](float x, float y) { return SdBox(x, y, 40, 26, 7, 9, 3); };
  // Shade runs from 1.2 at the bridge's top edge (y = 17) to 0.75 at its bottom edge (y = 35).
  PaintBevelled(
      c, bridge, [&](float, float y) { return Shade(Hex(l.Hull), 1.2f - (y - 17) / 40); }, 2.2f, 0.8f);
  PaintCanopy(c, 38, 26, 3.2f, 5.5f);
  PaintCanopy(c, 27, 17, 3, 2);
  PaintCanopy(c, 27, 35, 3, 2);
  for (int i = 0; i < 3; ++i) PaintGlow(c, 22 + i * 6.0f, 26, 2.0f, Hex(l.Glow, 0.9f));
  // These two lights keep their red and green on both sides, unlike the other glows, which use the
  // livery.
  PaintGlow(c, 15, 12.5f, 2.2f, Hex(0xff4030, 0.9f));
  PaintGlow(c, 15, 39.5f, 2.2f, Hex(0x40ff60, 0.9f));
}

void PaintStorageSphere(canvas& c, int) {
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f, r = c.Width() / 2.0f - 0.8f;
  // Dark glass with the capsule floating inside, then the glass's gloss.
  PaintSphere(c, cx, cy, r, Hex(0x28405a), 0.0f);
  PaintGlow(c, cx, cy, r * 0.9f, Hex(0x60ffb0, 0.45f), 1.5f);
  PaintCapsuleAt(c, cx, cy, 4, 0.7f);
  c.Paint([&](float x, float y) {
    const float d = SdCircle(x, y, cx, cy, r);
    if (d > 0.5f) return rgba{};
    const float u = (x - cx) / r, v = (y - cy) / r;
    const float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    float shine = 0;
    // Only the shine is wanted, so the returned brightness is ignored: this layer adds a
    // reflection over the capsule without darkening it.
    SphereLight(u, v, nz, 60, &shine);
    // The rim light is 0 at the centre and 1 at the edge, and the cube keeps it thin. At 0.8 of
    // the radius nz is 0.6, so it is only 0.064.
    const float rim = std::pow(1 - nz, 3.0f);
    return Hex(0xc8e8ff, Clamp(shine * 0.9f + rim * 0.7f, 0, 1) * Cover(d));
  });
  // A metal collar round the glass.
  c.Paint([&](float x, float y) {
    const float d = SdRing(x, y, cx, cy, r - 1.2f, 1.2f);
    if (d > 0.5f) return rgba{};
    // Compares the direction from the centre with a light from the upper left, so brightness runs
    // from about 1.2 on that side to 0.4 on the opposite one.
    const float k = 0.8f + 0.4f * (-(x - cx) * 0.55f - (y - cy) * 0.83f) / r;
    return WithAlpha(Shade(Hex(0xa0a8b4), k), Cover(d));
  });
}

namespace {
// Draws the box and then striped guards on it, both from the same distance function, so the guards
// follow the rounded corners.
void PaintCrate(canvas& c, float x0, float y0, float x1, float y1, uint32_t rgb) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  auto box = [&](float x, float y) { return SdBox(x, y, cx, cy, hw, hh, 2.5f); };
  PaintBevelled(
      c, box,
      [&](float x, float y) {
        return Shade(Hex(rgb), 1.1f - 0.3f * (y - y0) / (y1 - y0) + 0.08f * (Noise(x * 0.4f, y * 2, 3) - 0.5f));
      },
      2.5f, 0.6f);
  // Yellow and black corner guards.
  c.Paint([&](float x, float y) {
    if (box(x, y) > 0) return rgba{};
    const float inner = SdBox(x, y, cx, cy, hw - 3.5f, hh - 3.5f, 1);
    if (inner < 0) return rgba{};
    // The guards fill a 3.5 px frame, but only within 7 px of both a vertical and a horizontal
    // side, which leaves an L shape at each corner.
    const bool corner = std::fabs(x - cx) > hw - 7 && std::fabs(y - cy) > hh - 7;
    if (!corner) return rgba{};
    const float s = std::fmod(x + y + 100, 4.0f);
    return s < 2 ? Hex(0xe8b820, 0.9f) : Hex(0x181818, 0.9f);
  });
}
}  // namespace

void PaintStorageCrate(canvas& c, int) {
  PaintCrate(c, 0.5f, 0.5f, c.Width() - 0.5f, c.Height() - 0.5f, 0x6a7480);
  // A window onto the capsule inside.
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  c.Paint([&](float x, float y) {
    const float d = SdBox(x, y, cx, cy, 10, 7, 2);
    if (d > 0.5f) return rgba{};
    return WithAlpha(Hex(0x0c1c24), Cover(d));
  });
  PaintGlow(c, cx, cy, 11, Hex(0x60ffb0, 0.5f));
  PaintCapsuleAt(c, cx, cy, 7, 0.55f);
  c.Paint([&](float x, float y) {
    // Taking the absolute distance and subtracting 0.6 turns the window's outline into a 1.2 px
    // line. It comes last to tidy the edge where the glow spills past the glass.
    const float d = std::fabs(SdBox(x, y, cx, cy, 10, 7, 2)) - 0.6f;
    return Hex(0x9aa4b0, Cover(d));
  });
}

void PaintStorageTowed(canvas& c, int) {
  const float w = c.Width(), h = c.Height();
  // The crate starts at 4.5 to leave room above it for the towing ring.
  PaintCrate(c, 0.5f, 4.5f, w - 0.5f, h - 0.5f, 0x7a6a52);
  // A towing ring on top.
  c.Paint([&](float x, float y) {
    const float d = SdRing(x, y, w / 2, 4, 3, 1.1f);
    // Cuts the ring off below y = 5.5, so its lower part does not show across the crate's face.
    if (d > 0.5f || y > 5.5f) return rgba{};
    return WithAlpha(Shade(Hex(0xc0c4cc), 1.2f - (y / 6)), Cover(d));
  });
  // The extra 2 centres the porthole on the crate rather than the picture: the middle of 4.5 and h
  // - 0.5 is h / 2 + 2.
  const float cx = w / 2, cy = h / 2 + 2;
  c.Paint([&](float x, float y) { return WithAlpha(Hex(0x0c1c24), Cover(SdCircle(x, y, cx, cy, 8))); });
  PaintGlow(c, cx, cy, 10, Hex(0x60ffb0, 0.5f));
  PaintCapsuleAt(c, cx, cy, 12, 0.45f);
  c.Paint([&](float x, float y) { return Hex(0xa8b0bc, Cover(SdRing(x, y, cx, cy, 8, 0.7f))); });
}

void PaintBomb(canvas& c, int) {
  const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
  // Spikes first, the shell over them: a space mine.
  for (int i = 0; i < 8; ++i) {
    // Eight spikes stand 45 degrees apart. The offset of 0.39 radians, about 22 degrees, turns
    // them so that none points straight up or sideways.
    const float a = i * 3.14159265f / 4 + 0.39f;
    const float ex = cx + std::cos(a) * 17.5f, ey = cy + std::sin(a) * 17.5f;
    auto spike = [&](float x, float y) {
      // Spikes start 10 px from the centre, inside the 12.5 px shell painted later, so their roots
      // are hidden. With the end balls they reach 19.1 px.
      return SdSegment(x, y, cx + std::cos(a) * 10, cy + std::sin(a) * 10, ex, ey, 1.5f);
    };
    PaintBevelled(
        c, spike, [&](float, float) { return Hex(0x8a9098); }, 1.2f, 0.8f);
    PaintSphere(c, ex, ey, 1.6f, Hex(0xb8bec8), 0.7f, 10);
  }
  PaintSphere(c, cx, cy, 12.5f, Hex(0x3a3e46), 0.8f, 30);
  c.Paint([&](float x, float y) {
    const float d = std::fabs(y - cy) - 1.2f;
    const float in = SdCircle(x, y, cx, cy, 12.2f);
    if (in > 0.5f) return rgba{};
    return WithAlpha(Hex(0xd0a020), Cover(d) * Cover(in) * 0.85f);
  });
  // The lamp follows the shell and its band so that neither covers it.
  PaintGlow(c, cx, cy - 5, 7, Hex(0xff3020, 0.9f), 1.6f);
  PaintSphere(c, cx, cy - 5, 2.2f, Hex(0xff4030), 1.0f, 8);
}
