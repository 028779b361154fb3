#pragma once
// The program's one random generator: a 15-bit linear congruential sequence
// (0 to 32767) that every scaled draw of the game assumes. It starts from seed
// 1, so ordinary play draws the same numbers on every run; only the star
// background reseeds it. Tests script the next values through RandScript.
// Integer choices go through RandIndex, which never yields n: in IEEE float
// arithmetic trunc(32767 * n / 32767) is n itself.
#include <cstdint>
#include <initializer_list>

constexpr int32_t kRandMax = 32767;

// The next value, 0 to 32767 (a scripted one first, if any is queued).
int32_t Rand();
// Restarts the sequence from `seed` (the queued script is kept).
void SRand(uint32_t seed);
// The sequence's state word, which every unscripted draw advances: two runs
// that drew the same number of values from the same seed hold the same word.
uint32_t RandState();

// trunc(r * n / 32767) in single precision, clamped to 0 .. n - 1; 0 for n < 1.
int32_t RandIndex(int32_t n);
// r * (hi - lo) / 32767 + lo in single precision; lies in [lo, hi].
float RandomRange(float lo, float hi);

// Test seam: queues values that Rand returns before the sequence resumes
// (each reduced to 0 .. 32767; at most 256 are kept). Replaces any queue.
void RandScript(std::initializer_list<int32_t> values);
// Drops any queued script values.
void RandClearScript();
