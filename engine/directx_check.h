#pragma once
// The start-up check of the graphics runtime's version. The version is the
// major version times 0x100 plus the minor one; this platform always offers
// what the game needs and reports 0x801, unless a test puts a probe of its
// own in place. A version of 0x800 or older asks the user whether to go on.
#include <cstdint>

// A version probe: the version found.
using dx_version_probe = uint32_t (*)();

// The version installed: 0x801, or what the probe in place answers.
uint32_t GetDXVersion();
// Puts `probe` in place of the platform's answer; null restores it.
void SetDXVersionProbe(dx_version_probe probe);

// The caption of the question box.
extern const char* const kDirectXBoxCaption;

// What the check does with a version: 0 to go on at once when it is above
// 0x800; otherwise shows `message` (text row 54; null shows nothing but the
// caption) in an OK/Cancel box: 0 for OK, 255 for Cancel or a closed box.
uint8_t ConfirmDirectXVersion(uint32_t version, const char16_t* message);
