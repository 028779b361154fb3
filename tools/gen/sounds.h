#pragma once
// The game's sound effects (33 mono 16-bit WAV files) and its five music
// loops (Ogg Vorbis), synthesised. Each sound is made for its use: hits
// ring by what they hit, explosions rumble, capsule effects rise when they
// help and fall when they hurt.

#include <cstdint>
#include <string>
#include <vector>

struct sound_file {
  std::string Name;  // member name; music is under "Music/"
  std::vector<uint8_t> Bytes;
};

std::vector<sound_file> BuildSoundEffects();
std::vector<sound_file> BuildMusic();
