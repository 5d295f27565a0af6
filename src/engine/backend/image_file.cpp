#include "engine/backend/image_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "base/log.h"

namespace kingdom {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The signature and the start of the header chunk; width and height follow.
constexpr std::string_view kPngStart{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};

bool isAllowed(Size size) {
    return !size.isEmpty() && size.width <= Image::kMaxSide && size.height <= Image::kMaxSide;
}

std::optional<Size> readPngSize(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::array<char, kPngStart.size()> start{};
    SDL_RWread(file, start.data(), 1, start.size());
    const Uint32 width = SDL_ReadBE32(file);
    const Uint32 height = SDL_ReadBE32(file);
    SDL_RWclose(file);
    if (std::string_view(start.data(), start.size()) != kPngStart) return std::nullopt;
    return Size{width, height};
}

/// Walks the segments up to the frame header.
std::optional<Size> readJpegSize(const std::string& path) {
    constexpr Uint16 kStartOfImage = 0xFFD8;
    constexpr Uint16 kBaselineFrame = 0xFFC0;
    constexpr Uint16 kProgressiveFrame = 0xFFC2;
    constexpr int kLengthBytes = 2;

    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> file(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
    if (!file || SDL_ReadBE16(file.get()) != kStartOfImage) return std::nullopt;
    while (true) {
        const Uint16 marker = SDL_ReadBE16(file.get());  // 0 at the end of the file
        const Uint16 length = SDL_ReadBE16(file.get());
        if (marker < kBaselineFrame || length < kLengthBytes) return std::nullopt;
        if (marker <= kProgressiveFrame) break;
        if (SDL_RWseek(file.get(), length - kLengthBytes, RW_SEEK_CUR) < 0) return std::nullopt;
    }
    SDL_ReadU8(file.get());  // bits a sample
    const Uint16 height = SDL_ReadBE16(file.get());
    return Size{SDL_ReadBE16(file.get()), height};
}

Color straightened(Color color) {
    if (color.a == 0 || color.a == 255) return color;
    const auto channel = [&](int value) { return (value * 255 + color.a / 2) / color.a; };
    return {channel(color.r), channel(color.g), channel(color.b), color.a};
}

}  // namespace

std::optional<Size> readImageSize(const std::string& path) {
    for (const auto readHeader : {readPngSize, readJpegSize}) {
        if (const std::optional<Size> size = readHeader(path)) return isAllowed(*size) ? size : std::nullopt;
    }
    const std::optional<Image> image = readImage(path);
    if (!image) return std::nullopt;
    return Size{image->width, image->height};
}

std::optional<Image> readImage(const std::string& path) {
    const Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded || !isAllowed({loaded->w, loaded->h})) return std::nullopt;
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
