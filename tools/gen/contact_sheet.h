#pragma once
// The contact sheet: every image-table entry as the game would hold it
// (icons rendered as the shell renders them), labelled with its index, for
// looking at the pictures side by side.

#include <map>
#include <string>

#include "tools/gen/canvas.h"

class text_renderer;

// The 234 entries cut from the painted files, in a labelled grid.
canvas BuildContactSheet(const std::map<std::string, canvas>& files, text_renderer* text);
