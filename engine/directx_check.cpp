/*
 * Logs the graphics runtime version and turns it into a go-on or stop answer, with g_dx_probe
 * replacing the built-in 0x801 when set. As 0x801 is above 0x800, CheckDirectXVersion asks only
 * when a probe reports 0x800 or less.
 */
#include "engine/directx_check.h"

#include "engine/game_system.h"
#include "engine/text_convert.h"
#include "platform/message_box.h"

const char* const kDirectXBoxCaption = "DirectX not detected";

static dx_version_probe g_dx_probe = nullptr;

uint32_t GetDXVersion() { return g_dx_probe ? g_dx_probe() : 0x801; }

void SetDXVersionProbe(dx_version_probe probe) { g_dx_probe = probe; }

uint8_t ConfirmDirectXVersion(uint32_t version, const char16_t* message) {
  if (version > 0x800) return 0;
  char text[512];  // the box shows at most 511 bytes of the message
  // Passing one byte less than the buffer keeps room for the terminator written at text[n].
  const size_t n = message ? Utf16ToUtf8(message, Utf16Length(message), text, sizeof text - 1) : 0;
  text[n] = 0;
  return ShowOkCancelBox(kDirectXBoxCaption, text) == MESSAGE_BOX_OK ? 0 : 255;
}

uint8_t game_system::CheckDirectXVersion() {
  const uint32_t version = GetDXVersion();
  Console.Print(1, "Info: game_system::CheckDirectXVersion() : DXVersion = 0x%X", version);
  return ConfirmDirectXVersion(version, TextStrings.Get(54));
}
