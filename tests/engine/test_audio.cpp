// The audio system on an OpenAL loopback device (time moves only as the test
// mixes frames) and on a recording device that can fail at each start step.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/audio_system.h"
#include "engine/game_system.h"
#include "engine/sound_segment.h"
#include "files_test_support.h"
#include "platform/sound_device.h"
#include "sound_test_support.h"

namespace {

// The suite's environment should already say so; be sure before OpenAL starts.
const int kNullBackend = setenv("ALSOFT_DRIVERS", "null", 0);

// Frames per second of the test sounds and of the loopback device, so a count passed to Render
// turns into time directly: 2205 frames are 0.1 s.
constexpr uint32_t kRate = 22050;

// A running audio system in a fresh current directory holding a few sounds.
class audio_fixture : public ::testing::Test {
 protected:
  // The old directory is saved first and the change made before any file is written, because the
  // sounds are written and later loaded by relative names.
  void SetUp() override {
    char buffer[4096];
    ASSERT_NE(nullptr, getcwd(buffer, sizeof buffer));
    OldDirectory = buffer;
    ASSERT_EQ(0, chdir(Scratch.Path.c_str()));
    ASSERT_TRUE(files_test::WriteAll("short.wav", sound_test::Wave(1, 16, kRate, 2205)));  // 0.1 s
    ASSERT_TRUE(files_test::WriteAll("long.wav", sound_test::Wave(2, 16, kRate, 44100)));  // 2 s
    // 11025 frames are half a second, short enough for a test to mix through several loops.
    ASSERT_TRUE(files_test::WriteAll("music.ogg", sound_test::Ogg(2, kRate, 11025)));
    Device = CreateLoopbackSoundDevice(kRate);
    ASSERT_EQ(0, Audio.Init(nullptr, Device));
  }
  // Segments are unloaded while the device still exists, since their buffers belong to it, and
  // only then does Deinit run. The result of UnloadSegment is ignored because a test may already
  // have unloaded the segment. The old directory is restored before the fixture's members, Scratch
  // among them, are destroyed.
  void TearDown() override {
    for (sound_segment* s : Loaded) {
      Audio.UnloadSegment(s);
      s->Release();
    }
    Audio.Deinit();
    ASSERT_EQ(0, chdir(OldDirectory.c_str()));
  }
  // Returns null when no segment came out. A segment that did come out is entered in Loaded, so
  // tests using this must not release it themselves.
  sound_segment* Load(const char* name) {
    sound_segment* segment = nullptr;
    EXPECT_EQ(0, Audio.LoadSegment(name, &segment)) << name;
    if (segment) Loaded.push_back(segment);
    return segment;
  }
  // This is the only way time passes in these tests: between two calls each voice stays where it
  // is. A failed assertion here leaves only this function, and the test body goes on, marked as
  // failed.
  void Render(uint32_t frames) { ASSERT_TRUE(RenderLoopbackFrames(Device, frames)); }

  files_test::scratch_dir Scratch;
  std::string OldDirectory;
  audio_system Audio;
  sound_device* Device = nullptr;  // owned by Audio
  std::vector<sound_segment*> Loaded;
};

TEST_F(audio_fixture, SixteenPositionedSoundsAtOnceAndNoMore) {
  sound_segment* sound = Load("long.wav");
  ASSERT_NE(nullptr, sound);
  // Each sound lasts two seconds and nothing is mixed, so none can end and give its track back
  // before the seventeenth is tried.
  for (int i = 0; i < AUDIO_TRACKS; ++i) EXPECT_EQ(0, Audio.PlaySound3D(sound, 1, 1.0f * i, 2.0f, 3.84f)) << i;
  EXPECT_EQ(255, Audio.PlaySound3D(sound, 1, 0, 0, 3.84f));
  for (const track& t : Audio.Tracks) EXPECT_EQ(VOICE_PLAYING, Device->State(t.AudioPath));
  EXPECT_EQ(nullptr, Audio.FindFreeTrack());
  // Unpositioned effects and music still play beside them.
  EXPECT_EQ(0, Audio.PlaySound(sound, 1));
}

TEST_F(audio_fixture, AnEndedTrackIsReusedLowestFirst) {
  sound_segment* sound = Load("long.wav");
  sound_segment* blip = Load("short.wav");
  // The sounds fill the tracks in order, which puts the short ones on tracks 5 and 9.
  for (int i = 0; i < AUDIO_TRACKS; ++i) ASSERT_EQ(0, Audio.PlaySound3D(i == 5 || i == 9 ? blip : sound, 0, 0, 0, 0));
  // 4000 frames pass the 2205 of the short sound but are far from the 44100 of the long one, so
  // exactly two tracks come free.
  Render(4000);  // the two short ones have ended
  track* free_track = Audio.FindFreeTrack();
  ASSERT_EQ(&Audio.Tracks[5], free_track);
  // A track handed out as free has a zero SegmentState, and starting a sound on it makes the state
  // nonzero again. With track 5 taken, the search moves on to 9.
  EXPECT_EQ(0u, free_track->SegmentState);
  ASSERT_EQ(0, Audio.PlaySound3D(sound, 0, 0, 0, 0));
  EXPECT_NE(0u, Audio.Tracks[5].SegmentState);
  EXPECT_EQ(&Audio.Tracks[9], Audio.FindFreeTrack());
}

TEST_F(audio_fixture, RepeatCountOnePlaysTwice) {
  sound_segment* blip = Load("short.wav");
  // The count gives repeats after the first play, so 1 queues two plays and 0, further down,
  // queues one.
  ASSERT_EQ(0, Audio.PlaySound3D(blip, 1, 6.4f, 5.12f, 3.84f));
  const uint32_t voice = Audio.Tracks[0].AudioPath;
  EXPECT_EQ(2u, Device->QueuedPlays(voice));
  // One play is 2205 frames: after 3300 the first is done and the second is about halfway.
  Render(3300);  // 1.5 plays
  EXPECT_EQ(VOICE_PLAYING, Device->State(voice));
  EXPECT_EQ(1u, Device->FinishedPlays(voice));
  // This brings the total to 5505 frames, past the 4410 of both plays.
  Render(2205);
  EXPECT_EQ(VOICE_STOPPED, Device->State(voice));
  EXPECT_EQ(2u, Device->FinishedPlays(voice));

  ASSERT_EQ(0, Audio.PlaySound(blip, 0));
  EXPECT_EQ(1u, Device->QueuedPlays(Audio.EffectVoices[0]));
}

TEST_F(audio_fixture, MusicLoopsAndRestartsWhenPlayedAgain) {
  sound_segment* music = Load("music.ogg");
  ASSERT_NE(nullptr, music);
  EXPECT_EQ(2, music->Format.Channels);
  // The music has 11025 frames and 44100 are mixed below, so a voice that did not loop would have
  // stopped well before the check.
  ASSERT_EQ(0, Audio.PlayMusic(music, SEGMENT_REPEAT_INFINITE));
  const uint32_t voice = Audio.MusicTrack.AudioPath;
  Render(kRate * 2);  // four times its length
  EXPECT_EQ(VOICE_PLAYING, Device->State(voice));
  // Starting the music again must drop the endless loop and its history: one play is queued and
  // none is counted as finished.
  ASSERT_EQ(0, Audio.PlayMusic(music, 0));
  EXPECT_EQ(1u, Device->QueuedPlays(voice));
  EXPECT_EQ(0u, Device->FinishedPlays(voice));
  EXPECT_EQ(0, Audio.StopMusic());
  EXPECT_EQ(VOICE_STOPPED, Device->State(voice));
}

TEST_F(audio_fixture, TheFirstMusicStopsEverySound) {
  sound_segment* sound = Load("long.wav");
  sound_segment* music = Load("music.ogg");
  ASSERT_EQ(0, Audio.PlaySound3D(sound, 0, 0, 0, 0));
  // The first start of music stops the sound on track 0. The second one below must leave the
  // sounds alone, so the order of these calls matters.
  ASSERT_EQ(0, Audio.PlayMusic(music, SEGMENT_REPEAT_INFINITE));
  EXPECT_EQ(VOICE_STOPPED, Device->State(Audio.Tracks[0].AudioPath));
  // Track 0 was stopped and is the lowest free one, so this sound lands on it again.
  ASSERT_EQ(0, Audio.PlaySound3D(sound, 0, 0, 0, 0));
  ASSERT_EQ(0, Audio.PlayMusic(music, SEGMENT_REPEAT_INFINITE));       // now only the music restarts
  EXPECT_EQ(VOICE_PLAYING, Device->State(Audio.Tracks[0].AudioPath));  // the stopped track, reused
}

TEST_F(audio_fixture, UnloadingStopsWhatPlaysTheSegment) {
  sound_segment* sound = Load("long.wav");
  ASSERT_EQ(0, Audio.PlaySound3D(sound, 0, 0, 0, 0));
  // Unloading stops the voice but does not destroy the segment, which stays valid until TearDown
  // releases it. That is why it can be passed again below, where a second unload and a new play
  // must both give 255.
  ASSERT_EQ(0, Audio.UnloadSegment(sound));
  EXPECT_EQ(VOICE_STOPPED, Device->State(Audio.Tracks[0].AudioPath));
  EXPECT_EQ(255, Audio.UnloadSegment(sound));
  EXPECT_EQ(255, Audio.PlaySound3D(sound, 0, 0, 0, 0));
}

TEST_F(audio_fixture, MissingOrBrokenSoundsDoNotLoad) {
  sound_segment* segment = nullptr;
  EXPECT_EQ(255, Audio.LoadSegment("missing.wav", &segment));
  // A sound that cannot be read must leave the caller's pointer null, so there is nothing to
  // release.
  EXPECT_EQ(nullptr, segment);
  // A WAVE image under an .ogg name: the same kind of file loads as .wav, so here the content has
  // to fit the name.
  ASSERT_TRUE(files_test::WriteAll("fake.ogg", sound_test::Wave(1, 16, kRate, 100)));
  EXPECT_EQ(255, Audio.LoadSegment("fake.ogg", &segment));
  EXPECT_EQ(nullptr, segment);
}

TEST_F(audio_fixture, DeinitDisablesEverything) {
  sound_segment* sound = Load("short.wav");
  ASSERT_EQ(0, Audio.SetSoundVolume(-500));
  // Deinit must bear being called twice, and TearDown calls it once more.
  Audio.Deinit();
  Audio.Deinit();
  EXPECT_EQ(1, Audio.Disabled);
  EXPECT_EQ(255, Audio.PlaySound(sound, 1));
  // A disabled system refuses the new volume and keeps the old one, so SoundVolume stays at -500.
  EXPECT_EQ(255, Audio.SetSoundVolume(-1000));
  EXPECT_EQ(-500, Audio.SoundVolume);
  // TearDown still unloads and releases this segment, so it must not go on naming a buffer that no
  // longer exists.
  sound->Buffer = 0;  // its buffer went with the device
}

// Volumes and start-up steps, on a device that records.
TEST(audio_system, ConstructedDisabledWithVolumesAtZero) {
  audio_system audio;
  EXPECT_EQ(1, audio.Disabled);
  EXPECT_EQ(0, audio.SoundVolume);
  EXPECT_EQ(0, audio.MusicVolume);
  EXPECT_EQ(nullptr, audio.Performance);
  // Stays null through the calls below, so each of them has to be refused before the segment is
  // used.
  sound_segment* segment = nullptr;
  EXPECT_EQ(255, audio.LoadSegment("x.wav", &segment));
  EXPECT_EQ(255, audio.PlaySound3D(segment, 1, 0, 0, 0));
  EXPECT_EQ(255, audio.PlayMusic(segment, 1));
  EXPECT_EQ(255, audio.SetSoundVolume(-300));
  EXPECT_EQ(255, audio.SetMusicVolume(-300));
  EXPECT_EQ(0, audio.SoundVolume);
  EXPECT_EQ(0, audio.MusicVolume);
  // Stopping and setting the two paths succeed even while the system is disabled, unlike loading,
  // playing and changing a volume.
  EXPECT_EQ(0, audio.StopAll());
  EXPECT_EQ(0, audio.SetSearchDirectory("/games/zarvo"));
  EXPECT_EQ(0, audio.SetPackagePath("/games/zarvo/game.dat"));
  EXPECT_STREQ("/games/zarvo", audio.Loader.SearchDirectory);
  EXPECT_STREQ("/games/zarvo/game.dat", audio.Loader.PackagePath);
}

TEST(audio_system, StartPlacesTheListenerAndSetsTheDistances) {
  audio_system audio;
  // Init hands the device over to the audio system, so this pointer is only for looking and must
  // not be used once audio is gone.
  auto* device = new sound_test::recording_device();
  ASSERT_EQ(0, audio.Init(nullptr, device));
  EXPECT_EQ(0, audio.Disabled);
  // EXPECT_FLOAT_EQ accepts values up to 4 ULPs apart, so the check after it is needed to tell the
  // stored value from 6.4f itself.
  EXPECT_FLOAT_EQ(6.4f, device->ListenerX);
  EXPECT_NE(6.4f, device->ListenerX);  // 0x40CCCCCC, one step below
  EXPECT_FLOAT_EQ(5.12f, device->ListenerY);
  EXPECT_FLOAT_EQ(5.12f, device->ListenerZ);
  EXPECT_FLOAT_EQ(1.0f, device->MinDistance);
  EXPECT_FLOAT_EQ(10.0f, device->MaxDistance);
  EXPECT_FLOAT_EQ(0.25f, device->Rolloff);
  // 16 effect voices, 16 tracks and one for music make 33.
  EXPECT_EQ(AUDIO_EFFECT_VOICES + AUDIO_TRACKS + 1u, device->Voices);
}

TEST(audio_system, VolumesReachTracksEffectsAndMusicApart) {
  audio_system audio;
  auto* device = new sound_test::recording_device();
  ASSERT_EQ(0, audio.Init(nullptr, device));
  ASSERT_EQ(0, audio.SetSoundVolume(-1200));
  // Tracks, effects and music each have their own voices. The sound volume must reach the first
  // two kinds and leave the music voice at the device's starting value of 1.
  for (const track& t : audio.Tracks) EXPECT_EQ(-1200, device->Volume[t.AudioPath]);
  for (uint32_t v : audio.EffectVoices) EXPECT_EQ(-1200, device->Volume[v]);
  EXPECT_EQ(1, device->Volume[audio.MusicTrack.AudioPath]);  // untouched
  ASSERT_EQ(0, audio.SetMusicVolume(-300));
  EXPECT_EQ(-300, device->Volume[audio.MusicTrack.AudioPath]);
  EXPECT_EQ(-1200, audio.SoundVolume);
  EXPECT_EQ(-300, audio.MusicVolume);

  // Every later start is at the stored volume, whatever the voice had.
  sound_segment* segment = new sound_segment();
  // The recording device refuses to play buffer 0. Any other number will do, as it does not check
  // that the buffer was created.
  segment->Buffer = 1;
  // Fills each voice with a value neither volume has, so the checks below pass only if starting a
  // sound sets its volume again.
  device->Volume.assign(device->Volume.size(), 7);
  ASSERT_EQ(0, audio.PlaySound3D(segment, 1, 0, 0, 0));
  ASSERT_EQ(0, audio.PlaySound(segment, 1));
  ASSERT_EQ(0, audio.PlayMusic(segment, SEGMENT_REPEAT_INFINITE));
  EXPECT_EQ(-1200, device->Volume[audio.Tracks[0].AudioPath]);
  EXPECT_EQ(-1200, device->Volume[audio.EffectVoices[0]]);
  EXPECT_EQ(-300, device->Volume[audio.MusicTrack.AudioPath]);
  EXPECT_EQ(SEGMENT_REPEAT_INFINITE, segment->Repeats);  // the count of the last start
  segment->Release();
}

// Reads console.log from the current directory and undoes its two-byte characters: it skips the
// first two bytes and keeps the first byte of each following pair, so 45 00 72 00 becomes "Er".
// This holds for ASCII text only. A missing file gives an empty string.
std::string ReadLog() {
  std::ifstream in("console.log", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
  return text;
}

TEST(audio_system, EachFailedStartStepLogsItsLineAndStaysDisabled) {
  using step = sound_test::recording_device;
  struct row {
    // Here step is an alias of the device class, so step::step is its enum.
    step::step fail;
    int voice;
    const char* line;
  };
  // The voice column counts only for VOICE. Number 3 is an effect voice and reports the InitAudio
  // line, while 20 is the fourth track and reports the line about its audio path.
  const row rows[] = {
      {step::OPEN, -1, "Error: audio_system::Init() : CoCreateInstance()"},
      {step::START, -1, "Error: audio_system::Init() : Performance->InitAudio()"},
      {step::VOICE, 3, "Error: audio_system::Init() : Performance->InitAudio()"},
      {step::VOICE, 20, "Error: audio_system::Init() : Performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_3D)"},
      {step::LISTENER, -1,
       "Error: audio_system::Init() : Tracks[i].AudioPath->GetObjectInPath(IID_IDirectSound3DListener)"},
      {step::DISTANCES, -1,
       "Error: audio_system::Init() : Tracks[i].AudioPath->GetObjectInPath(IID_IDirectSound3DBuffer)"},
      {step::MUSIC_VOICE, -1,
       "Error: audio_system::Init() : Performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO)"},
  };
  files_test::scratch_dir scratch;
  char buffer[4096];
  ASSERT_NE(nullptr, getcwd(buffer, sizeof buffer));
  ASSERT_EQ(0, chdir(scratch.Path.c_str()));
  for (const row& r : rows) {
    // Each row gets a new game_system, made the global one before its console and audio start, so
    // that the failure is logged through it.
    auto system = std::make_unique<game_system>();
    g_game_system = system.get();
    // All rows share one directory, and the log is compared as a whole, so the console has to
    // begin a new console.log here each time.
    system->Console.Init(1);
    EXPECT_EQ(255, system->Audio.Init(nullptr, new sound_test::recording_device(r.fail, r.voice)));
    EXPECT_EQ(1, system->Audio.Disabled);
    EXPECT_EQ(std::string(r.line) + "\n", ReadLog());
    EXPECT_EQ(255, system->Audio.SetSoundVolume(-100));
    // Deinit must also work after a start that failed halfway, and leaves Performance null.
    system->Audio.Deinit();
    EXPECT_EQ(nullptr, system->Audio.Performance);
    // Cleared before system is destroyed at the end of the round, so the global never points to a
    // dead object.
    g_game_system = nullptr;
  }
  ASSERT_EQ(0, chdir(buffer));
}

TEST(audio_system, AFailedDownloadKeepsTheSegmentForTheCaller) {
  files_test::scratch_dir scratch;
  char buffer[4096];
  ASSERT_NE(nullptr, getcwd(buffer, sizeof buffer));
  ASSERT_EQ(0, chdir(scratch.Path.c_str()));
  ASSERT_TRUE(files_test::WriteAll("click.wav", sound_test::Wave(2, 16, kRate, 10)));
  audio_system audio;
  // Only CreateBuffer fails on this device, so the start itself succeeds and the load below gets
  // as far as the download.
  ASSERT_EQ(0, audio.Init(nullptr, new sound_test::recording_device(sound_test::recording_device::BUFFER)));
  sound_segment* segment = nullptr;
  // The file is read but gets no buffer. Unlike with a missing file, the caller receives a segment
  // along with the 255, with Buffer at 0, and has to release it.
  EXPECT_EQ(255, audio.LoadSegment("click.wav", &segment));
  ASSERT_NE(nullptr, segment);
  EXPECT_EQ(0u, segment->Buffer);
  segment->Release();
  ASSERT_EQ(0, chdir(buffer));
}

TEST(audio_system, TheDefaultOutputStartsOnTheNullBackend) {
  audio_system audio;
  // Without a device Init makes its own output. ALSOFT_DRIVERS was set during static
  // initialisation, unless the environment already had a value, so this needs no sound hardware.
  EXPECT_EQ(0, audio.Init(nullptr));
  EXPECT_EQ(0, audio.Disabled);
}

// The system's own output on OpenAL Soft's null backend mixes in real time:
// sounds far longer than the test are still playing when they are looked at.
TEST(audio_system, SoundsPlayOnTheNullBackendWithTheirSourceStates) {
  files_test::scratch_dir scratch;
  char buffer[4096];
  ASSERT_NE(nullptr, getcwd(buffer, sizeof buffer));
  ASSERT_EQ(0, chdir(scratch.Path.c_str()));
  // Twenty seconds, because this output runs on the real clock and the test cannot hold it still.
  ASSERT_TRUE(files_test::WriteAll("long.wav", sound_test::Wave(1, 16, kRate, kRate * 20)));
  ASSERT_TRUE(files_test::WriteAll("music.ogg", sound_test::Ogg(2, kRate, kRate)));
  {
    // The inner scope ends the audio system before the directory is changed back and the scratch
    // folder goes away.
    audio_system audio;
    ASSERT_EQ(0, audio.Init(nullptr));
    sound_segment* sound = nullptr;
    sound_segment* music = nullptr;
    ASSERT_EQ(0, audio.LoadSegment("long.wav", &sound));
    ASSERT_EQ(0, audio.LoadSegment("music.ogg", &music));
    sound_device* out = audio.Performance;
    // The music starts before the sounds because the first music stops every sound already
    // playing.
    ASSERT_EQ(0, audio.PlayMusic(music, SEGMENT_REPEAT_INFINITE));
    EXPECT_EQ(VOICE_PLAYING, out->State(audio.MusicTrack.AudioPath));
    ASSERT_EQ(0, audio.PlaySound3D(sound, 1, 6.4f, 5.12f, 3.84f));
    ASSERT_EQ(0, audio.PlaySound3D(sound, 1, 2.0f, 3.0f, 3.84f));
    ASSERT_EQ(0, audio.PlaySound(sound, 1));
    EXPECT_EQ(VOICE_PLAYING, out->State(audio.Tracks[0].AudioPath));
    EXPECT_EQ(VOICE_PLAYING, out->State(audio.Tracks[1].AudioPath));
    // Two positioned sounds take tracks 0 and 1. The PlaySound call uses an effect voice instead,
    // so track 2 is still free.
    EXPECT_EQ(VOICE_STOPPED, out->State(audio.Tracks[2].AudioPath));
    EXPECT_EQ(VOICE_PLAYING, out->State(audio.EffectVoices[0]));
    EXPECT_EQ(2u, out->QueuedPlays(audio.Tracks[0].AudioPath)) << "repeat 1 plays twice";
    EXPECT_EQ(&audio.Tracks[2], audio.FindFreeTrack());
    EXPECT_EQ(0, audio.StopAll());
    EXPECT_EQ(VOICE_STOPPED, out->State(audio.MusicTrack.AudioPath));
    EXPECT_EQ(VOICE_STOPPED, out->State(audio.Tracks[0].AudioPath));
    EXPECT_EQ(VOICE_STOPPED, out->State(audio.EffectVoices[0]));
    EXPECT_EQ(&audio.Tracks[0], audio.FindFreeTrack()) << "a stopped track is free again";
    // Both segments are unloaded while the audio system is alive, and released only afterwards.
    EXPECT_EQ(0, audio.UnloadSegment(sound));
    EXPECT_EQ(0, audio.UnloadSegment(music));
    sound->Release();
    music->Release();
  }
  ASSERT_EQ(0, chdir(buffer));
}

}  // namespace
