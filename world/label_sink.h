#pragma once
// Where a caught capsule's floating label goes: the name of its effect rising
// and fading over the play screen. The world names only the row of the
// interface text table; by default the running program's widgets show it
// (engine/floating_label.h), and nothing happens without a running program.
// Tests install a sink of their own to see the rows.
#include <cstdint>

class label_sink {
 public:
  virtual ~label_sink() = default;
  // Shows the text of row `text_row` of the interface text table.
  virtual void ShowFloatingLabel(int32_t text_row) = 0;
};

// Installs `sink` (null: the program's widgets again); returns the one it replaces.
label_sink* SetLabelSink(label_sink* sink);
// To the installed sink, else to the running program's widgets.
void ShowFloatingLabel(int32_t text_row);
