/*
 * Asks through the installed handler when there is one, whose answer is passed on as it is, and
 * otherwise through SDL's box, where only the OK button counts as consent.
 */
#include "platform/message_box.h"

#include <SDL.h>

static message_box_handler g_message_box_handler = nullptr;

message_box_handler SetMessageBoxHandler(message_box_handler handler) {
  message_box_handler old = g_message_box_handler;
  g_message_box_handler = handler;
  return old;
}

uint8_t ShowOkCancelBox(const char* caption, const char* text) {
  if (g_message_box_handler) return g_message_box_handler(caption, text);
  const SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MESSAGE_BOX_OK, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MESSAGE_BOX_CANCEL, "Cancel"},
  };
  SDL_MessageBoxData box = {};
  box.flags = SDL_MESSAGEBOX_ERROR;
  box.window = nullptr;
  box.title = caption ? caption : "";
  box.message = text ? text : "";
  box.numbuttons = 2;
  box.buttons = buttons;
  int pressed = -1;
  // A box closed without a button leaves no OK id in `pressed`, so it counts as Cancel.
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return MESSAGE_BOX_CANCEL;
  return pressed == MESSAGE_BOX_OK ? MESSAGE_BOX_OK : MESSAGE_BOX_CANCEL;
}
