/*
 * Plays sounds through voices created once on an output device: a pool for unpositioned effects,
 * one voice per positioned track and one for music. Init must succeed first; it opens the device,
 * creates the voices and only then clears Disabled, which the loading, playing and volume calls
 * check. LoadSegment turns a file's samples into a device buffer, and the play calls start that
 * buffer on a voice and then apply the stored volume. No call reports the end of a sound, so free
 * voices are found by asking the device.
 */
#include "engine/audio_system.h"

#include <cstring>

#include "engine/console.h"
#include "engine/sound_segment.h"
#include "platform/sound_device.h"

namespace {

// The middle of the default world box, where the player hears from. The x
// value is the single-precision 0x40CCCCCC, a hair below 6.4.
float ListenerX() {
  const uint32_t bits = 0x40CCCCCCu;
  float x;
  // Copying the bit pattern yields exactly this float; the literal 6.4f would round to 0x40CCCCCD,
  // one step higher.
  std::memcpy(&x, &bits, sizeof x);
  return x;
}
constexpr float kListenerY = 5.12f;
constexpr float kListenerZ = 5.12f;
constexpr float kRolloff = 0.25f;
constexpr float kMinimumDistance = 1.0f;
constexpr float kMaximumDistance = 10.0f;

}  // namespace

audio_system::audio_system() = default;

audio_system::~audio_system() { Deinit(); }

// Returns 255 so that Init can log and leave in one statement. The text goes through "%s", so a
// percent sign in it would not be read as a format.
uint8_t audio_system::Fail(const char* line) {
  LogLine(0, "%s", line);
  return 255;
}

// Zero marks a free track, so the count skips it when it wraps: after 0xFFFFFFFF comes 1.
uint32_t audio_system::NextState() {
  if (++StartCount == 0) StartCount = 1;
  return StartCount;
}

// Takes over the device at once. When a later step fails, the device stays in Performance until
// Deinit, the destructor or another Init closes and deletes it. A repeated Init starts from
// scratch, with new voices and both volumes back at 0.
uint8_t audio_system::Init(void* /*window*/, sound_device* device) {
  if (Performance) Deinit();
  Performance = device ? device : CreateSoundDevice();
  if (!Performance || Performance->Open() != 0) return Fail("Error: audio_system::Init() : CoCreateInstance()");
  if (Performance->Start() != 0) return Fail("Error: audio_system::Init() : Performance->InitAudio()");
  for (uint32_t& voice : EffectVoices) {
    voice = Performance->CreateVoice(1);
    if (!voice) return Fail("Error: audio_system::Init() : Performance->InitAudio()");
  }
  for (track& t : Tracks) {
    t.AudioPath = Performance->CreateVoice(0);
    if (!t.AudioPath)
      return Fail("Error: audio_system::Init() : Performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_3D)");
    t.SegmentState = 0;
    if (Performance->SetListener(ListenerX(), kListenerY, kListenerZ) != 0)
      return Fail("Error: audio_system::Init() : Tracks[i].AudioPath->GetObjectInPath(IID_IDirectSound3DListener)");
    if (Performance->SetVoiceDistances(t.AudioPath, kMinimumDistance, kMaximumDistance, kRolloff) != 0)
      return Fail("Error: audio_system::Init() : Tracks[i].AudioPath->GetObjectInPath(IID_IDirectSound3DBuffer)");
  }
  MusicTrack.AudioPath = Performance->CreateVoice(1);
  if (!MusicTrack.AudioPath)
    return Fail("Error: audio_system::Init() : Performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO)");
  MusicTrack.SegmentState = 0;
  SoundVolume = 0;
  MusicVolume = 0;
  // Cleared last, so that an early return above leaves the system disabled.
  Disabled = 0;
  return 0;
}

// The voice numbers are zeroed along with the device, as they mean nothing without it. The null
// check lets a second call pass through harmlessly.
uint8_t audio_system::Deinit() {
  for (track& t : Tracks) t = track();
  MusicTrack = track();
  for (uint32_t& voice : EffectVoices) voice = 0;
  if (Performance) {
    Performance->StopAll();
    Performance->Close();
    delete Performance;
    Performance = nullptr;
  }
  Disabled = 1;
  return 0;
}

uint8_t audio_system::LoadSegment(const char* name, sound_segment** out) {
  if (Disabled || !out) return 255;
  if (Loader.GetObject(name, out) != STREAM_OK) return 255;
  sound_segment* segment = *out;
  // A nonzero Buffer means the sound is already on the device, so loading it again makes no second
  // buffer.
  if (!segment->Buffer) {
    segment->Buffer = Performance->CreateBuffer(segment->Samples.data(), static_cast<uint32_t>(segment->Samples.size()),
                                                segment->Format);
    if (!segment->Buffer) return 255;
  }
  std::vector<uint8_t>().swap(segment->Samples);  // the output holds its own copy now
  return 0;
}

uint8_t audio_system::UnloadSegment(sound_segment* segment) {
  if (Disabled || !segment || !segment->Buffer) return 255;
  Performance->DeleteBuffer(segment->Buffer);
  // Zeroing the number makes a second unload return 255 instead of deleting the buffer twice.
  segment->Buffer = 0;
  return 0;
}

uint8_t audio_system::PlaySound(sound_segment* segment, uint32_t repeats) {
  if (Disabled || !segment) return 255;
  segment->SetRepeats(repeats);
  uint32_t voice = 0;
  for (uint32_t candidate : EffectVoices) {
    // The first voice that is not playing wins; if all are busy, voice stays 0 and the call
    // returns 255.
    if (Performance->State(candidate) != VOICE_PLAYING) {
      voice = candidate;
      break;
    }
  }
  if (!voice || Performance->Play(voice, segment->Buffer, segment->Repeats) != 0) return 255;
  Performance->SetVoiceVolume(voice, SoundVolume);
  return 0;
}

// A SegmentState of 0 settles the matter without asking the device. Otherwise the state may be
// stale, since it is cleared here and not when the sound ends: a track holding 5 whose voice has
// stopped is reset to 0 and returned.
track* audio_system::FindFreeTrack() {
  for (track& t : Tracks) {
    if (!t.SegmentState) return &t;
    if (Performance && Performance->State(t.AudioPath) != VOICE_PLAYING) {
      t.SegmentState = 0;
      return &t;
    }
  }
  return nullptr;
}

uint8_t audio_system::PlaySound3D(sound_segment* segment, uint32_t repeats, float x, float y, float z) {
  if (Disabled || !segment) return 255;
  track* t = FindFreeTrack();
  if (!t) return 255;
  segment->SetRepeats(repeats);
  // The position is set before the start, so the sound does not begin at the place of the track's
  // previous one. If either call fails, SegmentState is still 0 and the track stays free.
  if (Performance->SetVoicePosition(t->AudioPath, x, y, z) != 0) return 255;
  if (Performance->Play(t->AudioPath, segment->Buffer, segment->Repeats) != 0) return 255;
  t->SegmentState = NextState();
  Performance->SetVoiceVolume(t->AudioPath, SoundVolume);
  return 0;
}

uint8_t audio_system::PlayMusic(sound_segment* segment, uint32_t repeats) {
  if (Disabled || !segment) return 255;
  // Before the first music there is nothing to name, so the stop ends
  // every sound, effects included: the first music starts in silence.
  if (MusicTrack.SegmentState)
    Performance->Stop(MusicTrack.AudioPath);
  else
    Performance->StopAll();
  segment->SetRepeats(repeats);
  if (Performance->Play(MusicTrack.AudioPath, segment->Buffer, segment->Repeats) != 0) return 255;
  // Stays nonzero even after StopMusic, so the StopAll branch above runs only until the first
  // successful start after Init.
  MusicTrack.SegmentState = NextState();
  Performance->SetVoiceVolume(MusicTrack.AudioPath, MusicVolume);
  return 0;
}

uint8_t audio_system::StopMusic() {
  if (Disabled) return 255;
  Performance->Stop(MusicTrack.AudioPath);
  return 0;
}

uint8_t audio_system::SetSoundVolume(int32_t volume) {
  if (Disabled) return 255;
  for (const track& t : Tracks) Performance->SetVoiceVolume(t.AudioPath, volume);
  for (uint32_t voice : EffectVoices) Performance->SetVoiceVolume(voice, volume);
  SoundVolume = volume;
  return 0;
}

uint8_t audio_system::SetMusicVolume(int32_t volume) {
  if (Disabled) return 255;
  Performance->SetVoiceVolume(MusicTrack.AudioPath, volume);
  MusicVolume = volume;
  return 0;
}

// Leaves the tracks' SegmentState as it is; FindFreeTrack clears it when it next asks the device.
uint8_t audio_system::StopAll() {
  if (Performance) Performance->StopAll();
  return 0;
}

uint8_t audio_system::SetSearchDirectory(const char* directory) {
  Loader.SetSearchDirectory(directory);
  return 0;
}

uint8_t audio_system::SetPackagePath(const char* path) {
  Loader.SetPackagePath(path);
  return 0;
}
