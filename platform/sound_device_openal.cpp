// The sound device over OpenAL Soft. OpenAL is right-handed, the game's
// positions are left-handed: z changes sign on the way in. Sounds fade with
// the clamped exponent model (gain = (distance / reference) ^ -rolloff),
// the model the game's sound levels were tuned for.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <vector>

#include "platform/sound_device.h"

namespace {

// Wraps one OpenAL device and context. Open fills Device, Start fills Context, and until then the
// other calls fail or do nothing because Bind finds no context. Voice and buffer ids are OpenAL's
// own names, looked up in Voices and Buffers before use, so an id this object has not recorded
// never reaches OpenAL. Most calls that report success read alGetError once to drop an older
// error, then again for their own.
class openal_device final : public sound_device {
 public:
  explicit openal_device(uint32_t loopback_rate) : LoopbackRate(loopback_rate) {}
  ~openal_device() override { Close(); }

  uint8_t Open() override;
  uint8_t Start() override;
  void Close() override;
  uint32_t CreateBuffer(const void* pcm, uint32_t bytes, const sound_format& format) override;
  void DeleteBuffer(uint32_t buffer) override;
  uint32_t CreateVoice(uint8_t relative) override;
  uint8_t SetListener(float x, float y, float z) override;
  uint8_t SetVoiceDistances(uint32_t voice, float minimum, float maximum, float rolloff) override;
  uint8_t SetVoicePosition(uint32_t voice, float x, float y, float z) override;
  uint8_t SetVoiceVolume(uint32_t voice, int32_t volume) override;
  uint8_t Play(uint32_t voice, uint32_t buffer, uint32_t repeats) override;
  void Stop(uint32_t voice) override;
  void StopAll() override;
  sound_voice_state State(uint32_t voice) const override;
  uint32_t QueuedPlays(uint32_t voice) const override;
  uint32_t FinishedPlays(uint32_t voice) const override;

  bool Render(uint32_t frames);

 private:
  struct voice_record {
    // OpenAL's source name, which is also the voice id callers hold.
    ALuint Source;
    ALuint Buffer;  // the buffer its last start queued, 0 for none
  };

  // Makes this device's context current (tests may hold several devices).
  bool Bind() const;
  // The pointer goes into Voices, so a later CreateVoice or Close can leave it dangling; use it
  // within one call.
  voice_record* FindVoice(uint32_t voice);
  const voice_record* FindVoice(uint32_t voice) const;
  bool OwnsBuffer(uint32_t buffer) const;
  // Acts on whichever context is current, so callers run Bind first.
  static void Detach(voice_record& record);

  uint32_t LoopbackRate;  // 0: the system's output device
  ALCdevice* Device = nullptr;
  ALCcontext* Context = nullptr;
  // Stays null unless Open took the loopback path; Render checks it.
  LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;
  std::vector<voice_record> Voices;
  std::vector<ALuint> Buffers;
};

uint8_t openal_device::Open() {
  if (Device) return 0;
  if (LoopbackRate == 0) {
    Device = alcOpenDevice(nullptr);
    return Device ? 0 : 255;
  }
  // The loopback entry points belong to an extension, so its presence is tested before their
  // addresses are fetched.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return 255;
  auto open_loopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  RenderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open_loopback || !RenderSamples) return 255;
  Device = open_loopback(nullptr);
  return Device ? 0 : 255;
}

uint8_t openal_device::Start() {
  if (!Device) return 255;
  if (Context) return 0;
  if (LoopbackRate != 0) {
    // Name and value pairs ended by a 0. Stereo and short must match the sample block that Render
    // passes, or the mixer would write a different amount than the block holds.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 static_cast<ALCint>(LoopbackRate),
                                 0};
    Context = alcCreateContext(Device, attributes);
  } else {
    Context = alcCreateContext(Device, nullptr);
  }
  if (!Context) return 255;
  // On failure the context is dropped again, so a Context that is not null has been current at
  // least once.
  if (!alcMakeContextCurrent(Context)) {
    alcDestroyContext(Context);
    Context = nullptr;
    return 255;
  }
  // The distance model belongs to the context, so it can only be set once the context is current.
  alDistanceModel(AL_EXPONENT_DISTANCE_CLAMPED);
  return alGetError() == AL_NO_ERROR ? 0 : 255;
}

// Tears down in dependency order: sources, buffers, context, device. The members end up null and
// the lists empty, so a second call, such as the one from the destructor, does nothing.
void openal_device::Close() {
  if (Context && Bind()) {
    for (voice_record& record : Voices) {
      alSourceStop(record.Source);
      // OpenAL refuses to delete a buffer that a source still holds, so each source lets go before
      // the buffers are deleted below.
      alSourcei(record.Source, AL_BUFFER, 0);
      alDeleteSources(1, &record.Source);
    }
    if (!Buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(Buffers.size()), Buffers.data());
    // A context should not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
  }
  Voices.clear();
  Buffers.clear();
  if (Context) alcDestroyContext(Context);
  Context = nullptr;
  if (Device) alcCloseDevice(Device);
  Device = nullptr;
}

// Const although it may switch OpenAL's current context, since no member changes. The switch is
// skipped when the context is already current.
bool openal_device::Bind() const {
  if (!Context) return false;
  return alcGetCurrentContext() == Context || alcMakeContextCurrent(Context);
}

openal_device::voice_record* openal_device::FindVoice(uint32_t voice) {
  for (voice_record& record : Voices)
    if (record.Source == voice) return &record;
  return nullptr;
}

const openal_device::voice_record* openal_device::FindVoice(uint32_t voice) const {
  for (const voice_record& record : Voices)
    if (record.Source == voice) return &record;
  return nullptr;
}

bool openal_device::OwnsBuffer(uint32_t buffer) const {
  for (ALuint id : Buffers)
    if (id == buffer) return true;
  return false;
}

// Returns a source to an empty state. The stop comes first because OpenAL rejects a change of
// AL_BUFFER on a playing or paused source; looping is cleared so that a later finite queue does
// not repeat forever.
void openal_device::Detach(voice_record& record) {
  alSourceStop(record.Source);
  alSourcei(record.Source, AL_LOOPING, AL_FALSE);
  alSourcei(record.Source, AL_BUFFER, 0);  // also empties the queue
  record.Buffer = 0;
}

uint32_t openal_device::CreateBuffer(const void* pcm, uint32_t bytes, const sound_format& format) {
  // OpenAL takes size and rate as signed 32-bit values, hence the upper limit on both.
  if (!Bind() || !pcm || bytes == 0 || format.Rate == 0 || format.Rate > 0x7FFFFFFF) return 0;
  if (bytes > 0x7FFFFFFF) return 0;
  ALenum al_format;
  if (format.Channels == 1 && format.Bits == 8)
    al_format = AL_FORMAT_MONO8;
  else if (format.Channels == 1 && format.Bits == 16)
    al_format = AL_FORMAT_MONO16;
  else if (format.Channels == 2 && format.Bits == 8)
    al_format = AL_FORMAT_STEREO8;
  else if (format.Channels == 2 && format.Bits == 16)
    al_format = AL_FORMAT_STEREO16;
  else
    return 0;
  // Only whole frames are accepted. Stereo 16-bit has 2 * 16 / 8 = 4 bytes a frame, so 4408 bytes
  // pass and 4410 are refused.
  if (bytes % (format.Channels * format.Bits / 8u) != 0) return 0;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR || buffer == 0) return 0;
  // OpenAL copies the samples here, so the caller may release `pcm` afterwards.
  alBufferData(buffer, al_format, pcm, static_cast<ALsizei>(bytes), static_cast<ALsizei>(format.Rate));
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  Buffers.push_back(buffer);
  return buffer;
}

void openal_device::DeleteBuffer(uint32_t buffer) {
  if (buffer == 0 || !Bind() || !OwnsBuffer(buffer)) return;
  // Must come before the deletion, which fails while a source holds the buffer. Voices that
  // finished or were stopped still hold theirs, so they are detached too.
  for (voice_record& record : Voices)
    if (record.Buffer == buffer) Detach(record);
  const ALuint id = buffer;
  alDeleteBuffers(1, &id);
  for (size_t i = 0; i < Buffers.size(); ++i) {
    if (Buffers[i] == buffer) {
      Buffers.erase(Buffers.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

uint32_t openal_device::CreateVoice(uint8_t relative) {
  if (!Bind()) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) return 0;
  // A position of zero relative to the listener, with no rolloff, keeps the voice at the same
  // level wherever the listener goes.
  if (relative) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source);
    return 0;
  }
  Voices.push_back({source, 0});
  return source;
}

uint8_t openal_device::SetListener(float x, float y, float z) {
  if (!Bind()) return 255;
  alGetError();
  alListener3f(AL_POSITION, x, y, -z);
  // Looking into the screen, y up: the left-handed default, mirrored.
  const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerfv(AL_ORIENTATION, orientation);
  return alGetError() == AL_NO_ERROR ? 0 : 255;
}

// With minimum 100, maximum 400 and rolloff 1, a voice at distance 200 gets gain 0.5, and one at
// 800 is treated as at 400 and gets 0.25.
uint8_t openal_device::SetVoiceDistances(uint32_t voice, float minimum, float maximum, float rolloff) {
  if (!Bind() || !FindVoice(voice)) return 255;
  alGetError();
  alSourcef(voice, AL_REFERENCE_DISTANCE, minimum);
  alSourcef(voice, AL_MAX_DISTANCE, maximum);
  alSourcef(voice, AL_ROLLOFF_FACTOR, rolloff);
  return alGetError() == AL_NO_ERROR ? 0 : 255;
}

uint8_t openal_device::SetVoicePosition(uint32_t voice, float x, float y, float z) {
  if (!Bind() || !FindVoice(voice)) return 255;
  // Infinities and NaN are turned away before they reach the mixer; the voice keeps its last
  // position.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 255;
  alGetError();
  alSource3f(voice, AL_POSITION, x, y, -z);
  return alGetError() == AL_NO_ERROR ? 0 : 255;
}

uint8_t openal_device::SetVoiceVolume(uint32_t voice, int32_t volume) {
  if (!Bind() || !FindVoice(voice)) return 255;
  if (volume > 0) volume = 0;
  if (volume < -9600) volume = -9600;
  alGetError();
  // Gain is 10 ^ (dB / 20), and hundredths of a decibel make the divisor 2000: 0 gives 1.0, -600
  // about 0.5.
  alSourcef(voice, AL_GAIN, std::pow(10.0f, static_cast<float>(volume) / 2000.0f));
  return alGetError() == AL_NO_ERROR ? 0 : 255;
}

uint8_t openal_device::Play(uint32_t voice, uint32_t buffer, uint32_t repeats) {
  voice_record* record = FindVoice(voice);
  if (!Bind() || !record || !OwnsBuffer(buffer)) return 255;
  alGetError();
  // Empties the source first, since OpenAL does not queue onto a source that had a buffer set
  // directly, as a looping start does.
  Detach(*record);
  const ALuint id = buffer;
  if (repeats == SOUND_REPEAT_INFINITE) {
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(id));
    alSourcei(voice, AL_LOOPING, AL_TRUE);
  } else {
    // Comparing before adding keeps repeats + 1 from exceeding the queue: 0 gives 1 play, 63 gives
    // 64, and 1000 is cut to 64.
    const uint32_t plays = repeats >= SOUND_MAX_PLAYS ? SOUND_MAX_PLAYS : repeats + 1;
    ALuint queue[SOUND_MAX_PLAYS];
    for (uint32_t i = 0; i < plays; ++i) queue[i] = id;
    alSourceQueueBuffers(voice, static_cast<ALsizei>(plays), queue);
  }
  // Kept after the sound ends, so DeleteBuffer can still find the voices holding the buffer.
  record->Buffer = buffer;
  alSourcePlay(voice);
  if (alGetError() != AL_NO_ERROR) {
    Detach(*record);
    return 255;
  }
  return 0;
}

// The buffers stay attached; OpenAL then counts a stopped queue as fully processed, so
// FinishedPlays equals QueuedPlays.
void openal_device::Stop(uint32_t voice) {
  if (!Bind() || !FindVoice(voice)) return;
  alSourceStop(voice);
}

void openal_device::StopAll() {
  if (!Bind()) return;
  for (const voice_record& record : Voices) alSourceStop(record.Source);
}

sound_voice_state openal_device::State(uint32_t voice) const {
  if (!Bind() || !FindVoice(voice)) return VOICE_STOPPED;
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VOICE_PLAYING;
  if (state == AL_PAUSED) return VOICE_PAUSED;
  return VOICE_STOPPED;
}

// Finished buffers are not taken off the queue, so the count holds until the next Play or Detach.
uint32_t openal_device::QueuedPlays(uint32_t voice) const {
  if (!Bind() || !FindVoice(voice)) return 0;
  ALint queued = 0;
  alGetSourcei(voice, AL_BUFFERS_QUEUED, &queued);
  return queued > 0 ? static_cast<uint32_t>(queued) : 0;
}

// After a start with repeats 2, three plays are queued, and during the third this returns 2.
uint32_t openal_device::FinishedPlays(uint32_t voice) const {
  if (!Bind() || !FindVoice(voice)) return 0;
  ALint looping = AL_FALSE;
  alGetSourcei(voice, AL_LOOPING, &looping);
  if (looping) return 0;  // a looping voice reports its one buffer as done
  ALint processed = 0;
  alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
  return processed > 0 ? static_cast<uint32_t>(processed) : 0;
}

bool openal_device::Render(uint32_t frames) {
  if (LoopbackRate == 0 || !RenderSamples || !Bind()) return false;
  // Room for 1024 stereo frames, overwritten on each pass: the samples are discarded and only the
  // passing of time matters. 2500 frames are mixed as 1024, 1024 and 452.
  int16_t block[2 * 1024];
  while (frames > 0) {
    const uint32_t n = frames < 1024 ? frames : 1024;
    RenderSamples(Device, block, static_cast<ALCsizei>(n));
    frames -= n;
  }
  return true;
}

}  // namespace

sound_device* CreateSoundDevice() { return new openal_device(0); }

// A rate of 0 would select the system's output in the constructor, so it is replaced by 44100.
sound_device* CreateLoopbackSoundDevice(uint32_t rate) { return new openal_device(rate == 0 ? 44100 : rate); }

// The cast gives null for a null pointer or another kind of device; a system output device passes
// it but is refused by Render.
bool RenderLoopbackFrames(sound_device* device, uint32_t frames) {
  auto* openal = dynamic_cast<openal_device*>(device);
  return openal && openal->Render(frames);
}
