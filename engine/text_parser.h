#pragma once
// A table-driven tokenizer for UTF-16 text. The caller's keyword table defines
// everything: separators, line ends, comments, quotes and keywords. At every
// position the longest matching row wins (ties go to the earliest row); text
// that no row matches forms literals. The result is a stream of 16-bit units:
//   kind-0 or kind-6 token:  its id
//   literal:                 its id, its length n, then its n characters
//   end:                     0
// A literal keeps at most `kMaxLiteral` characters (the rest are consumed and
// dropped). The line table holds the start of the stream and then the position
// of each line-end token, up to `kLineTableSize` entries; later line ends are
// still tokenized but not recorded.
#include <cstddef>
#include <cstdint>

enum : uint8_t {
  TEXT_TOKEN = 0,              // its id is written
  TEXT_SEPARATOR = 1,          // skipped
  TEXT_LINE_COMMENT = 2,       // skips up to the next line end
  TEXT_BLOCK_COMMENT = 3,      // skips up to the next block comment end
  TEXT_BLOCK_COMMENT_END = 4,  // ends a block comment; a separator elsewhere
  TEXT_QUOTE = 5,              // its id, then a literal up to the next quote
  TEXT_LINE_END = 6,           // its id, recorded in the line table
  TEXT_LITERAL = 7,            // row 0 only: no row matches
};

// One row of a keyword table. Row 0 stands for "no match": kind 7, its id is
// the id written for bare literals, its text is never compared. The table ends
// with a row whose id is 0. A row with an empty text never matches.
struct text_keyword {
  const char16_t* Text;
  uint16_t Id;
  uint8_t Kind;
};

class text_parser {
 public:
  static constexpr uint32_t kLineTableSize = 4096;
  static constexpr uint32_t kMaxLiteral = 256;

  text_parser();
  text_parser(const text_parser&) = delete;
  text_parser& operator=(const text_parser&) = delete;
  virtual ~text_parser();

  // Tokenizes `length` units of `text` (a zero unit also ends the text). False
  // only when memory runs out, and then there is no stream.
  bool Parse(const char16_t* text, size_t length, const text_keyword* table);
  // Tokenizes a zero-terminated text.
  bool Parse(const char16_t* text, const text_keyword* table);

  uint32_t LineCount = 0;                // entries of `LineTable` in use
  const uint16_t** LineTable = nullptr;  // kLineTableSize entries; null if out of memory
  uint16_t* Tokens = nullptr;            // the stream of the latest Parse

 private:
  size_t Capacity = 0;  // units of `Tokens`
};

// The literal at `token` (pointing at its length unit) read as a decimal
// integer: leading blanks, an optional sign, digits up to the first other
// character; 0 without digits. Values beyond 32 bits saturate. Only the first
// 63 characters are looked at.
int32_t TokenToInt(const uint16_t* token);

// The literal at `token` (pointing at its length unit) converted to UTF-8 into
// `out` with a terminating zero, which always lies inside the `size` bytes.
// Returns the number of bytes before the zero; a literal that does not fit
// gives an empty string and 0. Writes nothing when `size` is 0.
uint32_t TokenToAnsi(const uint16_t* token, char* out, uint32_t size);

// Number of units a literal token takes in the stream, id included.
inline size_t LiteralUnits(const uint16_t* id) { return 2 + static_cast<size_t>(id[1]); }
