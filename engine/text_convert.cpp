#include "engine/text_convert.h"

#include <new>

namespace {
constexpr uint32_t kReplacement = 0xFFFD;
}  // namespace

bool NextUtf8(const char* text, size_t size, size_t* i, uint32_t* code) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  *code = kReplacement;
  const uint32_t lead = bytes[*i];
  if (lead < 0x80) {
    ++*i;
    *code = lead;
    return true;
  }
  uint32_t need = 0;
  uint32_t cp = 0;
  uint32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    need = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    need = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    need = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++*i;
    return false;
  }
  size_t j = *i + 1;
  for (uint32_t k = 0; k < need; ++k, ++j) {
    if (j >= size || (bytes[j] & 0xC0) != 0x80) {
      *i = j;  // the bytes taken so far form one bad sequence
      return false;
    }
    cp = (cp << 6) | (bytes[j] & 0x3F);
  }
  *i = j;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  *code = cp;
  return true;
}

size_t Utf8ToUtf16(const char* text, size_t size, char16_t* out, size_t capacity) {
  size_t i = 0;
  size_t n = 0;
  while (i < size) {
    size_t next = i;
    uint32_t cp = 0;
    NextUtf8(text, size, &next, &cp);
    if (cp >= 0x10000) {
      if (n + 2 > capacity) break;
      const uint32_t v = cp - 0x10000;
      out[n++] = static_cast<char16_t>(0xD800 + (v >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      if (n + 1 > capacity) break;
      out[n++] = static_cast<char16_t>(cp);
    }
    i = next;
  }
  return n;
}

size_t Utf16ToUtf8(const char16_t* text, size_t count, char* out, size_t capacity, bool* complete) {
  size_t i = 0;
  size_t n = 0;
  while (i < count) {
    uint32_t cp = text[i];
    size_t step = 1;
    // The test of i + 1 comes before the read of that unit. A high surrogate at the very end
    // therefore falls through to the lone case.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      step = 2;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate
    }
    unsigned char bytes[4];
    size_t len = 0;
    if (cp < 0x80) {
      bytes[len++] = static_cast<unsigned char>(cp);
    } else if (cp < 0x800) {
      bytes[len++] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      bytes[len++] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      bytes[len++] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      bytes[len++] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[len++] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else {
      bytes[len++] = static_cast<unsigned char>(0xF0 | (cp >> 18));
      bytes[len++] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      bytes[len++] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[len++] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    // Leaving here keeps i short of count, which is how *complete becomes false.
    if (n + len > capacity) break;
    for (size_t k = 0; k < len; ++k) out[n++] = static_cast<char>(bytes[k]);
    i += step;
  }
  if (complete) *complete = (i == count);
  return n;
}

size_t Utf16Length(const char16_t* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

char16_t* NewUtf16FileText(const uint8_t* data, size_t size, size_t* units) {
  *units = 0;
  if (size < 2) return nullptr;
  // The mark takes one unit: 7 bytes hold 3 units, so count is 2. An image of 2 or 3 bytes gives
  // an empty text, not null.
  const size_t count = size / 2 - 1;
  char16_t* text = new (std::nothrow) char16_t[count + 1];
  if (!text) return nullptr;
  for (size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
  text[count] = 0;
  *units = count;
  return text;
}
