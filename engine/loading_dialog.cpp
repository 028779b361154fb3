/*
 * Maps the percentages of nested loading steps onto one overall value and redraws a small panel
 * each time that value is set. SetProgress scales a step's percentage into the innermost range,
 * stores it in Current and calls the virtual Update, which in loading_dialog draws a whole frame
 * before returning. PushRange and PopRange bracket a step and must be paired, because each push
 * starts where Current stands.
 */
#include "engine/loading_dialog.h"

#include "engine/draw_context.h"
#include "engine/game_system.h"
#include "engine/sprite.h"
#include "engine/widget.h"
#include "engine/widget_services.h"
#include "engine/widget_system.h"

const char16_t loading_dialog::kCaption[] = u"Spiel wird geladen";

progress::progress() { Ranges.PushBack(progress_range{0.0f, 100.0f}); }

progress::~progress() = default;

progress_range progress::Innermost() const {
  if (Ranges.Empty()) return progress_range{0.0f, 100.0f};
  return Ranges.Back()->Value;
}

void progress::SetProgress(float percent) {
  const progress_range r = Innermost();
  // In a range of 20 to 60, 50 percent gives 20 + 40 * 0.5 = 40. The percentage is not clamped, so
  // one above 100 runs past Hi.
  Current = r.Lo + (r.Hi - r.Lo) * percent * 0.01f;
  Update();
}

int32_t progress::PushRange(float percent) {
  const progress_range r = Innermost();
  // Starts at Current, not at Lo: with 0 to 100 and Current at 30, pushing 20 percent gives 30 to
  // 50.
  const progress_range inner{Current, Current + (r.Hi - r.Lo) * 0.01f * percent};
  // After 255 the caller must not pop, or it would close the enclosing range instead.
  return Ranges.PushBack(inner) ? 0 : 255;
}

int32_t progress::PopRange() {
  // Filling the range before removing it leaves Current at its end, where the next step's push
  // begins.
  SetProgress(100.0f);
  // The base range stays: an extra pop would otherwise leave no range at all.
  if (Ranges.Count() > 1) Ranges.Erase(Ranges.Back());
  return 0;
}

loading_dialog::~loading_dialog() {
  Hide();
  Ranges.Clear();
}

int32_t loading_dialog::Show() {
  // Must be set before Update, which draws nothing while it is 0.
  Shown = 1;
  Update();
  return 0;
}

int32_t loading_dialog::Hide() {
  Shown = 0;
  return 0;
}

int32_t loading_dialog::FilledWidth() const {
  // The bar shows whole percents only; the shares of start-up add up to more
  // than the whole, so the value may run past 100.
  int32_t percent = Current >= 100.0f ? 100 : Current <= 0.0f ? 0 : static_cast<int32_t>(Current);
  // Multiplying first keeps the precision of the integer division: 50 percent gives 113 * 50 / 100
  // = 56 pixels.
  return kBarWidth * percent / 100;
}

draw_context* loading_dialog::DrawTarget() const {
  if (Target) return Target;
  return g_game_system ? &g_game_system->Video : nullptr;
}

widget_services* loading_dialog::TextServices() const {
  if (Services) return Services;
  return WidgetServices(nullptr);
}

// The caption centred in its band, scaled down to fit; nothing while the
// font measures it empty (not loaded yet).
static void DrawCaption(draw_context* target, widget_services* services, int32_t x, int32_t y) {
  int32_t w = 0, h = 0;
  services->MeasureText(0, loading_dialog::kCaption, 1.0f, &w, &h);
  if (w <= 0 || h <= 0) return;
  const float fit_height = static_cast<float>(loading_dialog::kCaptionHeight) / static_cast<float>(h);
  const float fit_width =
      static_cast<float>(loading_dialog::kPanelWidth - 2 * loading_dialog::kCaptionMargin) / static_cast<float>(w);
  float scale = fit_height < fit_width ? fit_height : fit_width;
  if (scale > 1.0f) scale = 1.0f;
  // Measured again at the final scale, since centring needs the width actually drawn.
  services->MeasureText(0, loading_dialog::kCaption, scale, &w, &h);
  services->DrawText(target, 0, loading_dialog::kCaption, x + (loading_dialog::kPanelWidth - w) / 2,
                     y + loading_dialog::kCaptionY, scale, 0xFFFFFFFF);
}

int32_t loading_dialog::Update() {
  draw_context* target = Shown ? DrawTarget() : nullptr;
  if (!target) return 0;
  sprite* s = target->CurrentSprite();
  if (!s) return 0;
  const sprite_viewport screen = s->Viewport();
  // Once BeginFrame has succeeded, no path may return before EndFrame.
  if (target->BeginFrame() != 0) return 0;
  const int32_t x = screen.X + (screen.Width - kPanelWidth) / 2;
  const int32_t y = screen.Y + (screen.Height - kPanelHeight) / 2;
  coloured_vertex v[12];
  // Borders lie inside the panel's and the bar's rectangles.
  MakeFrameVertices(x + 1, y + 1, kPanelWidth - 2, kPanelHeight - 2, 1, 0xFF303848, 0xFF9098A8, v);
  target->DrawTriangles(v, 12);
  widget_services* services = TextServices();
  if (services) DrawCaption(target, services, x, y);
  MakeFrameVertices(x + kBarX + 1, y + kBarY + 1, kBarWidth - 2, kBarHeight - 2, 1, 0xFF000000, 0xFF9098A8, v);
  target->DrawTriangles(v, 12);
  const int32_t filled = FilledWidth();
  // Drawn last so that it lies over the empty bar; a width of zero is skipped.
  if (filled > 0) {
    MakeFrameVertices(x + kBarX, y + kBarY, filled, kBarHeight, 0, 0xFF3C8CFF, 0xFF3C8CFF, v);
    target->DrawTriangles(v, 12);
  }
  target->EndFrame();
  return 0;
}
