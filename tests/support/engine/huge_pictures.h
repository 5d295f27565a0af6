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
/// A baseline JPEG whose frame header follows a fill byte, which a walk that takes 0xFFFF for a marker of its own
/// reads as a segment of 48 KB, on to a frame header of 1 x 1 pixels that the decoder never heeds.
std::string jpegBehindAFillByte();
std::string svg();
std::string gif();
std::string bmp();

}  // namespace kingdom::huge
