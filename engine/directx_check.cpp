#include "engine/directx_check.h"

#include "platform/message_box.h"

const char* const kDirectXBoxCaption = "DirectX not detected";

static dx_version_probe g_dx_probe = nullptr;

uint32_t GetDXVersion() { return g_dx_probe ? g_dx_probe() : 0x801; }

void SetDXVersionProbe(dx_version_probe probe) { g_dx_probe = probe; }

// Narrows UTF-16 to UTF-8 into `out` (capacity bytes, terminator included),
// never splitting a character; an unpaired surrogate becomes U+FFFD.
static void NarrowText(const char16_t* text, char* out, uint32_t capacity) {
  uint32_t n = 0;
  for (uint32_t i = 0; text && text[i]; ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    char bytes[4];
    uint32_t len;
    if (c < 0x80) {
      bytes[0] = static_cast<char>(c);
      len = 1;
    } else if (c < 0x800) {
      bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
      len = 2;
    } else if (c < 0x10000) {
      bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
      len = 3;
    } else {
      bytes[0] = static_cast<char>(0xF0 | (c >> 18));
      bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
      len = 4;
    }
    if (n + len + 1 > capacity) break;
    for (uint32_t k = 0; k < len; ++k) out[n++] = bytes[k];
  }
  out[n] = 0;
}

uint8_t ConfirmDirectXVersion(uint32_t version, const char16_t* message) {
  if (version > 0x800) return 0;
  char text[512];  // the box shows at most 511 bytes of the message
  NarrowText(message, text, sizeof text);
  return ShowOkCancelBox(kDirectXBoxCaption, text) == MESSAGE_BOX_OK ? 0 : 255;
}
