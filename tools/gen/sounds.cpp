/*
 * Sound effects are built by filling float buffers sample by sample from oscillators, filtered
 * noise and decay envelopes. Small generators each return a new buffer, BuildSoundEffects layers
 * some of them with MixInto, and Finish scales the result to its peak before EncodeWav. Levels
 * inside a generator therefore matter only relative to each other. Noise seeds are fixed numbers,
 * so a rebuild repeats the same noise.
 */
#include "tools/gen/sounds.h"

#include "tools/gen/media_files.h"
#include "tools/gen/synth.h"

namespace {

// The buffer starts as zeros, which Arpeggio and Shimmer need because they add into it. Part
// samples are cut off: 0.15 s gives 3307.
samples Make(float seconds) { return samples(size_t(seconds * SOUND_RATE)); }

// A struck object: decaying partials at ratios of f, with a noise click.
samples Strike(float f, const std::vector<float>& ratios, float decay, float seconds, uint32_t seed, float click) {
  samples s = Make(seconds);
  noise_source n(seed);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / SOUND_RATE;
    float v = 0;
    // Higher partials are quieter and die sooner: with a decay of 0.22, partial 3 has a quarter of
    // the level and decays in about 0.079 s. Adding k to the phase keeps the partials from all
    // starting at zero together.
    for (size_t k = 0; k < ratios.size(); ++k)
      v += std::sin(TWO_PI * f * ratios[k] * t + k) * Envelope(t, 0.001f, decay / (1 + 0.6f * k)) / (1 + k);
    // The click is down to under 1% after 20 ms, leaving only the ring.
    v += n.Next() * click * std::exp(-t / 0.004f);
    s[i] = v;
  }
  return s;
}

// Three layers make the blast: low-passed noise, a sinking sine and random crackle. They share one
// noise source that is drawn three times a sample, so adding or moving a draw changes the whole
// sound.
samples Explosion(uint32_t seed, float seconds, float boom_hz) {
  samples s = Make(seconds);
  noise_source n(seed);
  sv_filter f;
  float crackle = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / SOUND_RATE;
    // The filter closes from 3620 Hz towards 120 Hz, passing about 263 Hz after one second, so the
    // bang dulls into a rumble.
    f.Set(3500 * std::exp(-t * 3.2f) + 120, 0.8f);
    f.Run(n.Next());
    // About one draw in 500 passes, some 44 pops a second, and each pop halves in about 2 ms.
    if (n.Next() > 0.996f) crackle = 1;
    crackle *= 0.985f;
    // The squared time term lowers the pitch steadily: 55 Hz has sunk to 27.5 Hz after one second.
    const float boom = std::sin(TWO_PI * boom_hz * t * (1 - 0.25f * t)) * Envelope(t, 0.004f, 0.35f);
    s[i] = f.Low * Envelope(t, 0.005f, 0.45f) * 1.6f + boom * 0.9f + crackle * n.Next() * 0.3f * std::exp(-t * 2);
  }
  return s;
}

// A pitch sweep with a given wave from f0 to f1 (exponential), low-passed.
samples Sweep(float f0, float f1, float seconds, float (*wave)(float), float cutoff, float decay) {
  samples s = Make(seconds);
  sv_filter f;
  f.Set(cutoff, 0.9f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / SOUND_RATE, u = t / seconds;
    // Phase is summed in cycles, so the wave stays unbroken while the pitch moves. The ratio needs
    // both frequencies above zero; 1600 to 260 Hz passes about 645 Hz halfway.
    phase += f0 * std::pow(f1 / f0, u) / SOUND_RATE;
    f.Run(wave(phase));
    s[i] = f.Low * Envelope(t, 0.004f, decay);
  }
  return s;
}

// Takes its phase in cycles, as Square, Saw and Triangle do, so that Sweep can use any of them.
float SineWave(float p) { return std::sin(TWO_PI * p); }

// Notes one after another (MIDI numbers), each a soft bell or square.
samples Arpeggio(const std::vector<float>& notes, float step, float ring, bool bell) {
  // The last note gets step + ring seconds: four notes with step 0.06 and ring 0.3 last 0.54 s,
  // and the last starts at 0.18 s.
  samples s = Make(step * notes.size() + ring);
  for (size_t k = 0; k < notes.size(); ++k) {
    const float hz = NoteHz(notes[k]);
    const size_t start = size_t(k * step * SOUND_RATE);
    for (size_t i = start; i < s.size(); ++i) {
      const float t = float(i - start) / SOUND_RATE;
      const float e = Envelope(t, 0.003f, ring * 0.4f);
      // Stops once a note has faded out. The time test is needed because the envelope is also zero
      // at the start of the attack, which would end the note at once.
      if (t > 0.01f && e < 1e-4f) break;
      const float v = bell ? std::sin(TWO_PI * hz * t) + 0.35f * std::sin(TWO_PI * hz * 2.01f * t) * std::exp(-t * 8)
                           : 0.5f * Square(hz * t) + 0.5f * std::sin(TWO_PI * hz * t);
      s[i] += v * e;
    }
  }
  return s;
}

// White noise through a filter with one fixed setting; the band output makes centre the pitch of
// the hiss and q its narrowness.
samples Noise(float seconds, float centre, float q, float attack, float decay, uint32_t seed) {
  samples s = Make(seconds);
  noise_source n(seed);
  sv_filter f;
  f.Set(centre, q);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / SOUND_RATE;
    f.Run(n.Next());
    s[i] = f.Band * Envelope(t, attack, decay);
  }
  return s;
}

samples Crunch(uint32_t seed, float pitch) {
  // Breaking metal: a falling crunchy square through a bit crusher, debris
  // noise and a short ring.
  samples s = Make(0.5f);
  noise_source n(seed);
  sv_filter f;
  float phase = 0, held = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / SOUND_RATE;
    phase += pitch * std::exp(-t * 5) / SOUND_RATE;
    // Holding each value for three samples cuts the effective rate to 7350 Hz, which gives the
    // rough, crushed tone.
    if (i % 3 == 0) held = Square(phase) * 0.6f + n.Next() * 0.7f;
    f.Set(2500 * std::exp(-t * 4) + 300, 1.2f);
    f.Run(held);
    s[i] = f.Low * Envelope(t, 0.002f, 0.12f);
  }
  // The ring lasts 0.3 s, so it fits inside the buffer and does not lengthen it.
  MixInto(s, Strike(pitch * 3.1f, {1, 2.3f, 4.1f}, 0.08f, 0.3f, seed + 1, 0.4f), 0, 0.35f);
  return s;
}

samples Wobble(float hz, float rate, float depth, float seconds) {
  samples s = Make(seconds);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / SOUND_RATE;
    // The pitch swings around hz by depth: 110 Hz with depth 0.2 moves between 88 and 132 Hz.
    phase += hz * (1 + depth * std::sin(TWO_PI * rate * t)) / SOUND_RATE;
    s[i] = (std::sin(TWO_PI * phase) + 0.3f * Triangle(phase * 2)) * Envelope(t, 0.02f, seconds * 0.5f);
  }
  return s;
}

samples Boing(float f0, float f1, float seconds) {
  samples s = Make(seconds);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / SOUND_RATE;
    // The pitch starts at f0 and closes in on f1, with about 37% of the gap left after 1/12 s,
    // while a 9 Hz wobble moves it by up to 8 Hz.
    const float hz = f1 + (f0 - f1) * std::exp(-t * 12) + 8 * std::sin(TWO_PI * 9 * t);
    phase += hz / SOUND_RATE;
    s[i] = std::sin(TWO_PI * phase) * Envelope(t, 0.003f, seconds * 0.35f);
  }
  return s;
}

samples Shimmer(float base, float seconds, uint32_t seed) {
  samples s = Make(seconds);
  noise_source n(seed);
  const float ratios[] = {1, 1.5f, 2, 2.5f, 3, 4};
  for (int k = 0; k < 6; ++k) {
    // Maps the noise to 0..1, so each partial enters at a random moment in the first 40% of the
    // sound.
    const float start = (n.Next() * 0.5f + 0.5f) * seconds * 0.4f;
    for (size_t i = size_t(start * SOUND_RATE); i < s.size(); ++i) {
      const float t = float(i) / SOUND_RATE - start;
      s[i] += std::sin(TWO_PI * base * ratios[k] * t * (1 + 0.003f * std::sin(TWO_PI * 6 * t))) *
              Envelope(t, 0.01f, 0.18f) / (1 + k * 0.3f);
    }
  }
  return s;
}

// The samples come by value, so Finish rescales a copy and the caller's buffer stays as it was.
sound_file Wav(const char* name, samples s, float peak = 0.85f) {
  Finish(s, peak);
  return {name, EncodeWav(s, 1, SOUND_RATE)};
}

}  // namespace

std::vector<sound_file> BuildSoundEffects() {
  std::vector<sound_file> out;
  out.push_back(Wav("hit1.wav", Strike(1250, {1, 2.4f}, 0.035f, 0.15f, 1, 0.6f), 0.7f));
  out.push_back(Wav("hit2.wav", Strike(980, {1, 2.2f}, 0.04f, 0.15f, 2, 0.6f), 0.7f));
  out.push_back(Wav("mhit1.wav", Strike(520, {1, 2.76f, 5.40f, 8.93f}, 0.22f, 0.5f, 3, 0.5f), 0.75f));
  out.push_back(Wav("mhit2.wav", Strike(610, {1, 2.59f, 4.87f, 7.6f}, 0.2f, 0.5f, 4, 0.5f), 0.75f));
  out.push_back(Wav("mhit3.wav", Strike(740, {1, 2.9f, 5.1f, 9.3f}, 0.18f, 0.5f, 5, 0.5f), 0.75f));
  out.push_back(Wav("explosion1.wav", Explosion(6, 1.3f, 55), 0.95f));
  out.push_back(Wav("explosion2.wav", Explosion(7, 1.1f, 70), 0.95f));
  out.push_back(Wav("shot1.wav", Sweep(1600, 260, 0.18f, Square, 3000, 0.07f), 0.6f));
  {
    samples s = Noise(0.7f, 700, 1.2f, 0.05f, 0.3f, 8);
    MixInto(s, Sweep(90, 260, 0.7f, Saw, 600, 0.3f), 0, 0.5f);
    out.push_back(Wav("launch1.wav", s, 0.8f));
  }
  // Capsule effects 1-17.
  out.push_back(Wav("effect1.wav", Sweep(250, 1500, 0.4f, Saw, 2500, 0.3f), 0.6f));         // faster balls
  out.push_back(Wav("effect2.wav", Sweep(1300, 220, 0.45f, Triangle, 2500, 0.3f), 0.7f));   // slower balls
  out.push_back(Wav("effect3.wav", Arpeggio({60, 64, 67, 72}, 0.06f, 0.3f, false), 0.6f));  // bigger bat
  out.push_back(Wav("effect4.wav", Arpeggio({72, 67, 64, 60}, 0.06f, 0.3f, false), 0.6f));  // smaller bat
  out.push_back(Wav("effect5.wav", Wobble(110, 14, 0.2f, 0.45f), 0.7f));                    // cube
  {
    // Two sines leave 600 Hz together at equal level, one rising to 1300 and one falling to 280,
    // so one tone parts into two.
    samples s = Sweep(600, 1300, 0.35f, SineWave, 4000, 0.25f);
    MixInto(s, Sweep(600, 280, 0.35f, SineWave, 4000, 0.25f), 0, 1);
    out.push_back(Wav("effect6.wav", s, 0.7f));  // split
  }
  {
    samples s = Strike(160, {1, 1.5f, 2.9f}, 0.08f, 0.35f, 9, 1.0f);
    MixInto(s, Strike(900, {1, 2.7f}, 0.04f, 0.2f, 10, 0.3f), size_t(0.08f * SOUND_RATE), 0.6f);
    out.push_back(Wav("effect7.wav", s, 0.8f));  // cannon
  }
  out.push_back(Wav("effect8.wav", Shimmer(880, 0.6f, 11), 0.6f));  // ball powers
  {
    samples s = Arpeggio({72, 76, 79, 84}, 0.07f, 0.5f, true);
    // Three repeats of 0.11 s lengthen the 0.78 s arpeggio to about 1.11 s.
    Echo(s, 0.11f, 0.35f, 3);
    out.push_back(Wav("effect9.wav", s, 0.65f));  // extra ball
  }
  {
    samples s = Noise(0.5f, 1200, 0.9f, 0.08f, 0.2f, 12);
    // A step of zero starts all three notes at once, as a chord.
    MixInto(s, Arpeggio({55, 62, 67}, 0.0f, 0.4f, false), 0, 0.6f);
    out.push_back(Wav("effect10.wav", s, 0.7f));  // launcher, flamethrower
  }
  {
    samples s = Boing(300, 520, 0.2f);
    // The shimmer outlasts the 0.2 s boing, so MixInto grows the buffer to about 0.4 s.
    MixInto(s, Shimmer(1760, 0.35f, 13), size_t(0.05f * SOUND_RATE), 0.4f);
    out.push_back(Wav("effect11.wav", s, 0.6f));  // a new ball served
  }
  {
    samples s = Noise(0.08f, 2000, 0.7f, 0.001f, 0.02f, 14);
    MixInto(s, Arpeggio({88, 91, 96}, 0.04f, 0.25f, true), size_t(0.02f * SOUND_RATE), 0.5f);
    out.push_back(Wav("effect12.wav", s, 0.65f));  // storage box opens
  }
  out.push_back(Wav("effect13.wav", Arpeggio({79, 74, 71, 67}, 0.07f, 0.4f, true), 0.6f));
  out.push_back(Wav("effect14.wav", Sweep(2400, 600, 0.25f, Square, 5000, 0.15f), 0.5f));
  out.push_back(Wav("effect15.wav", Wobble(220, 7, 0.08f, 0.6f), 0.7f));  // magnet
  out.push_back(Wav("effect16.wav", Boing(220, 95, 0.45f), 0.8f));        // big ball
  out.push_back(Wav("effect17.wav", Boing(900, 1900, 0.3f), 0.6f));       // small ball
  // Brick destruction.
  const float pitches[] = {420, 360, 500, 300, 460};
  for (int k = 0; k < 5; ++k) {
    const std::string name = "distort" + std::to_string(k + 1) + ".wav";
    samples s = Crunch(20 + k, pitches[k]);
    Finish(s, 0.85f);
    out.push_back({name, EncodeWav(s, 1, SOUND_RATE)});
  }
  out.push_back(Wav("click.wav", Strike(2400, {1, 3.1f}, 0.006f, 0.03f, 30, 0.3f), 0.5f));
  {
    samples s = Noise(0.6f, 900, 0.6f, 0.03f, 0.35f, 31);
    noise_source n(32);
    // About one sample in 250 gets a spike, and a second draw sets its height and sign. Added
    // after the filter, the spikes stay sharp.
    for (size_t i = 0; i < s.size(); ++i)
      if (n.Next() > 0.992f) s[i] += 0.8f * n.Next();
    out.push_back(Wav("flamethrow1.wav", s, 0.75f));
  }
  return out;
}
