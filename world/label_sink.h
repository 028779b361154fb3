#pragma once
// Where a caught capsule's floating label goes: the name of its effect rising
// and fading over the play screen. The world names only the row of the
// interface text table. Each world has its sink in its services
// (world_services.h): the shell fills in a widget_label_sink, which the
// running program's widgets show (engine/floating_label.h); tests fill in one
// of their own to see the rows. A world without a sink shows no labels.
#include <cstdint>

class world;

class label_sink {
 public:
  virtual ~label_sink() = default;
  // Shows the text of row `text_row` of the interface text table.
  virtual void ShowFloatingLabel(int32_t text_row) = 0;
};

// Labels as widgets over the running program's play screen; nothing without
// a running program.
class widget_label_sink : public label_sink {
 public:
  void ShowFloatingLabel(int32_t text_row) override;
};

// What the capsules call: to the sink of world `w`, if it has one (null `w`:
// no label).
void ShowFloatingLabel(const world* w, int32_t text_row);
