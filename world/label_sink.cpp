/*
 * Routes a text row through the world's sink, dropping it silently when world or sink is null.
 */
#include "world/label_sink.h"

#include "engine/floating_label.h"
#include "world/world.h"

void widget_label_sink::ShowFloatingLabel(int32_t text_row) { ShowFloatingLabelRow(text_row); }

void ShowFloatingLabel(const world* w, int32_t text_row) {
  if (w != nullptr && w->Services.Labels != nullptr) w->Services.Labels->ShowFloatingLabel(text_row);
}
