#pragma once
// The one map from the system's physical key codes to DirectInput scan codes,
// the codes the game stores and compares (Escape 1, A 0x1E, extended keys such
// as the arrows 0x80 + their base code). Keys without a code give 0.
#include <cstdint>

// `system_code` is an SDL_Scancode value.
uint8_t ScanCodeFromSystem(int32_t system_code);
