/*
 * Draws come from the scripted queue while it lasts, then from a 32-bit state word whose bits 16
 * to 30 form the result; both scaled helpers take exactly one draw per call.
 */
#include "engine/random.h"

namespace {

uint32_t g_rand_state = 1;

constexpr int kScriptCapacity = 256;
int32_t g_script[kScriptCapacity];
int g_script_count = 0;
int g_script_next = 0;

}  // namespace

int32_t Rand() {
  if (g_script_next < g_script_count) return g_script[g_script_next++];
  g_rand_state = g_rand_state * 214013u + 2531011u;
  return static_cast<int32_t>((g_rand_state >> 16) & 0x7FFFu);
}

void SRand(uint32_t seed) { g_rand_state = seed; }

uint32_t RandState() { return g_rand_state; }

int32_t RandIndex(int32_t n) {
  const float r = static_cast<float>(Rand());
  // The draw is already taken here, so a call with n below 1 still uses up a value.
  if (n < 1) return 0;
  const float scaled = r * static_cast<float>(n) / 32767.0f;
  const int32_t index = static_cast<int32_t>(scaled);
  if (index >= n) return n - 1;
  return index < 0 ? 0 : index;
}

float RandomRange(float lo, float hi) { return static_cast<float>(Rand()) * (hi - lo) / 32767.0f + lo; }

void RandScript(std::initializer_list<int32_t> values) {
  g_script_count = 0;
  g_script_next = 0;
  for (const int32_t v : values) {
    if (g_script_count == kScriptCapacity) break;
    g_script[g_script_count++] = v & 0x7FFF;
  }
}

void RandClearScript() {
  g_script_count = 0;
  g_script_next = 0;
}
