#pragma once

#include <optional>
#include <string>

#include "engine/render/image.h"

/// Picture files on disk, by their full paths.
namespace kingdom {

/// The size in pixels, for a PNG or JPEG from its header alone. Nothing when the file is no picture.
std::optional<Size> readImageSize(const std::string& path);
std::optional<Image> readImage(const std::string& path);
/// A failure is logged.
[[nodiscard]] bool writePng(const std::string& path, const Image& image);

}  // namespace kingdom
