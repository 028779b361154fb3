// The OpenAL sound device on a loopback device, where time moves only as the
// test mixes frames, and on OpenAL Soft's null backend.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/sound_device.h"

namespace {

// The suite's environment should already say so; be sure before OpenAL starts.
const int kNullBackend = setenv("ALSOFT_DRIVERS", "null", 0);

constexpr uint32_t kRate = 22050;

// Gives each test an opened and started device. A test makes a buffer with Tone and a voice with
// CreateVoice, joins them with Play, and then moves time on with RenderLoopbackFrames, so the
// frame counts decide exactly which play a voice has reached.
struct loopback_fixture : ::testing::Test {
  void SetUp() override {
    Device.reset(CreateLoopbackSoundDevice(kRate));
    ASSERT_TRUE(Device);
    ASSERT_EQ(0, Device->Open());
    ASSERT_EQ(0, Device->Start());
  }
  // A mono 16-bit tone of `frames` frames.
  uint32_t Tone(uint32_t frames, uint16_t channels = 1) {
    std::vector<int16_t> pcm(frames * channels);
    // A sawtooth that repeats every 50 samples, from -10000 up to 49 * 400 - 10000 = 9600, which
    // stays inside 16 bits.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    sound_format format;
    format.Channels = channels;
    format.Rate = kRate;
    // The size is passed in bytes, two for each sample.
    return Device->CreateBuffer(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), format);
  }
  std::unique_ptr<sound_device> Device;
};

TEST_F(loopback_fixture, RepeatCountOnePlaysTheBufferTwice) {
  const uint32_t buffer = Tone(2205);  // 0.1 s
  const uint32_t voice = Device->CreateVoice(1);
  ASSERT_NE(0u, buffer);
  ASSERT_NE(0u, voice);
  ASSERT_EQ(0, Device->Play(voice, buffer, 1));
  EXPECT_EQ(2u, Device->QueuedPlays(voice));
  EXPECT_EQ(VOICE_PLAYING, Device->State(voice));
  // The first play takes 2205 of the 3300 frames, so the second is 1095 frames in. The next 2205
  // bring the total to 5505, past the end of both plays at 4410.
  ASSERT_TRUE(RenderLoopbackFrames(Device.get(), 3300));  // 0.15 s: into the second play
  EXPECT_EQ(VOICE_PLAYING, Device->State(voice));
  EXPECT_EQ(1u, Device->FinishedPlays(voice));
  ASSERT_TRUE(RenderLoopbackFrames(Device.get(), 2205));
  EXPECT_EQ(VOICE_STOPPED, Device->State(voice));
  EXPECT_EQ(2u, Device->FinishedPlays(voice));
}

TEST_F(loopback_fixture, RepeatCountZeroPlaysOnceAndInfiniteLoops) {
  const uint32_t buffer = Tone(1000);
  const uint32_t once = Device->CreateVoice(1);
  const uint32_t loop = Device->CreateVoice(1);
  ASSERT_EQ(0, Device->Play(once, buffer, 0));
  ASSERT_EQ(0, Device->Play(loop, buffer, SOUND_REPEAT_INFINITE));
  EXPECT_EQ(1u, Device->QueuedPlays(once));
  // Enough for 50 rounds of the 1000-frame buffer. The looping voice still reports no finished
  // play, because its rounds are not counted.
  ASSERT_TRUE(RenderLoopbackFrames(Device.get(), 50000));
  EXPECT_EQ(VOICE_STOPPED, Device->State(once));
  EXPECT_EQ(VOICE_PLAYING, Device->State(loop));
  EXPECT_EQ(0u, Device->FinishedPlays(loop));
  Device->Stop(loop);
  EXPECT_EQ(VOICE_STOPPED, Device->State(loop));
}

TEST_F(loopback_fixture, HugeRepeatCountsAreCut) {
  const uint32_t buffer = Tone(100);
  const uint32_t voice = Device->CreateVoice(0);
  ASSERT_EQ(0, Device->Play(voice, buffer, 1000000));
  // Play accepts the huge count and shortens the queue instead of failing.
  EXPECT_EQ(SOUND_MAX_PLAYS, Device->QueuedPlays(voice));
}

TEST_F(loopback_fixture, PlayingAgainRestartsTheVoice) {
  const uint32_t buffer = Tone(2205);
  const uint32_t voice = Device->CreateVoice(1);
  ASSERT_EQ(0, Device->Play(voice, buffer, 1));
  // 3000 frames finish the first play of 2205, so the count stands at one before the voice is
  // started again and must drop back to zero.
  ASSERT_TRUE(RenderLoopbackFrames(Device.get(), 3000));
  ASSERT_EQ(0, Device->Play(voice, buffer, 1));
  EXPECT_EQ(2u, Device->QueuedPlays(voice));
  EXPECT_EQ(0u, Device->FinishedPlays(voice));
}

TEST_F(loopback_fixture, DeletingAPlayingBufferStopsItsVoices) {
  const uint32_t buffer = Tone(22050);
  const uint32_t a = Device->CreateVoice(1);
  const uint32_t b = Device->CreateVoice(0);
  ASSERT_EQ(0, Device->Play(a, buffer, SOUND_REPEAT_INFINITE));
  ASSERT_EQ(0, Device->Play(b, buffer, 3));
  // OpenAL refuses to delete a buffer that is still attached to a source, so the voices have to
  // let go of it first. One voice loops and the other has queued repeats, which covers both ways
  // of holding it.
  Device->DeleteBuffer(buffer);
  EXPECT_EQ(VOICE_STOPPED, Device->State(a));
  EXPECT_EQ(VOICE_STOPPED, Device->State(b));
  EXPECT_EQ(0u, Device->QueuedPlays(b));
  EXPECT_FALSE(alIsBuffer(buffer));
  EXPECT_EQ(255, Device->Play(a, buffer, 0));  // gone
}

TEST_F(loopback_fixture, StopAllStopsEveryVoice) {
  const uint32_t buffer = Tone(22050);
  const uint32_t a = Device->CreateVoice(1);
  const uint32_t b = Device->CreateVoice(0);
  ASSERT_EQ(0, Device->Play(a, buffer, 0));
  ASSERT_EQ(0, Device->Play(b, buffer, 0));
  Device->StopAll();
  EXPECT_EQ(VOICE_STOPPED, Device->State(a));
  EXPECT_EQ(VOICE_STOPPED, Device->State(b));
}

TEST_F(loopback_fixture, VolumeIsHundredthsOfADecibel) {
  const uint32_t voice = Device->CreateVoice(0);
  struct row {
    int32_t volume;
    float gain;
  };
  // The gain is 10 to the power volume / 2000, so -600 gives 10^-0.3 = 0.501187. Volumes above
  // zero are held at full gain, and -20000 gives 10^-4.8, the gain of -9600, which shows the lower
  // limit.
  const row rows[] = {{0, 1.0f}, {-2000, 0.1f}, {-600, 0.501187f}, {500, 1.0f}, {-20000, 1.584893e-5f}};
  for (const row& r : rows) {
    ASSERT_EQ(0, Device->SetVoiceVolume(voice, r.volume));
    // Starts at a value no row expects, so a query that writes nothing cannot pass.
    ALfloat gain = -1;
    alGetSourcef(voice, AL_GAIN, &gain);
    // The tolerance scales with the expected gain. A fixed 1e-4 would accept zero for the last
    // row.
    EXPECT_NEAR(r.gain, gain, r.gain * 1e-4f) << r.volume;
  }
}

TEST_F(loopback_fixture, PositionsAreMirroredInZAndFadeExponentially) {
  const uint32_t voice = Device->CreateVoice(0);
  ASSERT_EQ(0, Device->SetListener(6.4f, 5.12f, 5.12f));
  ASSERT_EQ(0, Device->SetVoiceDistances(voice, 1.0f, 10.0f, 0.25f));
  ASSERT_EQ(0, Device->SetVoicePosition(voice, 1.0f, 2.0f, 3.0f));
  ALfloat x, y, z;
  alGetListener3f(AL_POSITION, &x, &y, &z);
  // Listener and voices must be mirrored alike, or the distances between them would change.
  EXPECT_FLOAT_EQ(-5.12f, z);
  alGetSource3f(voice, AL_POSITION, &x, &y, &z);
  EXPECT_FLOAT_EQ(1.0f, x);
  EXPECT_FLOAT_EQ(2.0f, y);
  EXPECT_FLOAT_EQ(-3.0f, z);
  ALfloat reference, maximum, rolloff;
  alGetSourcef(voice, AL_REFERENCE_DISTANCE, &reference);
  alGetSourcef(voice, AL_MAX_DISTANCE, &maximum);
  alGetSourcef(voice, AL_ROLLOFF_FACTOR, &rolloff);
  EXPECT_FLOAT_EQ(1.0f, reference);
  EXPECT_FLOAT_EQ(10.0f, maximum);
  EXPECT_FLOAT_EQ(0.25f, rolloff);
  // Under this model the gain is (distance / reference) to the power -rolloff, with the distance
  // clamped. At 10 or farther this voice gets 10^-0.25, about 0.56.
  EXPECT_EQ(AL_EXPONENT_DISTANCE_CLAMPED, alGetInteger(AL_DISTANCE_MODEL));
  EXPECT_EQ(255, Device->SetVoicePosition(voice, NAN, 0, 0));
}

TEST_F(loopback_fixture, BadBuffersAndUnknownVoicesAreRefused) {
  const int16_t pcm[4] = {};
  sound_format format;
  format.Channels = 3;
  EXPECT_EQ(0u, Device->CreateBuffer(pcm, sizeof pcm, format));
  format.Channels = 2;
  // A stereo 16-bit frame is 4 bytes, so 6 bytes make one and a half.
  EXPECT_EQ(0u, Device->CreateBuffer(pcm, 6, format));  // not whole frames
  format.Rate = 0;
  EXPECT_EQ(0u, Device->CreateBuffer(pcm, sizeof pcm, format));
  EXPECT_EQ(0u, Device->CreateBuffer(pcm, 0, sound_format()));
  EXPECT_EQ(255, Device->Play(12345, 1, 0));
  // An id that was never handed out reads as stopped, so callers get no separate error from State.
  EXPECT_EQ(VOICE_STOPPED, Device->State(12345));
}

TEST_F(loopback_fixture, CloseTwiceIsSafe) {
  // A buffer and a voice are left behind so that the first Close has something to release.
  Tone(100);
  Device->CreateVoice(0);
  Device->Close();
  Device->Close();
  EXPECT_EQ(0u, Device->CreateVoice(0));
}

TEST(sound_device, TheDefaultDeviceRunsOnTheNullBackend) {
  std::unique_ptr<sound_device> device(CreateSoundDevice());
  ASSERT_EQ(0, device->Open());
  ASSERT_EQ(0, device->Start());
  EXPECT_NE(0u, device->CreateVoice(0));
  // Only a loopback device can be advanced by hand, so the call reports failure here.
  EXPECT_FALSE(RenderLoopbackFrames(device.get(), 10));
}

TEST(sound_device, StartBeforeOpenFails) {
  std::unique_ptr<sound_device> device(CreateLoopbackSoundDevice(44100));
  EXPECT_EQ(255, device->Start());
  // No voice can be made before Open, and zero is the id that means none.
  EXPECT_EQ(0u, device->CreateVoice(0));
}

}  // namespace
