/*
 * Finds sound files by name and feeds their bytes to a segment. GetObject picks the stream class
 * by extension, opens it with this loader as context, loads the segment and gives the stream up.
 * OpenFile does the searching and records file, loader and paths only once a file is open; Close
 * undoes all of that. The recorded paths are what a clone is opened from, so they must stay as the
 * caller gave them.
 */
#include "engine/sound_loader.h"

#include <cstring>

#include "engine/file_handle.h"
#include "engine/ogg_stream.h"
#include "engine/sound_segment.h"

namespace {

// Copies `text` into a field of SOUND_PATH_CAPACITY bytes; false (and the
// field empty) when it does not fit.
bool CopyPath(char* field, const char* text) {
  // A null text counts as empty: it clears the field and succeeds, which is how "no package"
  // passes through.
  const size_t length = text ? std::strlen(text) : 0;
  if (length >= SOUND_PATH_CAPACITY) {
    field[0] = 0;
    return false;
  }
  if (length) std::memcpy(field, text, length);
  field[length] = 0;
  return true;
}

// Loads a new segment from the stream; the caller keeps its reference.
stream_result LoadSegmentFrom(sound_stream* stream, sound_segment** out) {
  sound_segment* segment = new sound_segment();
  if (!segment) return STREAM_FAIL;
  if (segment->Load(stream) != 0) {
    // The segment was made with one reference, so this destroys it; `*out` is written only after a
    // successful load.
    segment->Release();
    return STREAM_FAIL;
  }
  *out = segment;
  return STREAM_OK;
}

}  // namespace

bool HasOggExtension(const char* name) {
  if (!name) return false;
  // Only the last component is searched for a dot, so a folder such as "music.ogg\intro" does not
  // count as an extension.
  const char* component = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/') component = p + 1;
  const char* dot = std::strrchr(component, '.');
  if (!dot) return false;
  const char* ogg = ".ogg";
  // The fifth character compared is the terminator, so ".oggx" fails at i = 4. A shorter extension
  // such as ".og" differs at its own terminator, which ends the loop before anything past it is
  // read.
  for (int i = 0; i < 5; ++i) {
    char c = dot[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ogg[i]) return false;
  }
  return true;
}

audio_loader::audio_loader() {
  SearchDirectory[0] = 0;
  PackagePath[0] = 0;
}

stream_result audio_loader::GetObject(const char* name, sound_segment** out) {
  if (!name || !out) return STREAM_FAIL;
  file_stream* stream = HasOggExtension(name) ? ogg_stream::Create() : file_stream::Create();
  if (!stream) return STREAM_FAIL;
  stream_result result = stream->Open(name, PackagePath[0] ? PackagePath : nullptr, this);
  if (result == STREAM_OK) result = LoadSegmentFrom(stream, out);
  // The stream is needed only while loading, so its reference goes on success and failure alike.
  stream->Release();
  return result;
}

stream_result audio_loader::GetObjectFromStream(sound_stream* stream, sound_segment** out) {
  if (!stream || !out) return STREAM_FAIL;
  sound_stream* clone = nullptr;
  stream_result result = stream->Clone(&clone);
  if (result != STREAM_OK) return result;
  result = LoadSegmentFrom(clone, out);
  clone->Release();
  return result;
}

stream_result audio_loader::SetSearchDirectory(const char* directory) {
  return CopyPath(SearchDirectory, directory) ? STREAM_OK : STREAM_FAIL;
}

void audio_loader::SetPackagePath(const char* path) { CopyPath(PackagePath, path); }

file_stream* file_stream::Create() { return new file_stream(); }

uint32_t file_stream::Release() {
  const int32_t count = --RefCount;
  if (count == 0) {
    // Close is virtual and runs before the delete, while the object still has its full class;
    // called from this class's destructor it would no longer reach an override in a derived class.
    Close();
    delete this;
  }
  return static_cast<uint32_t>(count);
}

stream_result file_stream::OpenFile(const char* name, const char* package, audio_loader* loader) {
  if (!name || !loader) return STREAM_FAIL;
  char stored_name[SOUND_PATH_CAPACITY];
  char stored_package[SOUND_PATH_CAPACITY];
  // Both copies are made before any file is opened, so a path that is too long fails with no
  // handle to give back and no member changed.
  if (!CopyPath(stored_name, name) || !CopyPath(stored_package, package)) return STREAM_FAIL;
  file_handle* file = FileOpenRead(name, package, FILE_MODE_ANY);
  if (!file && loader->SearchDirectory[0]) {
    // The program's own directory, whatever the current one is. The join
    // must fit the same 259 characters as every other path here.
    const char* directory = loader->SearchDirectory;
    const size_t length = std::strlen(directory);
    // The search directory was tested as not empty above, so length - 1 is a valid index.
    const bool ends_in_slash = directory[length - 1] == '\\' || directory[length - 1] == '/';
    const size_t joined = length + (ends_in_slash ? 0 : 1) + std::strlen(name);
    // A directory of 200 characters without a final slash and a name of 58 give 200 + 1 + 58 =
    // 259, which still leaves room for the terminator; one character more is refused.
    if (joined >= SOUND_PATH_CAPACITY) return STREAM_FAIL;
    char path[SOUND_PATH_CAPACITY];
    std::memcpy(path, directory, length);
    size_t at = length;
    if (!ends_in_slash) path[at++] = '\\';
    std::memcpy(path + at, name, std::strlen(name) + 1);
    file = FileOpenRead(path, nullptr, FILE_MODE_ANY);
  }
  if (!file) return STREAM_FAIL;
  File = file;
  Loader = loader;
  // Balanced by the Release in Close.
  loader->AddRef();
  std::memcpy(Name, stored_name, sizeof Name);
  std::memcpy(Package, stored_package, sizeof Package);
  return STREAM_OK;
}

stream_result file_stream::Open(const char* name, const char* package, audio_loader* loader) {
  Close();
  return OpenFile(name, package, loader);
}

// Each member is tested and then cleared, so closing twice, or closing a stream that was never
// opened, does nothing.
void file_stream::Close() {
  if (Loader) Loader->Release();
  Loader = nullptr;
  if (File) FileClose(File);
  File = nullptr;
  Name[0] = 0;
  Package[0] = 0;
}

audio_loader* file_stream::GetLoader() {
  if (Loader) Loader->AddRef();
  return Loader;
}

stream_result file_stream::Read(void* buffer, uint32_t count, uint32_t* read) {
  if (!File) return STREAM_FAIL;
  if (!FileRead(File, buffer, count, nullptr)) return STREAM_FAIL;
  if (read) *read = count;
  return STREAM_OK;
}

stream_result file_stream::Seek(int64_t move, uint32_t origin, uint64_t* position) {
  if (!File) return STREAM_FAIL;
  // Targets are computed modulo 2^32, which makes negative moves work: -4 becomes 0xFFFFFFFC, and
  // added to position 100 it wraps to 96.
  const uint32_t low = static_cast<uint32_t>(move);
  uint32_t target;
  if (origin == STREAM_SEEK_SET)
    target = low;
  else if (origin == STREAM_SEEK_CUR)
    target = FileTell(File) + low;
  else if (origin == STREAM_SEEK_END)
    target = FileGetSize(File) + low;
  else
    return STREAM_FAIL;
  if (!FileSeek(File, target)) return STREAM_FAIL;
  if (position) *position = target;
  return STREAM_OK;
}

stream_result file_stream::Clone(sound_stream** out) { return CloneAs<file_stream>(out); }
