/*
 * Sample buffers are changed in place here: MixInto and Echo can lengthen one, and Finish sets its
 * level and fades its ends.
 */
#include "tools/gen/synth.h"

#include <algorithm>

void Finish(samples& s, float peak, float fade_ms) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
  // Capped at half the length, so the two fades never overlap in a very short sound.
  const size_t fade = std::min(s.size() / 2, size_t(fade_ms * SOUND_RATE / 1000));
  for (size_t i = 0; i < fade; ++i) {
    const float k = float(i) / fade;
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

void MixInto(samples& dst, const samples& src, size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size());
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void Echo(samples& s, float delay, float feedback, int repeats) {
  const size_t d = size_t(delay * SOUND_RATE);
  const size_t n = s.size();
  s.resize(n + d * repeats);
  // Reads samples that already hold echoes, so repeats fade by themselves: 0.35, then 0.1225.
  for (size_t i = d; i < s.size(); ++i) s[i] += s[i - d] * feedback;
}
