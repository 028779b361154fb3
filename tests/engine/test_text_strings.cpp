// The interface text tables: the embedded English and German tables, the
// loader by language, and the quoted-string reader on broken data.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_system.h"
#include "engine/text_strings.h"
#include "platform/resources.h"

namespace {

std::u16string Row(const text_strings& table, int32_t row) {
  const char16_t* text = table.Get(row);
  return text ? std::u16string(text) : u"<null>";
}

// UTF-16LE bytes of a text.
std::string Bytes(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TEST(text_strings_test, EmbeddedTablesHaveTheirFormat) {
  for (int id : {105, 106}) {
    resource_view view;
    ASSERT_TRUE(FindResource("TEXT_STRINGS", id, &view)) << id;
    ASSERT_GE(view.Size, 4u);
    EXPECT_EQ(view.Data[0], 0xFF);
    EXPECT_EQ(view.Data[1], 0xFE);
    EXPECT_EQ(view.Size % 2, 0u);
    // Every line ends in CR LF: the last two units, and no LF without its CR.
    const std::string data(reinterpret_cast<const char*>(view.Data), view.Size);
    EXPECT_EQ(data.substr(data.size() - 4), Bytes(u"\r\n"));
    for (size_t i = 2; i + 1 < data.size(); i += 2) {
      if (data[i] == '\n' && data[i + 1] == 0) {
        EXPECT_EQ(data.substr(i - 2, 2), Bytes(u"\r"));
      }
    }
  }
  resource_view none;
  EXPECT_FALSE(FindResource("TEXT_STRINGS", 104, &none));
  EXPECT_FALSE(FindResource("OTHER", 105, &none));
  EXPECT_EQ(none.Data, nullptr);
}

TEST(text_strings_test, KnownRowsInBothLanguages) {
  struct test_case {
    int32_t row;
    std::u16string english, german;
  } const cases[] = {
      {0, u"Resume", u"Fortsetzen"},
      {1, u"Save", u"Save"},
      {4, u"Exit", u"Beenden"},
      {7, u"Balls", u"B\u00E4lle"},
      {12, u"Increase Bat Size", u"Erh\u00F6he Schl\u00E4gergr\u00F6\u00DFe"},
      {18, u"Big Ball ", u"Gro\u00DFer Ball"},
      {23, u"Ball Satellite", u"Satelitt-Ball"},
      {31, u"    Back", u"    Zur\u00FCck"},
      {35, u"Back", u"Zur\u00FCck"},
      {40, u"Choose Bat", u"Schl\u00E4ger w\u00E4hlen"},
      {41, u"Score", u"Score"},
      {42, u"", u""},
      {53, u"", u""},
      {55, u"Perspective", u"Perspective"},
  };
  text_strings english, german;
  ASSERT_TRUE(english.LoadResource(105));
  ASSERT_TRUE(german.LoadResource(106));
  EXPECT_EQ(english.Count(), 56u);
  EXPECT_EQ(german.Count(), 56u);
  for (const test_case& c : cases) {
    EXPECT_EQ(Row(english, c.row), c.english) << c.row;
    EXPECT_EQ(Row(german, c.row), c.german) << c.row;
  }
  // Our own rows: the exit screen's two lines and the DirectX message.
  for (const text_strings* table : {&english, &german}) {
    for (int32_t row : {45, 47, 54}) EXPECT_FALSE(Row(*table, row).empty()) << row;
    const std::u16string message = Row(*table, 54);
    EXPECT_NE(message.find(u"DirectX 8.0"), std::u16string::npos);
    EXPECT_EQ(message.find(u"http"), std::u16string::npos);
    EXPECT_EQ(message.find(u"www"), std::u16string::npos);
  }
  EXPECT_EQ(english.Get(56), nullptr);
  EXPECT_EQ(english.Get(-1), nullptr);
  EXPECT_EQ(english.Get(INT32_MAX), nullptr);
}

TEST(text_strings_test, LoadTextStringsFollowsTheLanguage) {
  game_system system;
  system.Config.SetDefaults();
  ASSERT_EQ(system.LoadTextStrings(), 0);
  EXPECT_EQ(Row(system.TextStrings, 0), u"Resume");

  system.Config.Language = LANGUAGE_GERMAN;
  ASSERT_EQ(system.LoadTextStrings(), 0);
  EXPECT_EQ(system.TextStrings.Count(), 56u);  // replaced, not appended
  EXPECT_EQ(Row(system.TextStrings, 0), u"Fortsetzen");

  for (int32_t language : {int32_t{LANGUAGE_RUSSIAN}, 0, 4, -1}) {
    system.Config.Language = language;
    EXPECT_EQ(system.LoadTextStrings(), 255) << language;
    EXPECT_EQ(system.TextStrings.Count(), 0u);
  }
}

TEST(text_strings_test, ParseQuotedOnOddAndBrokenData) {
  struct test_case {
    std::string data;
    std::vector<std::u16string> rows;
  } const cases[] = {
      {"", {}},
      {"\xFF", {}},
      {"\xFF\xFE", {}},
      {Bytes(u"\"a\"\"\""), {u"a", u""}},                      // an empty pair is a row
      {Bytes(u"\"one\" junk \"two\"\r\n"), {u"one", u"two"}},  // two on a line, text between
      {Bytes(u"no quotes at all"), {}},
      {Bytes(u"\"closed\"\"unclosed"), {u"closed"}},                          // a lone quote ends the scan
      {Bytes(u"\"odd\"") + "\"", {u"odd"}},                                   // the odd last byte is no unit
      {Bytes(u"\"x") + std::string("\"", 1), {}},                             // half a quote does not close
      {Bytes(std::u16string(u"\"a\0b\"", 5)), {std::u16string(u"a\0b", 3)}},  // zero units are copied
  };
  for (const test_case& c : cases) {
    text_strings table;
    EXPECT_TRUE(table.ParseQuoted(c.data.data(), c.data.size()));
    ASSERT_EQ(table.Count(), c.rows.size()) << c.data;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const char16_t* text = table.Get(static_cast<int32_t>(i));
      EXPECT_EQ(std::u16string(text, c.rows[i].size()), c.rows[i]);
      EXPECT_EQ(text[c.rows[i].size()], 0);
    }
  }
  // Data need not be aligned.
  const std::string shifted = "x" + Bytes(u"\"ab\"");
  text_strings table;
  table.ParseQuoted(shifted.data() + 1, shifted.size() - 1);
  EXPECT_EQ(Row(table, 0), u"ab");
}

}  // namespace
