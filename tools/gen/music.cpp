// The five music loops: a small sequencer writes notes into a stereo buffer
// of exactly the loop's length, wrapping every tail around to the start, so
// that each piece loops without a seam.

#include "tools/gen/media_files.h"
#include "tools/gen/sounds.h"
#include "tools/gen/synth.h"

namespace {

enum instrument { PAD, BASS, PLUCK, BELL, LEAD, KICK, SNARE, HAT };

// Notes are summed into L and R, and Interleaved reads the sum once the last one is in. Seed grows
// with every note, so inserting one changes the noise of the snares and hats after it.
class loop {
 public:
  // L and R are sized from Length, so it must stay declared before them. At 100 bpm, 32 beats last
  // 19.2 s.
  loop(float bpm, int beats)
      : Beat(60.0f / bpm), Length(size_t(beats * 60.0f / bpm * SOUND_RATE)), L(Length), R(Length) {}

  // A note at beat b lasting d beats; pan -1 left .. 1 right.
  void Note(float b, float d, float note, instrument ins, float gain, float pan = 0) {
    const float seconds = d * Beat;
    const samples s = Render(ins, NoteHz(note), seconds, Seed++);
    const size_t start = size_t(b * Beat * SOUND_RATE);
    // Equal-power panning: the squares of the two gains add up to gain squared, and at pan 0 each
    // side gets about 0.71 of gain. Outside -1..1 a square root would take a negative number and
    // give NaN.
    const float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
    for (size_t i = 0; i < s.size(); ++i) {
      // The 8 beats of GetReady last 3.75 s; the 1.2 s tail of its last chord falls past that end
      // and is added to the first 1.2 s.
      const size_t k = (start + i) % Length;
      L[k] += s[i] * gl;
      R[k] += s[i] * gr;
    }
  }
  // Spreads the notes from pan -0.4 in steps of 0.4: three reach 0.4 and four reach 0.8. A fifth
  // would land at 1.2, past the range Note can take.
  void Chord(float b, float d, const std::vector<float>& notes, instrument ins, float gain) {
    for (size_t i = 0; i < notes.size(); ++i) Note(b, d, notes[i], ins, gain, (float(i) - 1) * 0.4f);
  }
  samples Interleaved() const {
    samples out(Length * 2);
    float peak = 0;
    for (size_t i = 0; i < Length; ++i) peak = std::fmax(peak, std::fmax(std::fabs(L[i]), std::fabs(R[i])));
    // One factor for both channels keeps the stereo balance and brings the peak to 0.8, so note
    // gains count only relative to each other. Silence avoids the division by zero.
    const float k = peak > 0 ? 0.8f / peak : 1;
    for (size_t i = 0; i < Length; ++i) {
      out[2 * i] = L[i] * k;
      out[2 * i + 1] = R[i] * k;
    }
    return out;
  }

 private:
  static samples Render(instrument ins, float hz, float seconds, uint32_t seed) {
    const float tail = ins == PAD ? 1.2f : ins == BELL ? 1.5f : 0.3f;
    samples s(size_t((seconds + tail) * SOUND_RATE));
    noise_source n(seed);
    sv_filter f;
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = float(i) / SOUND_RATE;
      // Full level while the note is held, then a fall to about 0.036 by the end of the tail. Only
      // PAD, BASS and LEAD use it; the others fade by their own envelope.
      const float held = t < seconds ? 1.0f : std::exp(-(t - seconds) / (tail * 0.3f));
      float v = 0;
      switch (ins) {
        case PAD:
          f.Set(900 + 400 * std::sin(TWO_PI * 0.3f * t), 0.7f);
          f.Run(Saw(hz * t) + Saw(hz * 1.006f * t + 0.3f) + 0.5f * Saw(hz * 0.5f * t));
          v = f.Low * 0.35f * std::fmin(1.0f, t / 0.25f) * held;
          break;
        case BASS:
          f.Set(500, 0.9f);
          f.Run(Square(hz * t) * 0.6f + std::sin(TWO_PI * hz * t));
          v = f.Low * Envelope(t, 0.005f, 0.25f) * held;
          break;
        case PLUCK:
          f.Set(2500 * std::exp(-t * 6) + 300, 1.2f);
          f.Run(Saw(hz * t) + 0.5f * Square(hz * 2 * t));
          v = f.Low * Envelope(t, 0.002f, 0.12f) * 0.7f;
          break;
        case BELL:
          v = (std::sin(TWO_PI * hz * t) + 0.4f * std::sin(TWO_PI * hz * 2.76f * t) * std::exp(-t * 4)) *
              Envelope(t, 0.003f, 0.6f) * 0.6f;
          break;
        case LEAD:
          f.Set(3000, 0.8f);
          f.Run(Square(hz * t * (1 + 0.004f * std::sin(TWO_PI * 5.5f * t))) * 0.7f + Saw(hz * t) * 0.3f);
          v = f.Low * std::fmin(1.0f, t / 0.01f) * held * 0.5f;
          break;
        case KICK:
          // The phase is the integral of a falling pitch: 140 Hz at the start, about 54 Hz after
          // 0.1 s. The note's hz plays no part here, nor in SNARE and HAT.
          v = std::sin(TWO_PI * (50 * t + 90 * (1 - std::exp(-t * 30)) / 30)) * Envelope(t, 0.001f, 0.12f);
          break;
        case SNARE:
          f.Set(1800, 0.8f);
          f.Run(n.Next());
          v = (f.Band * 1.5f + 0.4f * std::sin(TWO_PI * 190 * t)) * Envelope(t, 0.001f, 0.07f);
          break;
        case HAT:
          f.Set(7000, 0.7f);
          f.Run(n.Next());
          v = f.High * Envelope(t, 0.0005f, 0.02f) * 0.5f;
          break;
      }
      s[i] = v;
    }
    return s;
  }

  float Beat;
  size_t Length;
  samples L, R;
  uint32_t Seed = 1;
};

// Hats fall on quarters of a beat when busy and on halves otherwise. More bars than the loop holds
// would wrap round and double the hits at its start.
void Drums(loop& m, int bars, bool busy) {
  for (int b = 0; b < bars * 4; ++b) {
    if (b % 2 == 0) m.Note(b, 0.5f, 36, KICK, 0.9f);
    if (b % 2 == 1) m.Note(b, 0.5f, 38, SNARE, 0.55f);
    for (int k = 0; k < (busy ? 4 : 2); ++k) m.Note(b + k * (busy ? 0.25f : 0.5f), 0.1f, 42, HAT, 0.25f, 0.3f);
  }
}

samples MenuTheme() {
  loop m(100, 32);
  const std::vector<std::vector<float>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  for (int bar = 0; bar < 8; ++bar) {
    const auto& c = chords[bar % 4];
    m.Chord(bar * 4, 4, c, PAD, 0.35f);
    // Each fourth half-beat steps up a fifth: the first bar, with root 57, plays 45, 45, 45, 52
    // twice.
    for (int k = 0; k < 8; ++k) m.Note(bar * 4 + k * 0.5f, 0.45f, c[0] - 12 + (k % 4 == 3 ? 7 : 0), BASS, 0.5f);
    // Indexes into the chord, so the values must stay 0 to 2 for these three-note chords.
    const float pattern[] = {0, 1, 2, 1, 2, 0, 1, 2};
    for (int k = 0; k < 8; ++k)
      m.Note(bar * 4 + k * 0.5f, 0.4f, c[size_t(pattern[k])] + 12, PLUCK, 0.3f, k % 2 ? 0.5f : -0.5f);
    if (bar % 2 == 1) m.Note(bar * 4 + 2, 2, c[2] + 24, BELL, 0.25f, 0.2f);
  }
  Drums(m, 8, false);
  return m.Interleaved();
}

samples GetReady() {
  loop m(128, 8);
  const float rise[] = {60, 63, 67, 70, 72, 75, 79, 82};
  for (int k = 0; k < 16; ++k) m.Note(k * 0.5f, 0.45f, rise[k % 8], PLUCK, 0.4f, (k % 2) ? 0.4f : -0.4f);
  m.Chord(0, 4, {48, 55, 63}, PAD, 0.35f);
  m.Chord(4, 4, {50, 58, 65}, PAD, 0.35f);
  for (int k = 0; k < 16; ++k) m.Note(k * 0.5f, 0.4f, k < 8 ? 36 : 38, BASS, 0.5f);
  Drums(m, 2, true);
  // Eight extra snares a quarter beat apart fill beats 6 to 8 and lead back into the start.
  for (int k = 0; k < 8; ++k) m.Note(6 + k * 0.25f, 0.2f, 38, SNARE, 0.3f);
  return m.Interleaved();
}

samples Ambient() {
  loop m(70, 16);
  const std::vector<std::vector<float>> chords = {
      {50, 57, 62, 65}, {46, 53, 58, 62}, {48, 55, 60, 64}, {45, 52, 57, 60}};
  for (int bar = 0; bar < 4; ++bar) {
    m.Chord(bar * 4, 4, chords[bar], PAD, 0.3f);
    m.Note(bar * 4 + 1, 1, chords[bar][3] + 12, BELL, 0.2f, -0.4f);
    m.Note(bar * 4 + 2.5f, 1, chords[bar][2] + 12, BELL, 0.15f, 0.4f);
  }
  return m.Interleaved();
}

samples GameOver() {
  loop m(80, 8);
  const float melody[] = {69, 67, 65, 64, 62, 60, 59, 57};
  for (int k = 0; k < 8; ++k) m.Note(k, 1, melody[k], BELL, 0.35f, k % 2 ? 0.3f : -0.3f);
  m.Chord(0, 2, {45, 52, 57, 60}, PAD, 0.3f);
  m.Chord(2, 2, {50, 53, 57, 62}, PAD, 0.3f);
  m.Chord(4, 4, {52, 56, 59, 64}, PAD, 0.3f);
  for (int k = 0; k < 4; ++k) m.Note(k * 2, 2, k < 2 ? 33 : 40, BASS, 0.5f);
  return m.Interleaved();
}

samples LevelCompleted() {
  loop m(120, 8);
  const float melody[] = {72, 72, 76, 79, 77, 76, 74, 79};
  // The lengths add up to 8 beats, the whole loop; each note is held for 0.9 of its own.
  const float lengths[] = {0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1, 3};
  float b = 0;
  for (int k = 0; k < 8 && b < 8; ++k) {
    m.Note(b, lengths[k] * 0.9f, melody[k], LEAD, 0.4f);
    b += lengths[k];
  }
  m.Chord(0, 2, {48, 52, 55, 60}, PAD, 0.3f);
  m.Chord(2, 2, {53, 57, 60, 65}, PAD, 0.3f);
  m.Chord(4, 2, {55, 59, 62, 67}, PAD, 0.3f);
  m.Chord(6, 2, {48, 52, 55, 60}, PAD, 0.3f);
  // The bass follows the chord roots an octave down, four half-beats each: 36, 41, 43 and 36 under
  // 48, 53, 55 and 48.
  for (int k = 0; k < 16; ++k) m.Note(k * 0.5f, 0.45f, (k < 4 ? 36 : k < 8 ? 41 : k < 12 ? 43 : 36), BASS, 0.45f);
  Drums(m, 2, true);
  return m.Interleaved();
}

}  // namespace

std::vector<sound_file> BuildMusic() {
  struct piece {
    const char* Name;
    const char* Title;
    samples (*Make)();
  };
  const piece pieces[] = {{"Music/back1.ogg", "Menu", MenuTheme},
                          {"Music/back2.ogg", "Get Ready", GetReady},
                          {"Music/back3.ogg", "Drift", Ambient},
                          {"Music/back4.ogg", "Game Over", GameOver},
                          {"Music/back5.ogg", "Level Completed", LevelCompleted}};
  std::vector<sound_file> out;
  uint32_t serial = 0x5a52564f;  // fixed serials keep the files identical run to run
  // Each serial is the base plus the position in the list, so inserting a piece changes the bytes
  // of the files after it. The 2 matches the stereo pairs of Interleaved.
  for (const piece& p : pieces) out.push_back({p.Name, EncodeOgg(p.Make(), 2, SOUND_RATE, 0.3f, serial++, p.Title)});
  return out;
}
