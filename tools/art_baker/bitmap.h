#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kingdom::art {

struct Pixel {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

/// A picture in memory, top row first, its alpha not multiplied in.
class Bitmap {
public:
    Bitmap(int width, int height);

    /// Readies the picture codecs, which must happen before threads use them.
    static void prepare();
    static Bitmap fromSvg(const std::string& document);
    static Bitmap fromFile(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    /// The smallest area that holds everything visible; one pixel for an empty picture.
    Area visibleArea() const;
    void copy(const Bitmap& source, const Area& area, int x, int y);

    /// These two take a picture of the same size.
    void paintOver(const Bitmap& top);
    void keepInside(const Bitmap& mask);

    /// As a JPEG when the path ends in ".jpg", else as a PNG.
    void save(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

}  // namespace kingdom::art
