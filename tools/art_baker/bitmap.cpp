/*
 * Loads pictures through SDL_image into plain RGBA pixels, combines them pixel by pixel and saves
 * them. Both loaders hand their surface to adopt, which converts it to the one layout that the
 * other methods work on. A failure to load, convert or write ends in an ArtError.
 */
#include "art_baker/bitmap.h"

#include <algorithm>
#include <memory>

#include <SDL_image.h>
#include <fmt/core.h>

#include "art_baker/expression.h"

namespace kingdom::art {
namespace {

constexpr int kOpaque = 255;
constexpr int kJpegQuality = 92;
constexpr int kPixelBytes = sizeof(Pixel);

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Bitmap adopt(SDL_Surface* loaded) {
    // Owns the surface from here on, so it is freed also when the conversion throws. Null means
    // that loading failed.
    const Surface surface(loaded, SDL_FreeSurface);
    if (!surface) throw ArtError(IMG_GetError());
    Bitmap bitmap(surface->w, surface->h);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, &bitmap.at(0, 0), surface->w * kPixelBytes) != 0) {
        throw ArtError(SDL_GetError());
    }
    return bitmap;
}

// Puts one pixel over another with integer arithmetic. Red 200 at alpha 128 over an opaque red 100
// leaves 127 of the lower alpha, and gives (200 * 128 + 100 * 127) / 255 = 150 at alpha 255.
Pixel blend(Pixel below, Pixel above) {
    const int behind = below.alpha * (kOpaque - above.alpha) / kOpaque;
    const int alpha = above.alpha + behind;
    // Must come before the channels are worked out: two fully transparent pixels would divide by
    // zero.
    if (above.alpha == 0) return below;
    const auto channel = [&](int under, int over) {
        return static_cast<std::uint8_t>((over * above.alpha + under * behind) / alpha);
    };
    return {channel(below.red, above.red), channel(below.green, above.green), channel(below.blue, above.blue),
            static_cast<std::uint8_t>(alpha)};
}

}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

void Bitmap::prepare() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

Bitmap Bitmap::fromSvg(const std::string& document) {
    SDL_RWops* stream = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SDL_Surface* surface = IMG_LoadSVG_RW(stream);
    // Closed before adopt, which may throw. The stream reads the document in place, without a
    // copy.
    SDL_RWclose(stream);
    return adopt(surface);
}

Bitmap Bitmap::fromFile(const std::string& path) {
    return adopt(IMG_Load(path.c_str()));
}

Area Bitmap::visibleArea() const {
    // The bounds start inside out, so the first visible pixel sets them; right stays -1 if there
    // is none. Pixels at (2, 1) and (5, 3) give an area at 2, 1 of 4 by 3.
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (at(x, y).alpha == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? Area{0, 0, 1, 1} : Area{left, top, right - left + 1, bottom - top + 1};
}

// Nothing is clipped: the area must lie inside the source, and its copy at x, y inside this
// picture.
void Bitmap::copy(const Bitmap& source, const Area& area, int x, int y) {
    for (int row = 0; row < area.height; ++row)
        std::copy_n(&source.at(area.x, area.y + row), area.width, &at(x, y + row));
}

void Bitmap::paintOver(const Bitmap& top) {
    std::transform(pixels_.begin(), pixels_.end(), top.pixels_.begin(), pixels_.begin(), blend);
}

void Bitmap::keepInside(const Bitmap& mask) {
    for (std::size_t index = 0; index < pixels_.size(); ++index) {
        // Only alpha changes, as colours are not multiplied by it: 200 under a mask of 128 becomes
        // 100.
        pixels_[index].alpha = static_cast<std::uint8_t>(pixels_[index].alpha * mask.pixels_[index].alpha / kOpaque);
    }
}

void Bitmap::save(const std::string& path) const {
    // The surface borrows the pixels, so freeing it leaves the bitmap intact.
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels_.data()), width_, height_, 8 * kPixelBytes,
                                           width_ * kPixelBytes, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    const bool saved = surface && (path.ends_with(".jpg") ? IMG_SaveJPG(surface.get(), path.c_str(), kJpegQuality)
                                                          : IMG_SavePNG(surface.get(), path.c_str())) == 0;
    if (!saved) throw ArtError(fmt::format("cannot write {}: {}", path, IMG_GetError()));
}

}  // namespace kingdom::art
