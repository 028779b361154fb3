#pragma once
// Encoders for the generator's other outputs: PNG (the contact sheet), WAV
// (16-bit PCM sound effects) and Ogg Vorbis (music, fixed stream serial so
// that the bytes repeat), and writing a file whole.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/canvas.h"

std::vector<uint8_t> EncodePng(const canvas& c);
// Samples in [-1, 1], one channel or interleaved stereo, to RIFF/WAVE PCM16.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate);
// Interleaved samples to Ogg Vorbis (quality 0..1); empty on failure.
std::vector<uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate, float quality,
                               uint32_t serial, const char* title);
// Writes through a temporary file and a rename; false on any failure.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& data);
