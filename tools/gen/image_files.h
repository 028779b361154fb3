#pragma once
// Assembles the TGA files of the image table: each file is as large as the
// rectangles cut from it; every entry is painted at its rectangle, whole-file
// drawings first. Also encodes pictures as TGA and cuts entries the way the
// game sees them (colour key applied).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/gen/canvas.h"

// Every file of the image table by member name, painted.
std::map<std::string, canvas> BuildImageFiles();

// 32-bit uncompressed TGA, top-left origin. With colour_key, fully
// transparent pixels are written as opaque black (the key) and opaque black
// that must stay visible as 0xFF010101; without it every pixel is written as
// it is.
std::vector<uint8_t> EncodeTga(const canvas& c, bool colour_key);

// The picture as the game loads it from that TGA: 8-bit quantised, key
// pixels transparent black.
canvas AsLoaded(const canvas& c, bool colour_key);

// Cuts the rectangle (left, top, right, bottom) out of c.
canvas Cut(const canvas& c, int left, int top, int right, int bottom);

// Whether a file is written with the colour key (every file but the bat and
// exit-screen pictures).
bool FileUsesColourKey(const std::string& file);
