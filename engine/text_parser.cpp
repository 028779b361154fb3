/*
 * Turns UTF-16 text into a zero-ended stream of 16-bit units with a five-state machine, and reads
 * literals from such a stream back as numbers or UTF-8. At each position Parse asks MatchRow for
 * the best table row, and the current state decides whether that row writes an id, changes the
 * state or is swallowed. Literal characters gather in a local buffer, because their length has to
 * be written before them. LineTable points into Tokens, so a new Parse replaces both and pointers
 * kept from the old stream are no longer valid.
 */
#include "engine/text_parser.h"

#include <cstring>
#include <new>

#include "engine/text_convert.h"

namespace {

enum class parse_state { normal, line_comment, block_comment, quoted, bare_literal };

// Lets a row carry a null text: it counts as empty, and MatchRow passes over it.
size_t RowLength(const char16_t* text) { return text ? Utf16Length(text) : 0; }

// The row matching at `pos`: the longest, the earliest among equally long
// ones; row 0 when none matches. `*length` receives the matched text's length.
size_t MatchRow(const char16_t* text, size_t pos, size_t end, const text_keyword* table, size_t* length) {
  size_t best = 0;
  size_t best_length = 0;
  // The scan stops only at a row with id 0, so the table must have one after row 0.
  for (size_t row = 1; table[row].Id != 0; ++row) {
    const char16_t* key = table[row].Text;
    const size_t n = RowLength(key);
    // Skipping equal lengths keeps the earliest row, and the last test keeps memcmp inside the
    // text.
    if (n == 0 || n <= best_length || n > end - pos) continue;
    if (std::memcmp(text + pos, key, n * sizeof(char16_t)) == 0) {
      best = row;
      best_length = n;
    }
  }
  *length = best_length;
  return best;
}

}  // namespace

text_parser::text_parser() {
  // A constructor cannot return a failure, so a null LineTable stays as the sign of it and makes
  // Parse return false.
  LineTable = new (std::nothrow) const uint16_t*[kLineTableSize];
  if (LineTable) std::memset(LineTable, 0, kLineTableSize * sizeof *LineTable);
}

text_parser::~text_parser() {
  delete[] Tokens;
  delete[] LineTable;
}

bool text_parser::Parse(const char16_t* text, const text_keyword* table) {
  return Parse(text, text ? Utf16Length(text) : 0, table);
}

bool text_parser::Parse(const char16_t* text, size_t length, const text_keyword* table) {
  // The old stream goes first, so every early false below leaves Tokens null and LineCount 0.
  delete[] Tokens;
  Tokens = nullptr;
  Capacity = 0;
  LineCount = 0;
  if (!LineTable) return false;
  std::memset(LineTable, 0, kLineTableSize * sizeof *LineTable);
  // A zero unit ends the text even inside the given length.
  size_t end = 0;
  while (end < length && text[end] != 0) ++end;
  // Every character yields at most two units, plus one literal's length unit
  // and the end token.
  if (end > (SIZE_MAX / sizeof(uint16_t) - 3) / 2) return false;
  // With '+' as a keyword, "a+a" becomes id 1 a, +, id 1 a: 7 units and the end token make 8 of
  // the 9 reserved.
  const size_t capacity = 2 * end + 3;
  Tokens = new (std::nothrow) uint16_t[capacity];
  if (!Tokens) return false;
  std::memset(Tokens, 0, capacity * sizeof *Tokens);
  Capacity = capacity;
  LineTable[0] = Tokens;
  LineCount = 1;

  size_t out = 0;
  // The last unit is kept for the end token whatever happens.
  auto put = [&](uint16_t unit) {
    if (out + 1 < Capacity) Tokens[out++] = unit;
  };
  // Runs before the line end's id is put, so the entry points at that token and not behind it.
  auto record_line = [&] {
    if (LineCount < kLineTableSize) LineTable[LineCount++] = Tokens + out;
  };
  uint16_t literal[kMaxLiteral];
  size_t literal_length = 0;
  auto append = [&](char16_t c) {
    if (literal_length < kMaxLiteral) literal[literal_length++] = c;
  };
  // Writes the length, then the characters, and empties the buffer for the next literal.
  auto flush_literal = [&] {
    put(static_cast<uint16_t>(literal_length));
    for (size_t i = 0; i < literal_length; ++i) put(literal[i]);
    literal_length = 0;
  };

  parse_state state = parse_state::normal;
  size_t pos = 0;
  while (pos < end) {
    size_t match_length = 0;
    size_t row = MatchRow(text, pos, end, table, &match_length);
    if (table[row].Kind == TEXT_LITERAL) row = 0;  // kind 7 means "no match" wherever it stands
    const uint8_t kind = row == 0 ? uint8_t{TEXT_LITERAL} : table[row].Kind;
    // Matched rows advance past their text, no match by one character.
    const size_t step = row == 0 ? 1 : match_length;
    switch (state) {
      case parse_state::normal:
        switch (kind) {
          case TEXT_TOKEN: put(table[row].Id); break;
          case TEXT_LINE_COMMENT: state = parse_state::line_comment; break;
          case TEXT_BLOCK_COMMENT: state = parse_state::block_comment; break;
          case TEXT_QUOTE:
            put(table[row].Id);
            literal_length = 0;
            state = parse_state::quoted;
            break;
          case TEXT_LINE_END:
            record_line();
            put(table[row].Id);
            break;
          case TEXT_LITERAL:
            // The id goes out now, while the length and characters follow when the literal closes.
            // The first character is kept here because pos moves past it below.
            put(table[0].Id);
            literal_length = 0;
            append(text[pos]);
            state = parse_state::bare_literal;
            break;
          default:  // separators, stray block comment ends, unknown kinds
            break;
        }
        pos += step;
        break;
      case parse_state::line_comment:
        if (kind == TEXT_LINE_END) {
          record_line();
          put(table[row].Id);
          state = parse_state::normal;
        }
        pos += step;
        break;
      // Line ends inside the comment are still written and recorded, so the line count stays
      // right. A further comment start does nothing, so block comments do not nest.
      case parse_state::block_comment:
        if (kind == TEXT_BLOCK_COMMENT_END) {
          state = parse_state::normal;
        } else if (kind == TEXT_LINE_END) {
          record_line();
          put(table[row].Id);
        }
        pos += step;
        break;
      case parse_state::quoted:
        // Only a quote row acts here. Other matches, line ends included, are taken as text one
        // character at a time, so a quoted line end is not recorded.
        if (kind == TEXT_QUOTE) {
          flush_literal();
          state = parse_state::normal;
          pos += step;
        } else {
          append(text[pos]);
          ++pos;
        }
        break;
      case parse_state::bare_literal:
        if (row != 0) {
          // The matched row is handled in the normal state next.
          flush_literal();
          state = parse_state::normal;
        } else {
          append(text[pos]);
          ++pos;
        }
        break;
    }
  }
  // The id of an open literal is already in the stream and needs its length unit after it. An
  // unclosed quote thus reads like a closed one.
  if (state == parse_state::quoted || state == parse_state::bare_literal) flush_literal();
  Tokens[out] = 0;
  return true;
}

int32_t TokenToInt(const uint16_t* token) {
  constexpr size_t kBuffer = 64;
  const size_t n = token[0] < kBuffer - 1 ? token[0] : kBuffer - 1;
  const uint16_t* c = token + 1;
  size_t i = 0;
  while (i < n && (c[i] == ' ' || (c[i] >= '\t' && c[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (c[i] == '+' || c[i] == '-')) negative = c[i++] == '-';
  int64_t value = 0;
  // The limit is one above INT32_MAX so that -2147483648 can be reached. Clamping after each digit
  // also keeps the 64-bit value from overflowing: 9999999999 ends as 2147483647, or as -2147483648
  // with a minus.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  for (; i < n && c[i] >= '0' && c[i] <= '9'; ++i) {
    value = value * 10 + (c[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

uint32_t TokenToAnsi(const uint16_t* token, char* out, uint32_t size) {
  if (size == 0) return 0;
  const size_t n = token[0];
  char16_t local[text_parser::kMaxLiteral] = {};
  // Literals written by Parse fit the local array; a longer length unit takes heap storage, freed
  // below.
  char16_t* units = n <= text_parser::kMaxLiteral ? local : new (std::nothrow) char16_t[n];
  bool complete = false;
  size_t bytes = 0;
  if (units) {
    for (size_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(token[1 + i]);
    // One byte always stays free for the terminating zero.
    bytes = Utf16ToUtf8(units, n, out, size - 1, &complete);
    if (units != local) delete[] units;
  }
  // Covers both a literal that did not fit and a failed allocation: the zero then goes to out[0],
  // so no cut-off text is returned.
  if (!complete) bytes = 0;
  out[bytes] = 0;
  return static_cast<uint32_t>(bytes);
}
