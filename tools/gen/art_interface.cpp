// Interface pictures: the editor's icons, the eight-piece menu frame (one
// drawing cut into corners and rails), the badge and emblems, the font sheet
// and the mouse cursor.

#include <cmath>

#include "shell/asset_table.h"
#include "tools/gen/art.h"
#include "tools/gen/shading.h"
#include "tools/gen/text_render.h"

// Paints the interface pictures by testing each pixel against distance functions and turning the
// distance into coverage. Layers go down back to front (plate, glow, then symbol or lettering), so
// the order of calls within a painter is part of its look. Most painters draw into the caller's
// canvas, while the font sheet and the cursor are built and returned as new canvases. This pointer
// supplies the lettering for the logo, emblems and badge. It must be set before they run, because
// while it is null they leave the text out. The font sheet uses the renderer it is given instead.
text_renderer* g_art_text = nullptr;

namespace {
constexpr float PI = 3.14159265f;

void PaintButtonDisc(canvas& c, float cx, float cy, float r, uint32_t rgb) {
  PaintSphere(c, cx, cy, r, Hex(rgb), 0.5f, 14);
}

void PaintArrowButton(canvas& c, float dir) {
  const float cx = 8, cy = 24;
  auto plate = [&](float x, float y) { return SdBox(x, y, cx, cy, 7.2f, 22.5f, 4); };
  PaintBevelled(
      c, plate, [&](float, float y) { return Shade(Hex(0x3a4a64), 1.15f - y / 120); }, 2, 0.7f);
  const float pts[6] = {cx - 4.5f * dir, cy, cx + 3.5f * dir, cy - 9, cx + 3.5f * dir, cy + 9};
  PaintGlow(c, cx, cy, 9, Hex(0x60d0ff, 0.5f));
  PaintBevelled(
      c, [&](float x, float y) { return SdPolygon(x, y, pts, 3); }, [&](float, float) { return Hex(0x8ae4ff); }, 1.2f,
      0.8f);
}
// The first column of a rendered glyph with a pixel that stays visible once
// written as 8 bits (what the game's width scan counts as ink); 0 for none.
int FirstInkedColumn(const canvas& g) {
  for (int x = 0; x < g.Width(); ++x)
    for (int y = 0; y < g.Height(); ++y)
      if (g.At(x, y).A * 255.0f >= 0.5f) return x;
  return 0;
}
}  // namespace

// The arrows are laid out around (8, 24) on a tall plate, the other icons around (8, 8) on a disc,
// so the canvas size has to suit the variant. Any variant without its own case, 5 included, gets
// the gear.
void PaintEditorIcon(canvas& c, int variant) {
  switch (variant) {
    case 0: PaintArrowButton(c, 1); break;   // left
    case 1: PaintArrowButton(c, -1); break;  // right
    case 2:                                  // delete
      PaintButtonDisc(c, 8, 8, 7.3f, 0xc02a2a);
      c.Paint([&](float x, float y) {
        const float d = Union(SdSegment(x, y, 5, 5, 11, 11, 1.1f), SdSegment(x, y, 11, 5, 5, 11, 1.1f));
        return Hex(0xffffff, Cover(d));
      });
      break;
    case 3:  // link
      PaintButtonDisc(c, 8, 8, 7.3f, 0x2a7ac0);
      c.Paint([&](float x, float y) {
        const float a = SdBox(x, y, 5.8f, 8, 3.2f, 2, 2);
        const float b = SdBox(x, y, 10.2f, 8, 3.2f, 2, 2);
        // Taking the absolute distance less 0.7 turns each filled box into an outline 1.4 pixels
        // thick. The boxes span x 2.6 to 9 and 7 to 13.4, and that overlap makes the links look
        // joined.
        const float d = Union(std::fabs(a) - 0.7f, std::fabs(b) - 0.7f);
        return Hex(0xffffff, Cover(d));
      });
      break;
    case 4:  // make static: a closed padlock
    case 6:  // a body again: the padlock open
      PaintButtonDisc(c, 8, 8, 7.3f, variant == 4 ? 0x6a6a7a : 0xd07a2a);
      c.Paint([&](float x, float y) {
        const bool open = variant == 6;
        const float top = open ? 4.9f : 6.4f;  // centre of the shackle's arc
        const float body = SdBox(x, y, 8, 10.2f, 3.4f, 2.5f, 0.7f);
        // Only the upper half of the ring is wanted. Below its centre the large distance takes the
        // ring out of the union.
        const float arc = y <= top ? SdRing(x, y, 8, top, 2.1f, 0.7f) : 1e3f;
        const float left = SdSegment(x, y, 5.9f, top, 5.9f, 8.2f, 0.7f);
        // The closed leg runs down to 8.2, inside the body whose top is at 7.7. The open one stops
        // at 5.5 and leaves a gap.
        const float right = SdSegment(x, y, 10.1f, top, 10.1f, open ? top + 0.6f : 8.2f, 0.7f);
        const float d = Union(body, Union(arc, Union(left, right)));
        return Hex(0xffffff, Cover(d));
      });
      break;
    default:  // properties: a gear
      PaintButtonDisc(c, 8, 8, 7.3f, 0x3a9a5a);
      c.Paint([&](float x, float y) {
        const float dx = x - 8, dy = y - 8;
        const float a = std::atan2(dy, dx);
        const float r = std::sqrt(dx * dx + dy * dy);
        // The cosine passes 0.2 six times per turn, giving six teeth of radius 5.7 with gaps at
        // 4.4. The factor must stay whole or the teeth break where the angle wraps.
        const float teeth = 4.4f + (std::cos(a * 6) > 0.2f ? 1.3f : 0);
        const float d = Subtract(r - teeth, r - 1.8f);
        return Hex(0xffffff, Cover(d));
      });
      break;
  }
}

void PaintMenuFrame(canvas& c) {
  const float w = c.Width(), h = c.Height();
  const float lo = 13, hi = w - 13;  // rail centre lines
  // Four bars, each 16.6 pixels thick, joined into one shape. They end on each other's centre
  // lines, and the bosses painted later cover those joints.
  auto rails = [&](float x, float y) {
    float d = SdBox(x, y, w / 2, lo, w / 2 - lo, 8.3f, 3);
    d = Union(d, SdBox(x, y, w / 2, hi, w / 2 - lo, 8.3f, 3));
    d = Union(d, SdBox(x, y, lo, h / 2, 8.3f, h / 2 - lo, 3));
    return Union(d, SdBox(x, y, hi, h / 2, 8.3f, h / 2 - lo, 3));
  };
  // Rails: a steel bar with a glowing blue core, uniform along its length so
  // that the cut edge tiles repeat seamlessly.
  c.Paint([&](float x, float y) {
    const float d = rails(x, y);
    if (d > 0.5f) return rgba{};
    // The corner squares count as horizontal, so every pixel has exactly one direction to be
    // shaded across.
    const bool vertical = (x < 22.5f || x > w - 22.5f) && y > 22.5f && y < h - 22.5f;
    const float across = vertical ? (x < w / 2 ? x - lo : x - hi) : (y < h / 2 ? y - lo : y - hi);
    const float t = across / 8.3f;  // -1 .. 1 across the bar
    // The upper or left side of a bar is the bright one: a horizontal rail runs from about 1.16 at
    // t = -1 down to 0.35 at t = 1.
    const float light = 0.75f + 0.45f * (-t) * (vertical ? 0.6f : 0.9f);
    rgba col = Shade(Hex(0x7a8698), light);
    if (std::fabs(t) < 0.28f)
      col = Mix(Hex(0x40c0ff), Hex(0xe0f8ff), 1 - std::fabs(t) / 0.28f);
    else if (std::fabs(t) < 0.42f)
      col = Shade(col, 0.45f);
    if (std::fabs(t) > 0.86f) col = Shade(col, 0.6f);
    col.A = Cover(d);
    return col;
  });
  // Corner bosses where the rails meet, each with a gem.
  const float centres[4][2] = {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}};
  for (const auto& p : centres) {
    auto boss = [&](float x, float y) {
      const float pts[8] = {p[0], p[1] - 14, p[0] + 14, p[1], p[0], p[1] + 14, p[0] - 14, p[1]};
      // Subtracting 2 grows the diamond by two pixels and rounds its points.
      return SdPolygon(x, y, pts, 4) - 2;
    };
    PaintBevelled(
        c, boss, [&](float, float y) { return Shade(Hex(0x8a96aa), 1.1f - 0.2f * (y - p[1] + 14) / 28); }, 3.2f, 0.7f);
    PaintGlow(c, p[0], p[1], 10, Hex(0x40c0ff, 0.7f));
    PaintSphere(c, p[0], p[1], 4.6f, Hex(0x3aa8ff), 1.0f, 20);
  }
}

void PaintLogo(canvas& c, int) {
  PaintGlow(c, 50, 50, 48, Hex(0x4080ff, 0.5f));
  PaintSphere(c, 50, 50, 34, Hex(0x2a3a6a), 0.4f);
  c.Paint([&](float x, float y) { return Hex(0x80d0ff, 0.9f * Cover(SdRing(x, y, 50, 50, 38, 1.5f))); });
  if (g_art_text) PaintTextCentred(c, *g_art_text, "Z", 56, 50, 50, Hex(0xf0f8ff));
}

void PaintEmblem(canvas& c, int variant) {
  const uint32_t rgb = variant ? 0x9a3ac0 : 0x3aa05a;
  auto shield = [&](float x, float y) {
    // The box ends at y 66 and the triangle starts at y 50, so they overlap and no seam shows
    // between them.
    const float top = SdBox(x, y, 50, 38, 36, 28, 8);
    const float foot[] = {14, 50, 86, 50, 50, 96};
    return Union(top, SdPolygon(x, y, foot, 3));
  };
  PaintBevelled(
      c, shield, [&](float, float y) { return Shade(Hex(rgb), 1.2f - y / 140); }, 4, 0.6f);
  if (g_art_text) PaintTextCentred(c, *g_art_text, variant ? "T" : "D", 44, 50, 46, Hex(0xffffff));
}

// Width and foot follow the canvas, but the ball, bat and lettering sit at fixed heights, so a
// much shorter canvas would push them off the banner.
void PaintBadge(canvas& c, int) {
  const float w = c.Width(), h = c.Height();
  // A hanging banner with a notched foot.
  const float banner[] = {6, 4, w - 6, 4, w - 6, h - 6, w / 2, h - 30, 6, h - 6};
  PaintBevelled(
      c, [&](float x, float y) { return SdPolygon(x, y, banner, 5); },
      [&](float x, float y) {
        return Shade(Hex(0x26344e), 1.1f - y / (2 * h) + 0.08f * (Fbm(x * 0.05f, y * 0.05f, 3, 77) - 0.5f));
      },
      4, 0.6f);
  c.Paint([&](float x, float y) {
    // Adding 7 moves the outline seven pixels inward, and the absolute value less 1 makes it a
    // line two pixels wide.
    const float d = std::fabs(SdPolygon(x, y, banner, 5) + 7) - 1;
    return Hex(0x60c0ff, 0.8f * Cover(d));
  });
  // The game's picture: a ball over a curved bat.
  PaintGlow(c, w / 2, 62, 30, Hex(0x60b0ff, 0.5f));
  PaintBallAt(c, w / 2, 56, 1);
  PaintBatAt(c, w / 2, 90, 0, true);
  if (g_art_text) PaintTextCentred(c, *g_art_text, "ZARVO", 26, w / 2, 128, Hex(0xe8f4ff));
  (void)PI;
}

canvas BuildFontSheet(text_renderer& text) {
  canvas sheet(FONT_COLUMNS * FONT_CELL_WIDTH, FONT_ROWS * FONT_CELL_HEIGHT);
  const int cells = FONT_COLUMNS * FONT_ROWS;
  for (int i = 0; i < cells; ++i) {
    const char16_t ch = g_font_characters[i];
    if (ch < 0x21 || (ch >= 0x7f && ch <= 0x9f)) continue;  // blank and control codes stay empty
    // The glyph with its shadow must stay inside columns 0-24, rows 0-38.
    int size = 22;
    canvas g;
    for (; size >= 12; --size) {
      g = text.RenderGlyph(ch, size, Hex(0xffffff));
      if (g.Width() > 0 && g.Width() <= FONT_CELL_WIDTH - 2 && g.Height() <= FONT_CELL_HEIGHT - 2) break;
    }
    if (g.Width() == 0) continue;
    const int cx = (i % FONT_COLUMNS) * FONT_CELL_WIDTH, cy = (i / FONT_COLUMNS) * FONT_CELL_HEIGHT;
    const int top = (FONT_CELL_HEIGHT - 1 - text.LineHeight(22)) / 2 + (text.Ascent(22) - text.Ascent(size));
    // The game draws a cell from its left edge and moves the pen on by the
    // inked width only, so the ink must begin in the cell's first column: a
    // glyph's own left bearing (wide for "!", "i" or "1") would otherwise
    // reach into the next letter.
    const int left = FirstInkedColumn(g);
    for (int y = 0; y < g.Height(); ++y)
      for (int x = left; x < g.Width(); ++x) {
        const float a = g.At(x, y).A;
        if (a <= 0) continue;
        const int px = cx + x - left, py = cy + top + y;
        if (x - left + 1 >= FONT_CELL_WIDTH - 1 || top + y + 1 >= FONT_CELL_HEIGHT - 1 || top + y < 0) continue;
        sheet.Blend(px + 1, py + 1, Hex(0x10101c, a * 0.8f));
        // Slightly cooler toward the foot, so tinted text looks embossed.
        const float v = float(y) / g.Height();
        sheet.Blend(px, py, WithAlpha(Mix(Hex(0xffffff), Hex(0xc8d4e4), v), a));
      }
  }
  return sheet;
}

canvas BuildCursor() {
  canvas c(CURSOR_SIZE, CURSOR_SIZE);
  const float pts[] = {0.5f, 0.5f, 0.5f, 21, 5.6f, 16.4f, 9.4f, 24.8f, 13, 23.2f, 9.3f, 15, 15.8f, 15};
  // A soft shadow, the dark rim, then the lit face.
  c.Paint([&](float x, float y) {
    // Shifting the sample point moves the shadow 1.5 right and 2 down. It is strongest under the
    // shape and fades out 2.5 pixels beyond its edge.
    const float d = SdPolygon(x - 1.5f, y - 2, pts, 7);
    return Hex(0x000000, 0.35f * Clamp(1 - d / 2.5f, 0, 1));
  });
  c.Paint([&](float x, float y) {
    const float d = SdPolygon(x, y, pts, 7);
    if (d > 0.5f) return rgba{};
    // The outermost 1.2 pixels inside the edge form the rim; deeper pixels fade from white to pale
    // blue going down.
    rgba col = d > -1.2f ? Hex(0x101828) : Mix(Hex(0xffffff), Hex(0x9ad0ff), Clamp(y / 24, 0, 1));
    col.A = Cover(d);
    return col;
  });
  (void)PI;
  return c;
}
