#include "engine/file_chooser_words.h"

#include "engine/game_config.h"
#include "engine/text_strings.h"

namespace {
constexpr int32_t kTextSave = 1;
constexpr int32_t kTextLoad = 2;

struct word_table {
  const char16_t* Save;
  const char16_t* Load;
  const char16_t* Cancel;
  const char16_t* Messages[CHOOSER_MESSAGE_COUNT];
};

const word_table kEnglish = {
    u"Save",
    u"Load",
    u"Cancel",
    {u"", u"This folder cannot be read", u"Type a file name", u"File not found", u"No such folder"}};
const word_table kGerman = {
    u"Save",
    u"Load",
    u"Abbrechen",
    {u"", u"Ordner nicht lesbar", u"Dateinamen eingeben", u"Datei nicht gefunden", u"Ordner nicht gefunden"}};

std::u16string Row(const text_strings* texts, int32_t row, const char16_t* otherwise) {
  const char16_t* text = texts ? texts->Get(row) : nullptr;
  return text ? text : otherwise;
}
}  // namespace

chooser_words ChooserWords(int32_t language, const text_strings* texts) {
  const word_table& t = language == LANGUAGE_GERMAN ? kGerman : kEnglish;
  chooser_words w;
  w.Save = Row(texts, kTextSave, t.Save);
  w.Load = Row(texts, kTextLoad, t.Load);
  w.Cancel = t.Cancel;
  for (int i = 0; i < CHOOSER_MESSAGE_COUNT; ++i) w.Messages[i] = t.Messages[i];
  return w;
}
