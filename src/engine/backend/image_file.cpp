#include "engine/backend/image_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include "base/file_io.h"
#include "base/log.h"

namespace kingdom {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using File = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

enum class Format { Png, Jpeg };

/// A size as a header declares it, before it is checked.
struct Declared {
    Format format;
    Uint32 width = 0;
    Uint32 height = 0;
};

/// The signature and the start of the header chunk; width and height follow.
constexpr std::string_view kPngStart{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};

File openFile(const std::string& path) {
    return {SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose};
}

std::optional<Declared> readPngSize(SDL_RWops* file) {
    std::array<char, kPngStart.size()> start{};
    if (SDL_RWread(file, start.data(), 1, start.size()) != start.size()) return std::nullopt;
    if (std::string_view(start.data(), start.size()) != kPngStart) return std::nullopt;
    const Uint32 width = SDL_ReadBE32(file);
    return Declared{Format::Png, width, SDL_ReadBE32(file)};
}

constexpr Uint8 kMarkerStart = 0xFF;

/// Every start-of-frame marker, of any coding, declares the size: 0xC0 to 0xCF but for the tables that share the
/// range. Reading only the common ones would let a file declare its true size in another and be taken by a later,
/// smaller one.
bool isFrameHeader(Uint8 marker) {
    constexpr Uint8 kFirstFrame = 0xC0;
    constexpr Uint8 kLastFrame = 0xCF;
    constexpr Uint8 kHuffmanTables = 0xC4;
    constexpr Uint8 kReserved = 0xC8;
    constexpr Uint8 kArithmeticTables = 0xCC;
    return marker >= kFirstFrame && marker <= kLastFrame && marker != kHuffmanTables && marker != kReserved &&
           marker != kArithmeticTables;
}

/// The code of the marker that stands next, after any fill bytes; 0 where no marker stands. The decoder skips fill
/// bytes too, and a walk that did not would take the wrong bytes for the next segment's length.
Uint8 nextMarker(SDL_RWops* file) {
    if (SDL_ReadU8(file) != kMarkerStart) return 0;
    Uint8 code = SDL_ReadU8(file);  // 0 at the end of the file
    while (code == kMarkerStart) code = SDL_ReadU8(file);
    return code;
}

/// Walks the segments up to the frame header, as the decoder does.
std::optional<Declared> readJpegSize(SDL_RWops* file) {
    constexpr Uint16 kStartOfImage = 0xFFD8;  // first, with no fill bytes before it
    constexpr Uint8 kFirstSegment = 0xC0;     // what lies below is no marker with a length
    constexpr int kLengthBytes = 2;

    if (SDL_ReadBE16(file) != kStartOfImage) return std::nullopt;
    while (true) {
        const Uint8 marker = nextMarker(file);
        if (marker < kFirstSegment) return std::nullopt;
        const Uint16 length = SDL_ReadBE16(file);
        if (length < kLengthBytes) return std::nullopt;
        if (isFrameHeader(marker)) break;
        if (SDL_RWseek(file, length - kLengthBytes, RW_SEEK_CUR) < 0) return std::nullopt;
    }
    SDL_ReadU8(file);  // bits a sample
    const Uint16 height = SDL_ReadBE16(file);
    return Declared{Format::Jpeg, SDL_ReadBE16(file), height};
}

/// Leaves the file at its start, for the decoder.
std::optional<Declared> readDeclared(SDL_RWops* file) {
    for (const auto readHeader : {readPngSize, readJpegSize}) {
        const std::optional<Declared> declared = readHeader(file);
        if (SDL_RWseek(file, 0, RW_SEEK_SET) < 0) return std::nullopt;
        if (declared) return declared;
    }
    return std::nullopt;
}

/// What keeps the open file from being read for its size; empty when nothing does.
std::string faultOfLength(SDL_RWops* file) {
    const Sint64 size = SDL_RWsize(file);
    return size < 0 ? "it cannot be read" : faultOfSize(static_cast<std::uintmax_t>(size), FileKind::Picture);
}

/// What keeps a picture of that header from being decoded; empty when nothing does.
std::string faultOf(const std::optional<Declared>& declared) {
    if (!declared) return "it is no PNG or JPEG picture";
    if (declared->width == 0 || declared->height == 0) return "its header declares no pixels";
    if (declared->width <= Image::kMaxSide && declared->height <= Image::kMaxSide) return "";
    return fmt::format("it declares {} x {} pixels, more than {} a side", declared->width, declared->height,
                       Image::kMaxSide);
}

Color straightened(Color color) {
    if (color.a == 0 || color.a == 255) return color;
    const auto channel = [&](int value) { return (value * 255 + color.a / 2) / color.a; };
    return {channel(color.r), channel(color.g), channel(color.b), color.a};
}

}  // namespace

ImageHeader readImageHeader(const std::string& path) {
    const File file = openFile(path);
    if (!file) return {std::nullopt, "it cannot be read"};
    if (std::string fault = faultOfLength(file.get()); !fault.empty()) return {std::nullopt, std::move(fault)};
    const std::optional<Declared> declared = readDeclared(file.get());
    std::string fault = faultOf(declared);
    if (!fault.empty()) return {std::nullopt, std::move(fault)};
    return {Size(declared->width, declared->height), ""};
}

std::optional<Image> readImage(const std::string& path) {
    const File file = openFile(path);
    if (!file || !faultOfLength(file.get()).empty()) return std::nullopt;
    const std::optional<Declared> declared = readDeclared(file.get());
    if (!faultOf(declared).empty()) return std::nullopt;
    const Surface loaded(declared->format == Format::Png ? IMG_LoadPNG_RW(file.get()) : IMG_LoadJPG_RW(file.get()),
                         SDL_FreeSurface);
    if (!loaded || Size(loaded->w, loaded->h) != Size(declared->width, declared->height)) return std::nullopt;
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return std::nullopt;

    Image image(rgba->w, rgba->h);
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(&image.at(0, row), static_cast<const char*>(rgba->pixels) + std::ptrdiff_t{row} * rgba->pitch,
                    image.width * sizeof(Color));
    }
    for (Color& pixel : image.pixels) {
        if (pixel.a != 255) pixel = pixel.premultiplied();
    }
    return image;
}

bool writePng(const std::string& path, const Image& image) {
    std::vector<Color> pixels(image.pixels.size());
    std::transform(image.pixels.begin(), image.pixels.end(), pixels.begin(), straightened);
    constexpr int kPixelBytes = sizeof(Color);
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width, image.height, kPixelBytes * 8,
                                                             image.width * kPixelBytes, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    if (surface && IMG_SavePNG(surface.get(), path.c_str()) == 0) return true;
    logError("Cannot write {}: {}", path, SDL_GetError());
    return false;
}

}  // namespace kingdom
