/*
 * Builds small picture files byte by byte, whose headers declare `kSide` pixels each way while
 * they hold hardly any picture data. The helpers at the top write numbers in either byte order and
 * frame PNG chunks and JPEG segments; the functions below join these into whole files. Strings
 * with zero bytes in them carry the suffix s, since a plain literal would end at the first zero.
 */
#include "support/engine/huge_pictures.h"

#include <string_view>

#include <fmt/core.h>

namespace kingdom::huge {
namespace {

std::string bigEndian(std::uint32_t value, int bytes) {
    std::string text;
    // Shifts from the highest byte down: 50000 is 0xC350, so two bytes give C3 50.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) text += static_cast<char>(value >> shift & 0xFF);
    return text;
}

std::string littleEndian(std::uint32_t value, int bytes) {
    std::string text = bigEndian(value, bytes);
    return {text.rbegin(), text.rend()};
}

/// The checksum that ends a PNG chunk, which the decoder insists on.
std::uint32_t crc32(std::string_view bytes) {
    constexpr std::uint32_t kPolynomial = 0xEDB88320;
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        // The shift binds tighter than the exclusive or, so the polynomial is applied to the
        // shifted value.
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? crc >> 1 ^ kPolynomial : crc >> 1;
    }
    return ~crc;
}

std::string pngChunk(const std::string& kind, const std::string& data) {
    // The length counts the data alone, while the checksum covers the kind as well.
    return bigEndian(data.size(), 4) + kind + data + bigEndian(crc32(kind + data), 4);
}

std::string jpegFrame(std::uint8_t marker, std::uint32_t side) {
    using namespace std::string_literals;
    // The length 0x0B is 11: 2 for itself, 1 for the sample depth, 4 for the sides and 4 for the
    // single component. The marker is not counted.
    return "\xFF"s + static_cast<char>(marker) + "\0\x0B\x08"s + bigEndian(side, 2) + bigEndian(side, 2) +
           "\x01\x01\x11\0"s;
}

/// The frame header follows an application segment and the quantisation table, and the tables and the scan follow it.
std::string jpegAround(const std::string& frame, const std::string& data) {
    using namespace std::string_literals;
    const std::string application = "\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s;
    const std::string quantisation = "\xFF\xDB\0\x43\0"s + std::string(64, '\x01');
    const auto huffman = [](char tableClass) {
        // The length 0x14 is 20: 2 for itself, 1 for the class, 16 counts and 1 symbol. The only
        // code is one bit long and stands for symbol 0, so zero bits in the data can be decoded.
        return "\xFF\xC4\0\x14"s + tableClass + "\x01"s + std::string(16, '\0');
    };
    const std::string scan = "\xFF\xDA\0\x08\x01\x01\0\0\x3F\0"s;
    return "\xFF\xD8"s + application + quantisation + frame + huffman('\0') + huffman('\x10') + scan + data +
           "\xFF\xD9"s;
}

}  // namespace

std::string png() {
    using namespace std::string_literals;
    const std::string rgba = "\x08\x06\0\0\0"s;                                     // 8 bits a channel, no interlacing
    // The block holds 8 bytes, where a single row would take 200001: a filter byte and 4 for each
    // of 50000 pixels.
    const std::string rows = "\x78\x01\x01\x08\0\xF7\xFF"s + std::string(8, '\0');  // a stored block of zeros
    return "\x89PNG\r\n\x1a\n"s + pngChunk("IHDR", bigEndian(kSide, 4) + bigEndian(kSide, 4) + rgba) +
           pngChunk("IDAT", rows) + pngChunk("IEND", "");
}

std::string jpeg(std::uint8_t frameMarker) {
    return jpegAround(jpegFrame(frameMarker, kSide), std::string(64, '\0'));
}

std::string jpegBehindAFillByte() {
    constexpr std::uint8_t kBaseline = 0xC0;
    const std::string start = jpegAround("\xFF" + jpegFrame(kBaseline, kSide), "");
    // The walk reads the marker 0xFFFF where the fill byte stands, and 0xC000 for its length.
    const std::size_t fill = start.find("\xFF\xFF\xC0");
    constexpr std::size_t kMisreadLength = 0xC000;
    // A segment's length includes its own two bytes but not the marker's, so the misled walk goes
    // on at `fill` + 2 + 49152, where the small frame header must stand exactly.
    const std::size_t decoy = fill + 2 + kMisreadLength;
    std::string file = start.substr(0, start.size() - 2);  // without its end marker
    file.resize(decoy, '\0');
    return file + jpegFrame(kBaseline, 1) + "\xFF\xD9";
}

std::string svg() {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}"><rect width="{0}" )"
                       R"(height="{0}" fill="red"/></svg>)",
                       kSide);
}

std::string gif() {
    using namespace std::string_literals;
    // Neither the screen nor the image has a colour table, and the image data is one block of two
    // bytes.
    return "GIF89a"s + littleEndian(kSide, 2) + littleEndian(kSide, 2) + "\0\0\0,\0\0\0\0"s + littleEndian(kSide, 2) +
           littleEndian(kSide, 2) + "\0\x02\x02\x44\x01\0;"s;
}

std::string bmp() {
    using namespace std::string_literals;
    constexpr std::uint32_t kHeaders = 54;
    // File size and pixel offset are both 54, the 14 and 40 bytes of the two headers, so no pixel
    // follows, though 32 bits a pixel would make 10 GB.
    return "BM"s + littleEndian(kHeaders, 4) + littleEndian(0, 4) + littleEndian(kHeaders, 4) + littleEndian(40, 4) +
           littleEndian(kSide, 4) + littleEndian(kSide, 4) + littleEndian(1, 2) + littleEndian(32, 2) +
           std::string(24, '\0');
}

}  // namespace kingdom::huge
