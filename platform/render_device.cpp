/*
 * Drives one SDL renderer and links its textures in a list, so that destruction and a reset can
 * reach them all. Each picture exists twice, as an SDL texture and as a pixel copy: uploads write
 * the copy first, and leaving a render target reads it back. With the software renderer, eligible
 * pictures and rectangles are written straight into the window surface, and the rest goes through
 * SDL. Present ends a frame: it returns to the screen, adds the pointer if needed, shows the
 * result and lets the pacer wait.
 */
#include "platform/render_device.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <new>

#include "platform/direct_blit.h"
#include "platform/window.h"

namespace {
render_device* g_current_device = nullptr;

void SetDrawColour(SDL_Renderer* r, uint32_t argb) {
  SDL_SetRenderDrawColor(r, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}
}  // namespace

render_device* render_device::Current() { return g_current_device; }

render_device* render_device::Create(window* win, int32_t width, int32_t height) {
  if (!win || !win->Handle || width <= 0 || height <= 0) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(win->Handle, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(win->Handle, -1, 0);
  if (!r) return nullptr;
  render_device* d = new (std::nothrow) render_device;
  if (!d) {
    SDL_DestroyRenderer(r);
    return nullptr;
  }
  d->Window = win;
  d->Renderer = r;
  d->LogicalWidth = width;
  d->LogicalHeight = height;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) {
    d->MaxTextureWidth = info.max_texture_width;
    d->MaxTextureHeight = info.max_texture_height;
    // The software renderer reports vsync it cannot keep; only trust real drivers.
    const bool software = std::strcmp(info.name, "software") == 0;
    d->Vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !software;
    // Filtered scaling and turning cost the software renderer twice the time
    // of plain sampling; graphics hardware filters for free.
    d->Smooth = !software;
    d->Software = d->Direct = software;
  }
  // Outside windowed mode SDL scales the width x height drawing area to the output, with bars
  // where the shapes differ.
  if (!win->Windowed()) SDL_RenderSetLogicalSize(r, width, height);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // Without a display there is nothing to keep pace with.
  d->FramePacer.Enable(!d->Vsync && window::DriverHasDisplay());
  g_current_device = d;
  return d;
}

render_device::~render_device() {
  // Textures left over become bare pictures that ReleaseTexture still frees.
  for (texture* t = Textures; t; t = t->Next) {
    // Handles go before the renderer, since SDL_DestroyRenderer frees its textures itself and
    // would leave these pointers dangling. The null Owner makes a later ReleaseTexture skip the
    // list of a device that is gone.
    if (t->Handle) SDL_DestroyTexture(t->Handle);
    t->Handle = nullptr;
    t->Owner = nullptr;
  }
  Textures = nullptr;
  ReleaseTexture(CursorPicture);  // unlinked above: only its memory is left
  if (Cursor) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(Cursor);
  }
  if (Renderer) SDL_DestroyRenderer(Renderer);
  if (g_current_device == this) g_current_device = nullptr;
}

const char* render_device::RendererName() const {
  SDL_RendererInfo info;
  return Renderer && SDL_GetRendererInfo(Renderer, &info) == 0 ? info.name : "";
}

// Makes the SDL texture anew from the copy, for CreateTexture and Reset alike. When the final
// upload fails, Handle stays set although 255 is returned, so a caller that gives the texture up
// must destroy it, as CreateTexture does.
uint8_t render_device::MakeHandle(texture* t) {
  if (t->Handle) SDL_DestroyTexture(t->Handle);
  t->Handle = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888,
                                t->Target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, t->W, t->H);
  if (!t->Handle) return 255;
  SDL_SetTextureBlendMode(t->Handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t->Handle, Smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (SDL_UpdateTexture(t->Handle, nullptr, t->Copy.data(), t->W * 4) != 0) return 255;
  return 0;
}

void render_device::CopyChanged(texture* t) {
  if (!Software) return;
  t->Ink.resize(2 * static_cast<size_t>(t->H));
  FindRowInk(t->Copy.data(), t->W, t->H, t->Ink.data());
}

texture* render_device::CreateTexture(int32_t width, int32_t height, bool target) {
  if (width <= 0 || height <= 0) return nullptr;
  if ((MaxTextureWidth > 0 && width > MaxTextureWidth) || (MaxTextureHeight > 0 && height > MaxTextureHeight))
    return nullptr;
  texture* t = new (std::nothrow) texture;
  if (!t) return nullptr;
  t->W = width;
  t->H = height;
  t->Target = target;
  // Sizes are bounded by the renderer's limit above, so the product fits.
  t->Copy.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  if (Software) t->Ink.assign(2 * static_cast<size_t>(height), 0);  // clear: no ink on any row
  if (MakeHandle(t) != 0) {
    if (t->Handle) SDL_DestroyTexture(t->Handle);
    delete t;
    return nullptr;
  }
  t->Owner = this;
  t->Next = Textures;
  if (Textures) Textures->Prev = t;
  Textures = t;
  return t;
}

int32_t render_device::TextureCount() const {
  int32_t n = 0;
  for (const texture* t = Textures; t; t = t->Next) ++n;
  return n;
}

void render_device::ReleaseTexture(texture* t) {
  if (!t) return;
  if (render_device* d = t->Owner) {
    if (d->CurrentTarget == t) d->SetTarget(nullptr);
    if (t->Prev)
      t->Prev->Next = t->Next;
    else
      d->Textures = t->Next;
    if (t->Next) t->Next->Prev = t->Prev;
  }
  if (t->Handle) SDL_DestroyTexture(t->Handle);
  delete t;
}

// The copy is stored before the upload, so a picture whose upload fails can still come back with
// the next Reset. `argb` must not be the copy itself, since memcpy forbids overlap.
uint8_t render_device::UpdateTexture(texture* t, const uint32_t* argb) {
  if (!t || !argb || t->Owner != this) return 255;
  std::memcpy(t->Copy.data(), argb, t->Copy.size() * sizeof(uint32_t));
  CopyChanged(t);
  if (!t->Handle) return 255;
  return SDL_UpdateTexture(t->Handle, nullptr, t->Copy.data(), t->W * 4) == 0 ? 0 : 255;
}

uint8_t render_device::SetTarget(texture* t) {
  if (t && (!t->Target || t->Owner != this || !t->Handle)) return 255;
  // The read-back must come before the switch, because SDL_RenderReadPixels reads whichever target
  // is current. Setting the same target again skips it, so the copy lags behind while drawing goes
  // on.
  if (CurrentTarget && CurrentTarget != t) {
    // Keep what was drawn, so that the picture survives a reset of the device.
    SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, CurrentTarget->Copy.data(), CurrentTarget->W * 4);
    CopyChanged(CurrentTarget);
  }
  if (SDL_SetRenderTarget(Renderer, t ? t->Handle : nullptr) != 0) return 255;
  CurrentTarget = t;
  return 0;
}

uint8_t render_device::Reset() {
  if (State == DEVICE_LOST) return 255;
  // Drawing into a target ends first, so that its copy is refreshed before MakeHandle destroys the
  // handle. If a texture fails, State keeps its value and Reset can be called again, starting over
  // with the whole list.
  if (CurrentTarget) SetTarget(nullptr);
  for (texture* t = Textures; t; t = t->Next)
    if (MakeHandle(t) != 0) return 255;
  SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
  State = DEVICE_READY;
  return 0;
}

void render_device::Clear(uint32_t argb) {
  SetDrawColour(Renderer, argb);
  SDL_RenderClear(Renderer);
}

void render_device::ClearRect(const render_rect& r, uint32_t argb) {
  const SDL_Rect rect{r.X, r.Y, r.W, r.H};
  // Blending is off for the fill, so that a colour with alpha 0 really writes transparent pixels.
  // It goes back on because triangles drawn without a texture take the renderer's blend mode.
  SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_NONE);
  SetDrawColour(Renderer, argb);
  SDL_RenderFillRect(Renderer, &rect);
  SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
}

// Succeeds only when the window surface has exactly the logical size, since nothing is scaled to
// the window here, and holds 32-bit pixels that need no lock. The surface is fetched on each call,
// as SDL invalidates it when the window is resized.
bool render_device::DirectTarget(pixel_target* out) {
  if (!Direct || CurrentTarget || !Window || !Window->Handle) return false;
  SDL_Surface* s = SDL_GetWindowSurface(Window->Handle);
  if (!s || s->w != LogicalWidth || s->h != LogicalHeight || SDL_MUSTLOCK(s)) return false;
  const Uint32 f = s->format->format;
  if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return false;
  // What the renderer has queued must land first.
  SDL_RenderFlush(Renderer);
  out->Pixels = static_cast<uint32_t*>(s->pixels);
  out->Width = s->w;
  out->Height = s->h;
  out->Pitch = s->pitch / 4;
  out->HasAlpha = f == SDL_PIXELFORMAT_ARGB8888;
  return true;
}

void render_device::DrawTexture(const texture* t, const render_rect* source, const float dest[4], float degrees,
                                const float centre[2], uint8_t flip, uint32_t argb) {
  if (!t || !t->Handle || t->Owner != this) return;
  SDL_Rect src{0, 0, t->W, t->H};
  if (source) src = SDL_Rect{source->X, source->Y, source->W, source->H};
  pixel_target screen;
  // The direct way reads the copy, so the source must lie wholly inside the picture; SDL clips one
  // that reaches out. In a picture 64 wide, x 48 with width 16 passes (64 <= 64), while x 49 goes
  // to SDL.
  const bool inside = src.x >= 0 && src.y >= 0 && src.w > 0 && src.h > 0 && src.x + src.w <= t->W &&
                      src.y + src.h <= t->H && src.w <= kBlitMaxSide && src.h <= kBlitMaxSide;
  if (inside && DirectTarget(&screen)) {
    const pixel_source from{t->Copy.data(),
                            t->W,
                            src.x,
                            src.y,
                            src.w,
                            src.h,
                            t->Ink.size() == 2 * static_cast<size_t>(t->H) ? t->Ink.data() : nullptr};
    BlitPicture(screen, from, dest, degrees, centre, flip, argb);
    return;
  }
  const SDL_FRect dst{dest[0], dest[1], dest[2], dest[3]};
  const SDL_FPoint c{centre[0], centre[1]};
  SDL_SetTextureColorMod(t->Handle, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  SDL_SetTextureAlphaMod(t->Handle, argb >> 24);
  int f = SDL_FLIP_NONE;
  if (flip & FLIP_HORIZONTAL) f |= SDL_FLIP_HORIZONTAL;
  if (flip & FLIP_VERTICAL) f |= SDL_FLIP_VERTICAL;
  SDL_RenderCopyExF(Renderer, t->Handle, &src, &dst, degrees, &c, static_cast<SDL_RendererFlip>(f));
}

namespace {
// Whether the six corners are two triangles that tile one axis-aligned
// rectangle in one colour (as frames are drawn); its bounds then.
bool IsFlatRectangle(const render_vertex* v, float* x0, float* y0, float* x1, float* y1) {
  float lx = v[0].X, hx = v[0].X, ly = v[0].Y, hy = v[0].Y;
  for (int i = 0; i < 6; ++i) {
    if (v[i].Colour != v[0].Colour) return false;
    lx = std::fmin(lx, v[i].X), hx = std::fmax(hx, v[i].X);
    ly = std::fmin(ly, v[i].Y), hy = std::fmax(hy, v[i].Y);
  }
  for (int i = 0; i < 6; ++i)
    if ((v[i].X != lx && v[i].X != hx) || (v[i].Y != ly && v[i].Y != hy)) return false;
  // Each triangle holds three different corners, and between them all four.
  // They tile it only when they leave out opposite corners (and so share a diagonal).
  int left_out = 0;
  for (int t = 0; t < 2; ++t) {
    int mine = 0;
    // A corner's number is 1 for right plus 2 for bottom, and it sets that bit: top left 1, top
    // right 2, bottom left 4, bottom right 8. A triangle of the first three gives 7 and so leaves
    // out 8.
    for (int i = 0; i < 3; ++i) mine |= 1 << ((v[t * 3 + i].X == hx ? 1 : 0) + (v[t * 3 + i].Y == hy ? 2 : 0));
    if (__builtin_popcount(mine) != 3) return false;
    left_out |= ~mine & 15;
  }
  // If one triangle leaves out bottom right (8) and the other top left (1), the result is 9; the
  // other diagonal gives 2 | 4 = 6. The same triangle twice gives a single bit, and two that
  // overlap along a side give, say, 1 | 2 = 3; both are turned down.
  if ((left_out != 9 && left_out != 6) || lx == hx || ly == hy) return false;
  *x0 = lx, *y0 = ly, *x1 = hx, *y1 = hy;
  return true;
}
}  // namespace

void render_device::DrawTriangles(const render_vertex* v, int32_t count) {
  count -= count % 3;
  if (!v || count <= 0) return;
  pixel_target screen;
  if (count % 6 == 0 && DirectTarget(&screen)) {
    float x0, y0, x1, y1;
    int32_t done = 0;
    // Rectangles are filled directly up to the first six corners that do not form one. Those and
    // everything after them go to SDL, later rectangles too, which keeps the drawing order.
    while (done < count && IsFlatRectangle(v + done, &x0, &y0, &x1, &y1)) {
      FillBlend(screen, x0, y0, x1, y1, v[done].Colour);
      done += 6;
    }
    v += done;
    count -= done;
    if (count == 0) return;
  }
  SDL_Vertex buf[48];
  // In slices, so that no allocation happens per frame.
  for (int32_t done = 0; done < count;) {
    // 48 is a multiple of three, so no triangle is split between slices: 102 corners go as 48, 48
    // and 6.
    const int32_t n = count - done < 48 ? count - done : 48;
    for (int32_t i = 0; i < n; ++i) {
      const render_vertex& s = v[done + i];
      buf[i].position = SDL_FPoint{s.X, s.Y};
      buf[i].color = SDL_Color{static_cast<Uint8>(s.Colour >> 16), static_cast<Uint8>(s.Colour >> 8),
                               static_cast<Uint8>(s.Colour), static_cast<Uint8>(s.Colour >> 24)};
      buf[i].tex_coord = SDL_FPoint{0, 0};
    }
    SDL_RenderGeometry(Renderer, nullptr, buf, n, nullptr, 0);
    done += n;
  }
}

uint8_t render_device::ReadPixels(const render_rect& r, uint32_t* out) {
  if (!out || r.W <= 0 || r.H <= 0) return 255;
  const SDL_Rect rect{r.X, r.Y, r.W, r.H};
  return SDL_RenderReadPixels(Renderer, &rect, SDL_PIXELFORMAT_ARGB8888, out, r.W * 4) == 0 ? 0 : 255;
}

void render_device::DrawOwnCursor() {
  if (!CursorOn || !CursorPicture || !SDL_GetRelativeMouseMode()) return;
  const float dest[4] = {static_cast<float>(CursorX), static_cast<float>(CursorY), static_cast<float>(CursorPicture->W),
                         static_cast<float>(CursorPicture->H)};
  const float centre[2] = {0, 0};
  DrawTexture(CursorPicture, nullptr, dest, 0, centre, FLIP_NONE, 0xFFFFFFFF);
}

// Leaving the target first puts the pointer on the screen rather than into a texture. The target
// is not restored, so a caller that wants to go on drawing into it must set it again. The wait
// comes last, so it does not delay the finished frame.
void render_device::Present() {
  if (CurrentTarget) SetTarget(nullptr);
  DrawOwnCursor();
  SDL_RenderPresent(Renderer);
  FramePacer.FramePresented();
}

uint8_t render_device::SetCursorImage(const uint32_t* argb, int32_t width, int32_t height) {
  if (!argb || width <= 0 || height <= 0) return 255;
  // The device's own copy serves relative mouse mode, where the system shows none.
  if (!CursorPicture) {
    CursorPicture = CreateTexture(width, height, false);
  } else if (CursorPicture->W != width || CursorPicture->H != height) {
    ReleaseTexture(CursorPicture);
    CursorPicture = CreateTexture(width, height, false);
  }
  // The device's picture is updated before the system pointer is tried, so relative mode can show
  // the new image even when 255 is returned below.
  if (CursorPicture) UpdateTexture(CursorPicture, argb);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return 255;
  SDL_Cursor* c = SDL_CreateColorCursor(s, 0, 0);
  SDL_FreeSurface(s);
  if (!c) return 255;  // the driver has no pointer of its own
  // The new pointer is set before the old one is freed, since freeing the one in use would make
  // SDL fall back to its default.
  SDL_SetCursor(c);
  if (Cursor) SDL_FreeCursor(Cursor);
  Cursor = c;
  return 0;
}

// CursorOn also decides whether DrawOwnCursor draws, so this one switch hides both pointers.
void render_device::ShowCursor(bool visible) {
  if (visible == CursorOn) return;
  CursorOn = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
