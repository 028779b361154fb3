#pragma once
// The floating label of a caught capsule: the name of its effect rising and
// fading over the play screen. Labels are widgets of the shell; the world
// only names the interface text row, and the shell installs the sink that
// makes the label. With no sink installed (tools, tests) no label appears.
#include <cstdint>

class label_sink {
 public:
  virtual ~label_sink() = default;
  // Shows the text of row `text_row` of the interface text table.
  virtual void ShowFloatingLabel(int32_t text_row) = 0;
};

// Installs `sink` (null: none); returns the one it replaces.
label_sink* SetLabelSink(label_sink* sink);
// Forwarded to the installed sink, if any.
void ShowFloatingLabel(int32_t text_row);
