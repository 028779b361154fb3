#pragma once
// A tiny synthesiser for the sound effects and music: oscillators, noise,
// envelopes, one-pole and state-variable filters, and mixing helpers. Sounds
// are float sample arrays at RATE (mono) or interleaved stereo.

#include <cmath>
#include <cstdint>
#include <vector>

constexpr int SOUND_RATE = 22050;
constexpr float TWO_PI = 6.28318531f;

using samples = std::vector<float>;

// A deterministic white-noise source in [-1, 1].
class noise_source {
 public:
  explicit noise_source(uint32_t seed) : State(seed * 747796405u + 2891336453u) {}
  float Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return float(State & 0xffffff) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t State;
};

// State-variable filter (Chamberlin): low, band and high outputs.
class sv_filter {
 public:
  // cutoff in Hz, q >= 0.5 (higher rings more).
  void Set(float cutoff, float q) {
    F = 2 * std::sin(3.14159265f * std::fmin(cutoff, SOUND_RATE / 6.0f) / SOUND_RATE);
    Damp = 1 / q;
  }
  void Run(float in) {
    Low += F * Band;
    High = in - Low - Damp * Band;
    Band += F * High;
  }
  float Low = 0, Band = 0, High = 0;

 private:
  float F = 0.1f, Damp = 1;
};

inline float Square(float phase) { return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f; }
inline float Saw(float phase) { return 2 * std::fmod(phase, 1.0f) - 1; }
inline float Triangle(float phase) { return 4 * std::fabs(std::fmod(phase, 1.0f) - 0.5f) - 1; }

// Exponential decay envelope with a short linear attack (seconds).
inline float Envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Frequency of a MIDI note number.
inline float NoteHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Scales to the given peak and fades the first and last milliseconds so that
// no sound starts or stops with a click.
void Finish(samples& s, float peak, float fade_ms = 3);
// Adds src into dst at offset (in samples) times gain, growing dst.
void MixInto(samples& dst, const samples& src, size_t offset, float gain);
// A simple feedback echo (delay in seconds).
void Echo(samples& s, float delay, float feedback, int repeats);
