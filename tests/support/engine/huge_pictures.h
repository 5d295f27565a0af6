#pragma once

#include <cstdint>
#include <string>

/// Picture files of a few hundred bytes whose headers declare 50000 x 50000 pixels, as a file made to eat the memory
/// of whoever decodes it would: each would take gigabytes and seconds, were it decoded.
namespace kingdom::huge {

inline constexpr std::uint32_t kSide = 50000;

std::string png();
/// With the frame header of `frameMarker` (0xC0 baseline, 0xC2 progressive, 0xC9 arithmetic, ...).
std::string jpeg(std::uint8_t frameMarker);
std::string svg();
std::string gif();
std::string bmp();

}  // namespace kingdom::huge
