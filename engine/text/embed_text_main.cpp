// Build-time generator: turns the UTF-8 text table sources into the embedded
// "TEXT_STRINGS" resources (UTF-16LE with the mark FF FE and CR LF line ends)
// and writes them as a C++ source with one byte array per table.
//
//   embed_text OUTPUT.cpp ROWS ID=SOURCE.txt [ID=SOURCE.txt ...]
//
// Fails (and writes nothing) when a source is not valid UTF-8, holds a line
// that is not one quoted string, or does not hold exactly ROWS strings: the
// screens index the tables by row, so a short table must not reach the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/text_convert.h"

namespace {

bool ValidUtf8(const std::string& text) {
  std::vector<char16_t> wide(text.size() + 1);
  const size_t n = Utf8ToUtf16(text.data(), text.size(), wide.data(), wide.size());
  for (size_t i = 0; i < n; ++i)
    if (wide[i] == 0xFFFD) return false;
  return true;
}

// Converts one source; returns false with a message on any fault.
bool Convert(const char* path, long rows, std::vector<unsigned char>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "embed_text: cannot read %s\n", path);
    return false;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  if (!ValidUtf8(source)) {
    std::fprintf(stderr, "embed_text: %s is not valid UTF-8\n", path);
    return false;
  }
  out->assign({0xFF, 0xFE});
  long count = 0;
  size_t start = 0;
  int line_number = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 2 || line.front() != '"' || line.back() != '"' || line.find('"', 1) != line.size() - 1) {
      std::fprintf(stderr, "embed_text: %s:%d: not one quoted string\n", path, line_number);
      return false;
    }
    ++count;
    line += "\r\n";
    std::vector<char16_t> wide(line.size());
    const size_t n = Utf8ToUtf16(line.data(), line.size(), wide.data(), wide.size());
    for (size_t i = 0; i < n; ++i) {
      out->push_back(static_cast<unsigned char>(wide[i] & 0xFF));
      out->push_back(static_cast<unsigned char>(wide[i] >> 8));
    }
  }
  if (count != rows) {
    std::fprintf(stderr, "embed_text: %s holds %ld strings, not %ld\n", path, count, rows);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: embed_text OUTPUT.cpp ROWS ID=SOURCE.txt...\n");
    return 2;
  }
  const long rows = std::strtol(argv[2], nullptr, 10);
  std::string code =
      "// Generated from engine/text/*.txt by embed_text; do not edit.\n"
      "#include \"platform/resources.h\"\n\nnamespace {\n";
  std::string table = "}  // namespace\n\nconst embedded_resource g_embedded_resources[] = {\n";
  for (int a = 3; a < argc; ++a) {
    const char* eq = std::strchr(argv[a], '=');
    if (!eq) {
      std::fprintf(stderr, "embed_text: expected ID=SOURCE, got %s\n", argv[a]);
      return 2;
    }
    const std::string id(argv[a], static_cast<size_t>(eq - argv[a]));
    std::vector<unsigned char> bytes;
    if (!Convert(eq + 1, rows, &bytes)) return 1;
    code += "const unsigned char kText" + id + "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i % 16 == 0) code += "\n   ";
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02x,", bytes[i]);
      code += hex;
    }
    code += "\n};\n";
    table += "    {\"TEXT_STRINGS\", " + id + ", kText" + id + ", sizeof kText" + id + "},\n";
  }
  table +=
      "};\nconst size_t g_embedded_resource_count =\n"
      "    sizeof g_embedded_resources / sizeof g_embedded_resources[0];\n";
  code += table;
  const std::string temp = std::string(argv[1]) + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return 1;
  const bool written = std::fwrite(code.data(), 1, code.size(), file) == code.size();
  if (std::fclose(file) != 0 || !written || std::rename(temp.c_str(), argv[1]) != 0) {
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
