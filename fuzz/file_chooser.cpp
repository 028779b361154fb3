// The file chooser driven by arbitrary steps over a small folder tree: the
// selection and the view always stay within the rows, the typed name within
// its limit and its characters, and an accepted choice is an absolute path.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/file_chooser.h"
#include "engine/file_dialog.h"

namespace {
std::string g_root;

void Touch(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
}

void RemoveTree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") RemoveTree(path + "/" + name);
    }
    closedir(d);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

void RemoveRoot() { RemoveTree(g_root); }

// Folders two deep, level files in either case, other files, more rows than a view.
void MakeTree() {
  char dir[] = "/tmp/zarvo-fuzz-chooser-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_root = dir;
  std::atexit(RemoveRoot);
  for (const char* d : {"/sub", "/sub/deeper", "/Other", "/x.lev"}) mkdir((g_root + d).c_str(), 0755);
  for (const char* f : {"/a.lev", "/B.LEV", "/c.txt", "/sub/in.lev", "/sub/deeper/deep.Lev"}) Touch(g_root + f);
  for (int i = 0; i < 30; ++i) Touch(g_root + "/n" + std::to_string(i) + ".lev");
}

void Check(const file_chooser& c) {
  if (c.Selected < -1 || c.Selected >= c.RowCount()) std::abort();
  if (c.VisibleRows < 1 || c.Top < 0) std::abort();
  if (c.RowCount() > c.VisibleRows ? c.Top > c.RowCount() - c.VisibleRows : c.Top != 0) std::abort();
  if (c.Typed.size() > file_chooser::kMaxTyped) std::abort();
  if (!ChooserNameTypable(c.Typed)) std::abort();
  if (c.Folder.empty() || c.Folder[0] != '/') std::abort();
  if (c.Outcome == CHOOSER_ACCEPTED && (c.Path.empty() || c.Path[0] != '/')) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool made = (MakeTree(), true);
  (void)made;
  const uint8_t kind = size && (data[0] & 1) ? FILE_DIALOG_SAVE : FILE_DIALOG_OPEN;
  file_chooser c;
  c.Start(kind, g_root, "*.lev");
  for (size_t i = 1; i + 1 < size; i += 2) {
    const uint8_t arg = data[i + 1];
    const int32_t signed_arg = static_cast<int8_t>(arg);
    switch (data[i] % 9) {
      case 0: c.Key(arg); break;
      case 1: {
        // Up to four bytes of text, so that whole and broken UTF-8 sequences come.
        char text[5] = {};
        for (size_t k = 0; k < 4 && i + 1 + k < size; ++k) text[k] = static_cast<char>(data[i + 1 + k]);
        c.Type(text);
        break;
      }
      case 2: c.ClickRow(signed_arg, static_cast<uint32_t>(i) * 97); break;
      case 3: c.Wheel(signed_arg * 40); break;
      case 4: c.SetVisibleRows(signed_arg); break;
      case 5: c.Select(signed_arg); break;
      case 6: c.MoveSelection(signed_arg); break;
      case 7: c.Accept(); break;
      case 8: c.Scroll(signed_arg); break;
    }
    Check(c);
    // Stay inside the tree: the rest of the system is no fixture.
    const bool inside = c.Folder == g_root || c.Folder.compare(0, g_root.size() + 1, g_root + "/") == 0;
    if (c.Outcome != CHOOSER_OPEN || !inside) c.Start(kind, g_root, "*.lev");
  }
  return 0;
}
