/*
 * Builds a numbered table of strings from the quoted runs in a resource. LoadResource finds the
 * embedded data and ParseQuoted copies each run into an array of its own, so row numbers follow
 * the order of the quotes and a second load continues after the rows already there.
 */
#include "engine/text_strings.h"

#include <new>

#include "platform/resources.h"

text_strings::~text_strings() {
  // The container holds bare pointers, so the strings must be freed before its buffer.
  Clear();
  Strings.FreeBuffer();
}

bool text_strings::LoadResource(int id) {
  resource_view view;
  if (!FindResource("TEXT_STRINGS", id, &view)) return false;
  ParseQuoted(view.Data, view.Size);
  return true;
}

bool text_strings::ParseQuoted(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const size_t units = size / 2;
  // Units are assembled byte by byte: the data need not be aligned.
  auto unit = [bytes](size_t i) -> char16_t { return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
  size_t i = 0;
  while (i < units) {
    if (unit(i) != u'"') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < units && unit(end) != u'"') ++end;
    if (end >= units) break;  // an opening quote without a partner
    // An empty pair of quotes gives length 0 and still adds a row, which keeps later row numbers
    // in step.
    const size_t length = end - i - 1;
    char16_t* text = new (std::nothrow) char16_t[length + 1];
    if (!text) return false;
    for (size_t k = 0; k < length; ++k) text[k] = unit(i + 1 + k);
    text[length] = 0;
    // The table owns the array only once the push has worked; until then it must be freed here.
    if (!Strings.PushBack(text)) {
      delete[] text;
      return false;
    }
    // Steps over the closing quote, which would otherwise open the next string.
    i = end + 1;
  }
  return true;
}

const char16_t* text_strings::Get(int32_t row) const {
  if (row < 0 || static_cast<size_t>(row) >= Strings.Size()) return nullptr;
  return Strings[static_cast<size_t>(row)];
}

void text_strings::Clear() {
  for (char16_t* text : Strings) delete[] text;
  Strings.Clear();
}
