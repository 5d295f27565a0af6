#pragma once

#include <optional>
#include <string>

#include "engine/render/image.h"

/// Picture files on disk, by their full paths. The client reads PNG and JPEG, and only after their headers have shown
/// a size it can take: a file of a few hundred bytes may declare billions of pixels.
namespace kingdom {

/// What a picture file's header declares, read without decoding the picture.
struct ImageHeader {
    std::optional<Size> size;  ///< of a PNG or JPEG whose sides are at most `Image::kMaxSide`
    std::string fault;         ///< why there is no size, such as "it declares 50000 x 50000 pixels, ..."
};

ImageHeader readImageHeader(const std::string& path);
/// Decodes a file whose header passes, and only as the kind of picture that its header says it is.
std::optional<Image> readImage(const std::string& path);
/// A failure is logged.
[[nodiscard]] bool writePng(const std::string& path, const Image& image);

}  // namespace kingdom
