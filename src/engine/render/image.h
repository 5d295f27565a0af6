#pragma once

#include <cstddef>
#include <vector>

#include "engine/geometry.h"

namespace kingdom {

/// Pixels in memory, the top row first, with premultiplied alpha.
struct Image {
    /// Longer sides are refused.
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;
    std::vector<Color> pixels;

    Image() = default;
    Image(int width, int height, Color fill = kTransparent)
        : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

    bool isEmpty() const { return pixels.empty(); }
    Color& at(int column, int row) { return pixels[static_cast<std::size_t>(row) * width + column]; }
    const Color& at(int column, int row) const { return pixels[static_cast<std::size_t>(row) * width + column]; }

    /// The pixel under a point counted from the bottom left; transparent outside.
    Color colorAt(Vec2 point) const {
        if (!(point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(width) &&
              point.y < static_cast<float>(height)))
            return kTransparent;
        return at(static_cast<int>(point.x), height - 1 - static_cast<int>(point.y));
    }
};

}  // namespace kingdom
