#pragma once
// The program's one message box: a modal OK/Cancel question with a stop icon
// and no owner window, shown before the main window exists. Tests replace the
// box with a handler of their own, so nothing is ever shown there.
#include <cstdint>

enum message_box_answer : uint8_t {
  MESSAGE_BOX_OK = 1,
  MESSAGE_BOX_CANCEL = 2,
};

// Answers a box: MESSAGE_BOX_OK or MESSAGE_BOX_CANCEL.
using message_box_handler = uint8_t (*)(const char* caption, const char* text);

// Shows `text` (UTF-8) under `caption` with the buttons OK (Return) and Cancel
// (Escape) and waits for the answer. Closing the box, or a box that cannot be
// shown, answers MESSAGE_BOX_CANCEL.
uint8_t ShowOkCancelBox(const char* caption, const char* text);

// Routes ShowOkCancelBox to `handler`; null restores the real box. Returns the
// handler that was in place (null for the real box).
message_box_handler SetMessageBoxHandler(message_box_handler handler);
