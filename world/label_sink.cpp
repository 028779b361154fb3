#include "world/label_sink.h"

#include "engine/floating_label.h"

namespace {
label_sink* g_label_sink = nullptr;
}

label_sink* SetLabelSink(label_sink* sink) {
  label_sink* const previous = g_label_sink;
  g_label_sink = sink;
  return previous;
}

void ShowFloatingLabel(int32_t text_row) {
  if (g_label_sink != nullptr) {
    g_label_sink->ShowFloatingLabel(text_row);
  } else {
    ShowFloatingLabelRow(text_row);
  }
}
