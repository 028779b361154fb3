#pragma once
// How sounds reach the audio system: `audio_loader` turns a file name into a
// loaded `sound_segment`, reading it through a `file_stream` over the file
// layer, or an `ogg_stream` for ".ogg" music. A name is looked for as given
// (on disk, then as a member of the package), then in the search directory.
// The loader lives for the whole run inside the audio system and caches
// nothing; each stream holds a reference on the loader that opened it.
// Names, package paths and joined paths hold at most 259 characters: longer
// ones are refused, never cut.
#include <cstdint>

#include "engine/sound_stream.h"

struct file_handle;
class sound_segment;

// Longest name, package path or search directory, with its terminator.
constexpr uint32_t SOUND_PATH_CAPACITY = 260;

class audio_loader {
 public:
  audio_loader();
  audio_loader(const audio_loader&) = delete;
  audio_loader& operator=(const audio_loader&) = delete;

  // Plain counters: the loader is owned by the audio system and never freed
  // through Release. The new count.
  uint32_t AddRef() { return static_cast<uint32_t>(++RefCount); }
  uint32_t Release() { return static_cast<uint32_t>(--RefCount); }

  // Loads the sound of file `name`: an `ogg_stream` when its extension is
  // ".ogg" (any case), else a `file_stream`. On success `*out` holds a new
  // segment (one reference, the caller's); on failure it is untouched.
  stream_result GetObject(const char* name, sound_segment** out);
  // Loads a segment from a clone of `stream`, which keeps its position.
  stream_result GetObjectFromStream(sound_stream* stream, sound_segment** out);

  // The directory searched last. STREAM_OK, or STREAM_FAIL (and no search
  // directory) when it does not fit.
  stream_result SetSearchDirectory(const char* directory);
  // The package searched second; one that does not fit counts as none.
  void SetPackagePath(const char* path);

  char SearchDirectory[SOUND_PATH_CAPACITY];  // empty: no third search
  char PackagePath[SOUND_PATH_CAPACITY];      // empty: no package
  int32_t RefCount = 1;
};

// True when the extension of the last path component of `name` is ".ogg".
bool HasOggExtension(const char* name);

// A stream over one file of the file layer. Reads are exact: a read that
// cannot deliver every byte asked for fails.
class file_stream : public sound_stream {
 public:
  // A new, unopened stream with one reference; null when out of memory.
  static file_stream* Create();

  // At 0 the stream closes itself (its own Close) and is freed.
  uint32_t Release() override;
  stream_result Read(void* buffer, uint32_t count, uint32_t* read) override;
  // Only the low 32 bits of `move` count.
  stream_result Seek(int64_t move, uint32_t origin, uint64_t* position) override;
  stream_result Clone(sound_stream** out) override;

  // Closes, then opens `name` on disk, else in `package` (may be null), else
  // in the loader's search directory; keeps the loader with a reference.
  virtual stream_result Open(const char* name, const char* package, audio_loader* loader);
  // Releases the loader and closes the file; the stream can be opened again.
  virtual void Close();

  // The loader that opened the stream, with one more reference; null when closed.
  audio_loader* GetLoader();

  audio_loader* Loader = nullptr;
  file_handle* File = nullptr;
  char Name[SOUND_PATH_CAPACITY] = {};     // as opened, without the search directory
  char Package[SOUND_PATH_CAPACITY] = {};  // empty for none

 protected:
  file_stream() = default;
  // The search and the bookkeeping of Open, without the Close before it.
  stream_result OpenFile(const char* name, const char* package, audio_loader* loader);
  // The opened package path, or null for none.
  const char* PackageOrNull() const { return Package[0] ? Package : nullptr; }
  // Clone for a stream class S of this family: a new S opened on the same
  // file at this stream's position (unopened when this one is closed).
  template <class S>
  stream_result CloneAs(sound_stream** out);
};

template <class S>
stream_result file_stream::CloneAs(sound_stream** out) {
  if (!out) return STREAM_FAIL;
  S* copy = S::Create();
  if (!copy) return STREAM_FAIL;
  if (!File) {
    *out = copy;
    return STREAM_OK;
  }
  uint64_t position = 0;
  stream_result result = copy->Open(Name, PackageOrNull(), Loader);
  if (result == STREAM_OK) result = Seek(0, STREAM_SEEK_CUR, &position);
  if (result == STREAM_OK) result = copy->Seek(static_cast<int64_t>(position), STREAM_SEEK_SET, nullptr);
  if (result != STREAM_OK) {
    copy->Release();
    return result;
  }
  *out = copy;
  return STREAM_OK;
}
