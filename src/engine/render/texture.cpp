/*
 * Pictures are read from files or memory and cached by path, and sprite sheets are cut into named
 * rectangles of them. A file's pixels usually wait for the first call that needs them, and while a
 * texture has a full path they can be freed and read again. Adding a sheet loads its picture
 * through the texture cache, and each frame then shares ownership of that texture.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/log.h"
#include "base/value.h"
#include "engine/backend/image_file.h"
#include "engine/files.h"
#include "engine/render/property_list.h"

namespace kingdom {
namespace {

// Reads "{{2,4},{30,40}}" as x 2, y 4, width 30 and height 40, with or without spaces. Since %f
// also accepts "inf" and "nan", the result is tested for being finite as well.
std::optional<Rect> parseRegion(const std::string& text) {
    Rect region;
    const int count = std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &region.x, &region.y, &region.width,
                                  &region.height);
    if (count != 4 || !std::isfinite(region.right() + region.top())) return std::nullopt;
    return region;
}

ParsedValue readSheet(const Files& files, std::string_view path) {
    const std::optional<std::string> text = files.read(path, FileKind::Animation);
    if (!text) {
        logMissing("Sprite sheet {} is missing", path);
        return {};
    }
    ParsedValue sheet = parsePropertyList(*text);
    if (sheet.view()["frames"].isObject()) return sheet;
    logWarning("Sprite sheet {} is malformed: {}", path, sheet ? "it has no frames" : sheet.error);
    return {};
}

}  // namespace

// The size is read before the picture is moved out, which relies on size_ being declared ahead of
// image_.
Texture::Texture(Image image) : size_(image.width, image.height), image_(std::move(image)) {}

Texture::Texture(std::string name, std::string fullPath, Size size)
    : name_(std::move(name)), fullPath_(std::move(fullPath)), size_(size) {}

Texture::Texture(std::string name, std::string fullPath, Image image)
    : name_(std::move(name)),
      fullPath_(std::move(fullPath)),
      size_(image.width, image.height),
      image_(std::move(image)) {}

const Image& Texture::image() const {
    if (!image_.isEmpty() || fullPath_.empty()) return image_;
    if (std::optional<Image> decoded = readImage(fullPath_)) {
        image_ = std::move(*decoded);
    } else {
        logMissing("Picture {} cannot be decoded", name_);
        // Without a path, the next call returns the empty image at the first test, so the file is
        // neither read nor logged again.
        fullPath_.clear();
    }
    return image_;
}

void Texture::write(int column, int row, const Image& patch) {
    // Decodes the file if need be, which must come before the path is cleared below.
    const Image& own = image();
    if (patch.isEmpty() || column < 0 || row < 0) return;
    if (column + patch.width > own.width || row + patch.height > own.height) return;
    // The file no longer matches the pixels, so releaseImage must now keep them.
    fullPath_.clear();
    for (int line = 0; line < patch.height; ++line) {
        std::copy_n(&patch.at(0, line), patch.width, &image_.at(column, row + line));
    }
    // One range spans all writes since the last take: rows 4 to 6 pending and a patch of 2 rows at
    // row 10 give first 4, end 12. An end of 0 means that nothing is pending.
    changed_ = {changed_.end > 0 ? std::min(changed_.first, row) : row, std::max(changed_.end, row + patch.height)};
}

Texture::Rows Texture::takeChangedRows() const {
    // Taking the rows resets them, so a second reader would miss what the first one took.
    return std::exchange(changed_, {});
}

void Texture::releaseImage() const {
    if (!fullPath_.empty()) image_ = {};
}

TexturePtr TextureCache::load(std::string_view path) {
    const auto known = textures_.find(path);
    if (known != textures_.end() && known->second) return known->second;

    // A file that failed is tried again, since it may have been downloaded since.
    std::optional<Image> decoded;  // of the file that passed the check, if one was checked
    const std::optional<std::string> fullPath = files_.fullPath(path, [&decoded](const std::string& place) {
        ImageHeader header = readImageHeader(place);
        if (!header.size) return std::move(header.fault);
        decoded = readImage(place);
        return std::string(decoded ? "" : "it is no picture that can be decoded");
    });
    // Where the check decoded nothing, the header alone gives the size, and the pixels wait for
    // image().
    const ImageHeader header = fullPath && !decoded ? readImageHeader(*fullPath) : ImageHeader{};
    TexturePtr texture;
    if (decoded) {
        texture = std::make_shared<Texture>(std::string(path), *fullPath, std::move(*decoded));
    } else if (header.size) {
        // A null entry left by an earlier failure keeps a repeated one from being logged.
        texture = std::make_shared<Texture>(std::string(path), *fullPath, *header.size);
    } else if (known == textures_.end()) {
        logLine(fullPath ? LogLevel::Missing : absentFileLevel(path),
                fullPath ? fmt::format("Picture {} cannot be decoded: {}", path, header.fault)
                         : fmt::format("Picture {} is missing", path));
    }
    return textures_[std::string(path)] = std::move(texture);
}

bool TextureCache::canShow(std::string_view path) {
    // Testing for the file first keeps a missing one from being logged and stored as a failure by
    // load.
    return files_.exists(path) && load(path);
}

void TextureCache::remove(std::string_view path) {
    textures_.erase(std::string(path));
}

void TextureCache::removeUnused() {
    // A count of 1 is the cache's own hold. Null entries count 0 and stay, so their failures
    // remain logged just once.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

bool SpriteFrameCache::addSheet(std::string_view path) {
    const ParsedValue sheet = readSheet(files_, path);
    if (!sheet) return false;
    const auto pictureName = sheet.view()["metadata"]["textureFileName"].text();
    // Without a name in the metadata, "ui/icons.plist" leads to "ui/icons.png".
    const TexturePtr texture = textures_.load(pictureName ? siblingPath(path, *pictureName)
                                                          : fmt::format("{}.png", path.substr(0, path.rfind('.'))));
    if (!texture) return false;

    // Frames are gathered first, so that a malformed one leaves the cache without any of the
    // sheet's. The names are views, so the sheet must outlive the loop that adds them.
    std::vector<std::pair<std::string_view, Rect>> regions;
    for (const auto& [name, entry] : sheet.view()["frames"].fields()) {
        const std::optional<Rect> region = parseRegion(entry["frame"].textOr(""));
        if (!region) {
            logWarning("Sprite sheet {} is malformed: frame {} has no rectangle", path, name);
            return false;
        }
        regions.emplace_back(name, *region);
    }
    for (const auto& [name, region] : regions) add(name, {texture, region});
    return true;
}

std::vector<std::string> SpriteFrameCache::frameNames(std::string_view path) const {
    const ParsedValue sheet = readSheet(files_, path);
    std::vector<std::string> names;
    for (const auto& field : sheet.view()["frames"].fields()) names.emplace_back(field.first);
    return names;
}

void SpriteFrameCache::add(std::string_view name, SpriteFrame frame) {
    frames_[std::string(name)] = std::move(frame);
}

const SpriteFrame* SpriteFrameCache::find(std::string_view name) const {
    const auto found = frames_.find(name);
    // Points into the map, so it must not be used after that frame is removed or the cache is
    // cleared.
    return found != frames_.end() ? &found->second : nullptr;
}

void SpriteFrameCache::remove(std::string_view name) {
    frames_.erase(std::string(name));
}

}  // namespace kingdom
