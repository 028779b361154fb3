// The tokenizer: matching rules, states, literals, the line table, and the
// bounds it keeps on hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_config.h"
#include "engine/text_parser.h"

namespace {

// A table using every kind, with rows that overlap on purpose.
const text_keyword kTable[] = {
    {u" ", 1, TEXT_LITERAL},
    {u" ", 1, TEXT_SEPARATOR},
    {u"\r\n", 2, TEXT_LINE_END},
    {u"\n", 2, TEXT_LINE_END},
    {u"#", 3, TEXT_LINE_COMMENT},
    {u"/*", 4, TEXT_BLOCK_COMMENT},
    {u"*/", 5, TEXT_BLOCK_COMMENT_END},
    {u"\"", 6, TEXT_QUOTE},
    {u"ab", 7, TEXT_TOKEN},
    {u"ab", 8, TEXT_TOKEN},  // same text later: never wins
    {u"abc", 9, TEXT_TOKEN},
    {u"=", 10, TEXT_TOKEN},
    {u"", 11, TEXT_TOKEN},      // empty text: never matches
    {u"qq", 12, TEXT_LITERAL},  // a literal kind outside row 0 acts as no match
    {nullptr, 0, 0},
};

// The stream as text: ids as numbers, literals as 'L<id>:chars'.
std::string Describe(const uint16_t* at) {
  std::string out;
  while (*at != 0) {
    if (!out.empty()) out += ' ';
    if (*at == 1 || *at == 6) {
      out += "L" + std::to_string(*at) + ":";
      for (uint16_t i = 0; i < at[1]; ++i) out += static_cast<char>(at[2 + i]);
      at += LiteralUnits(at);
    } else {
      out += std::to_string(*at++);
    }
  }
  return out;
}

std::string Tokens(const std::u16string& text, const text_keyword* table = kTable) {
  text_parser parser;
  EXPECT_TRUE(parser.Parse(text.c_str(), text.size(), table));
  EXPECT_GE(parser.LineCount, 1u);
  EXPECT_EQ(parser.LineTable[0], parser.Tokens);
  return Describe(parser.LineTable[0]);
}

TEST(text_parser_test, MatchingAndStates) {
  struct test_case {
    std::u16string text;
    const char* tokens;
  } const cases[] = {
      {u"", ""},
      {u"ab", "7"},                    // equally long rows: the earlier wins
      {u"abc", "9"},                   // the longest wins
      {u"abd", "7 L1:d"},              // keyword, then a literal
      {u"xab", "L1:x 7"},              // a literal ends where a keyword starts
      {u"x y", "L1:x L1:y"},           // separators drop out
      {u"a\r\nb\n", "L1:a 2 L1:b 2"},  // CR LF is one line end
      {u"a\r", "L1:a\r"},              // a lone CR is text
      {u"# comment ab\nx", "2 L1:x"},  // a comment leaves its line end
      {u"/* ab\n */x", "2 L1:x"},      // block comments count their line ends
      {u"*/x", "L1:x"},                // a stray block end is a separator
      {u"\"a b=\"=", "L6:a b= 10"},    // quoted text keeps keywords and blanks
      {u"\"\"", "L6:"},                // an empty quoted literal
      {u"\"open", "L6:open"},          // an unclosed quote still gives its literal
      {u"12", "L1:12"},                // a text ending in a literal
      {u"qqab", "L1:qq 7"},
  };
  for (const test_case& c : cases) {
    EXPECT_EQ(Tokens(c.text), c.tokens) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(text_parser_test, ScreenWidthLineOfSystemIni) {
  EXPECT_EQ(Tokens(u"Video.ScreenWidth = 1024\r\n", g_system_ini_keywords), "19 3 L1:1024 2");
  // A keyword inside a word splits it: "offset" is "off" and a literal.
  EXPECT_EQ(Tokens(u"offset", g_system_ini_keywords), "5 L1:set");
}

TEST(text_parser_test, LineTablePointsAtLineEnds) {
  text_parser parser;
  const std::u16string text = u"a\nb\n\nc";
  ASSERT_TRUE(parser.Parse(text.c_str(), text.size(), kTable));
  ASSERT_EQ(parser.LineCount, 4u);
  for (uint32_t i = 1; i < parser.LineCount; ++i) EXPECT_EQ(*parser.LineTable[i], 2);
  EXPECT_EQ(parser.LineTable[1], parser.Tokens + 3);
  EXPECT_EQ(parser.LineTable[2], parser.Tokens + 7);
  EXPECT_EQ(parser.LineTable[3], parser.LineTable[2] + 1);
}

TEST(text_parser_test, ManyLineEndsAreTokenizedButNotRecorded) {
  text_parser parser;
  const std::u16string text(5000, u'\n');
  ASSERT_TRUE(parser.Parse(text.c_str(), text.size(), kTable));
  EXPECT_EQ(parser.LineCount, text_parser::kLineTableSize);
  size_t ends = 0;
  for (const uint16_t* at = parser.Tokens; *at; ++at) ++ends;
  EXPECT_EQ(ends, 5000u);
}

TEST(text_parser_test, OverlongLiteralKeepsItsFirst256Characters) {
  std::u16string text(300, u'x');
  text[0] = u'a';  // "ab" is a keyword: a leading "a" alone is not
  text[255] = u'y';
  text += u"=";
  text_parser parser;
  ASSERT_TRUE(parser.Parse(text.c_str(), text.size(), kTable));
  const uint16_t* at = parser.Tokens;
  ASSERT_EQ(at[0], 1);
  ASSERT_EQ(at[1], text_parser::kMaxLiteral);
  EXPECT_EQ(at[2], u'a');
  EXPECT_EQ(at[2 + 255], u'y');
  EXPECT_EQ(at[2 + 256], 10);  // the "=" behind the literal
  EXPECT_EQ(at[3 + 256], 0);
}

TEST(text_parser_test, DenseOneCharacterLiteralsFitTheStream) {
  // Each "x=" pair gives four units: the worst case for the stream's size.
  std::u16string text;
  for (int i = 0; i < 1000; ++i) text += u"x=";
  text += u"x";
  text_parser parser;
  ASSERT_TRUE(parser.Parse(text.c_str(), text.size(), kTable));
  size_t units = 0;
  const uint16_t* at = parser.Tokens;
  while (*at != 0) {
    at += *at == 1 ? LiteralUnits(at) : 1;
    ++units;
  }
  EXPECT_EQ(units, 2001u);
  EXPECT_EQ(Describe(parser.Tokens).substr(0, 14), "L1:x 10 L1:x 1");
}

TEST(text_parser_test, LengthAndZeroUnitBoundTheText) {
  const char16_t text[] = {u'x', u'y', 0, u'z'};
  EXPECT_EQ(Tokens(std::u16string(text, 4)), "L1:xy");
  text_parser parser;
  ASSERT_TRUE(parser.Parse(u"abc", 2, kTable));  // "abc" cut to "ab"
  EXPECT_EQ(Describe(parser.Tokens), "7");
  ASSERT_TRUE(parser.Parse(nullptr, kTable));
  EXPECT_EQ(parser.Tokens[0], 0);
  EXPECT_EQ(parser.LineCount, 1u);
}

TEST(text_parser_test, ReparseReplacesTheStream) {
  text_parser parser;
  ASSERT_TRUE(parser.Parse(u"a\nb\nc", kTable));
  ASSERT_TRUE(parser.Parse(u"ab", kTable));
  EXPECT_EQ(parser.LineCount, 1u);
  EXPECT_EQ(parser.LineTable[1], nullptr);
  EXPECT_EQ(Describe(parser.Tokens), "7");
}

std::vector<uint16_t> Literal(const std::u16string& text) {
  std::vector<uint16_t> token{static_cast<uint16_t>(text.size())};
  token.insert(token.end(), text.begin(), text.end());
  return token;
}

TEST(text_parser_test, TokenToInt) {
  struct test_case {
    std::u16string text;
    int32_t value;
  } const cases[] = {
      {u"1024", 1024},
      {u"-2000", -2000},
      {u"+7", 7},
      {u"  \t12", 12},
      {u"12abc", 12},
      {u"abc", 0},
      {u"", 0},
      {u"-", 0},
      {u"2147483647", 2147483647},
      {u"-2147483648", INT32_MIN},
      {u"99999999999999999999", INT32_MAX},
      {u"-99999999999999999999", INT32_MIN},
      {std::u16string(63, u'0') + u"5", 0},  // only 63 characters are looked at
      {std::u16string(62, u'0') + u"5", 5},
  };
  for (const test_case& c : cases) {
    EXPECT_EQ(TokenToInt(Literal(c.text).data()), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(text_parser_test, TokenToAnsiStaysInsideItsField) {
  // The field is 8 bytes; a ninth byte behind it must never be touched.
  char field[9];
  std::fill(std::begin(field), std::end(field), '#');
  // Seven bytes and the zero fill the field exactly.
  EXPECT_EQ(TokenToAnsi(Literal(u"back1.o").data(), field, 8), 7u);
  EXPECT_STREQ(field, "back1.o");
  // Eight bytes would need a ninth for the zero: nothing is converted.
  std::fill(std::begin(field), std::end(field), '#');
  EXPECT_EQ(TokenToAnsi(Literal(u"back1.og").data(), field, 8), 0u);
  EXPECT_EQ(field[0], 0);
  EXPECT_EQ(field[8], '#');
  // Non-ASCII text becomes UTF-8.
  char name[16];
  EXPECT_EQ(TokenToAnsi(Literal(u"B\u00E4lle").data(), name, sizeof name), 6u);
  EXPECT_STREQ(name, "B\xC3\xA4lle");
  // A character is never cut in half.
  char tight[3];
  EXPECT_EQ(TokenToAnsi(Literal(u"a\u00E4").data(), tight, sizeof tight), 0u);
  EXPECT_EQ(tight[0], 0);
  EXPECT_EQ(TokenToAnsi(Literal(u"x").data(), nullptr, 0), 0u);
}

}  // namespace
