#pragma once
// Start-up progress. `progress` keeps a stack of nested percentage ranges so
// that each loading step reports its own 0 to 100 percent while the value
// shows the progress of the whole: a step pushes its share of the enclosing
// range, sets its own percentages and pops. The base range 0 to 100 is never
// removed, so an unbalanced pop cannot leave the stack empty.
// `loading_dialog` shows the value as a bar on a small panel in the middle of
// the main window, drawn and presented at each change while it is shown (the
// main loop has not started yet), into the video system unless a test gives
// it a target of its own. Without a device it only keeps the value. Its
// caption, "Spiel wird geladen" in every language, shows above the bar once
// the interface font has been loaded (an early step of start-up).
#include <cstdint>

#include "engine/containers.h"

class draw_context;
class widget_services;

struct progress_range {
  float Lo = 0, Hi = 100;  // percent of the whole
};

using range_list = value_list<progress_range>;

class progress {
 public:
  // The base range 0 to 100 and the value 0.
  progress();
  virtual ~progress();

  // Called after every change of the value; does nothing here.
  virtual int32_t Update() { return 0; }

  // Current := lo + (hi - lo) x percent x 0.01 of the innermost range.
  void SetProgress(float percent);
  void Reset() { SetProgress(0); }
  // Pushes a range from Current spanning `percent` of the innermost one. 0,
  // or 255 when memory is exhausted (nothing is pushed).
  int32_t PushRange(float percent);
  // Sets 100 percent of the innermost range, then removes it unless it is
  // the base range. 0.
  int32_t PopRange();
  // Number of ranges, the base one included.
  uint32_t Depth() const { return Ranges.Count(); }

  range_list Ranges;  // innermost last
  float Current = 0;  // percent of the whole bar

 protected:
  // The innermost range (the base range should the stack ever be empty).
  progress_range Innermost() const;
};

class loading_dialog : public progress {
 public:
  // Panel and bar in screen pixels, relative to the panel's top left.
  static constexpr int32_t kPanelWidth = 155, kPanelHeight = 67;
  static constexpr int32_t kBarX = 20, kBarY = 42, kBarWidth = 113, kBarHeight = 16;
  // The caption's band, relative to the panel's top left.
  static constexpr int32_t kCaptionY = 11, kCaptionHeight = 13, kCaptionMargin = 8;
  static const char16_t kCaption[];

  loading_dialog() = default;
  // Hides the dialog and empties the range stack.
  ~loading_dialog() override;

  // Shows the panel centred on `Target`'s screen and draws it at once. 0.
  int32_t Show();
  // Hides the panel. 0.
  int32_t Hide();
  // While shown, draws and presents the bar at Current cut to an integer
  // (0 to 100). 0.
  int32_t Update() override;

  // The filled width of the bar in pixels for the value shown.
  int32_t FilledWidth() const;

  // Where the panel is drawn: Target, else the running program's video
  // system; null when there is neither.
  draw_context* DrawTarget() const;

  // Where the caption's font comes from: Services, else the running
  // program's widget services; null when there are none.
  widget_services* TextServices() const;

  draw_context* Target = nullptr;       // not owned; null: the video system
  widget_services* Services = nullptr;  // not owned; null: the widget system's
  uint8_t Shown = 0;                    // 1 between Show and Hide
};
