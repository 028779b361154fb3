#pragma once
// The floating label of a caught capsule: the name of its effect, centred
// over the play screen, rising one pixel and losing one step of alpha per
// rendered frame until it is transparent, when it removes itself. Labels that
// stand at the same time take the ids 0x232, 0x233, ... (the lowest free one)
// and stack 40 pixels apart below the middle of the screen. A label is a
// text widget with Flags 4: drawn and animated, never hit.
#include <cstdint>

class widget;
class widget_system;

constexpr uint32_t FLOATING_LABEL_FIRST_ID = 0x232;
constexpr uint32_t FLOATING_LABEL_PARENT = 0x200;  // the play screen

// The label's proc: fades and rises on WIDGET_ANIMATE; returns what
// TextWidgetProc returns.
int32_t FloatingLabelProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2);

// Adds a label showing `text` (null counts as empty) to `widgets`, laid out
// for a screen of `screen_width` x `screen_height` pixels. 0, or 255 when
// memory is exhausted (no label).
int32_t AddFloatingLabel(widget_system& widgets, const char16_t* text, int32_t screen_width, int32_t screen_height);

// A label with interface text row `row` in the running program's widgets, on
// its configured screen size; nothing without a running program. 0 or 255.
int32_t ShowFloatingLabelRow(int32_t row);
