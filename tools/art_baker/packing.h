#pragma once

#include <string>
#include <vector>

#include "art_baker/drawing.h"

namespace kingdom::art {

/// Many drawings in one picture, and the file that tells the engine where each lies.
struct Packed {
    Bitmap picture;
    std::string description;
};

/// For a sprite sheet, a skeleton's atlas or a bitmap font.
Packed pack(const Job& job, const std::vector<Drawing>& drawings);

}  // namespace kingdom::art
