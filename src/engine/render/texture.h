#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/string_tools.h"
#include "base/weak.h"
#include "engine/render/image.h"

namespace kingdom {

class Files;

/// A picture that can be drawn. It knows its size at once; a file is decoded only when its pixels are needed.
class Texture : public Tracked {
public:
    explicit Texture(Image image);
    Texture(std::string name, std::string fullPath, Size size);
    /// Of a file that has been decoded already.
    Texture(std::string name, std::string fullPath, Image image);

    /// The path it was asked for by; empty for one made in memory.
    const std::string& name() const { return name_; }
    Size size() const { return size_; }

    /// A file that turns out to be damaged is logged once and gives an empty image.
    const Image& image() const;
    /// Copies `patch` in with its top left corner at (`column`, `row`). It must fit.
    void write(int column, int row, const Image& patch);

    /// For the renderer: the rows written since it last asked.
    struct Rows {
        int first = 0;
        int end = 0;
    };
    Rows takeChangedRows() const;
    /// Frees the decoded pixels of a file; they are read again when needed.
    void releaseImage() const;

private:
    std::string name_;
    mutable std::string fullPath_;  // empty when the pixels cannot be read again
    Size size_;
    mutable Image image_;
    mutable Rows changed_;
};

using TexturePtr = std::shared_ptr<Texture>;

/// A rectangle of a texture, in pixels from its top left corner.
struct SpriteFrame {
    TexturePtr texture;
    Rect region;

    SpriteFrame() = default;
    /// The whole texture, which may be null.
    SpriteFrame(TexturePtr whole) : texture(std::move(whole)), region(Vec2{}, texture ? texture->size() : Size{}) {}
    SpriteFrame(TexturePtr texture, Rect region) : texture(std::move(texture)), region(region) {}

    explicit operator bool() const { return texture != nullptr; }
    Size size() const { return region.size(); }
};

/// Textures by the path of their file.
class TextureCache {
public:
    explicit TextureCache(const Files& files) : files_(files) {}

    /// Null when the file is missing or no picture, which is logged the first time. A picture that stands in for
    /// another, such as one of the player's own, is decoded at once, and the other serves when it cannot be.
    TexturePtr load(std::string_view path);
    /// Whether `path` names a picture that loads, for a caller that shows a default in place of one that does not.
    /// A file that cannot be decoded is logged as `load` logs it; a missing one is not logged.
    bool canShow(std::string_view path);
    /// Forgets a file, so that the next `load` reads it again.
    void remove(std::string_view path);
    /// Forgets the textures that nothing else holds.
    void removeUnused();

private:
    const Files& files_;
    StringMap<TexturePtr> textures_;  // null for a file that failed
};

/// The named frames of sprite sheets. A sheet is a property list: the dictionary "frames" maps each name to a
/// dictionary whose "frame" is "{{x,y},{width,height}}". Its picture lies beside it and is named by
/// "textureFileName" of "metadata", or else like the sheet with ".png".
class SpriteFrameCache {
public:
    SpriteFrameCache(const Files& files, TextureCache& textures) : files_(files), textures_(textures) {}

    /// Adds all frames of a sheet. A missing or malformed one is logged and gives false.
    bool addSheet(std::string_view path);
    /// The frame names of a sheet, without adding them.
    std::vector<std::string> frameNames(std::string_view path) const;

    void add(std::string_view name, SpriteFrame frame);
    /// Null when there is none.
    const SpriteFrame* find(std::string_view name) const;
    void remove(std::string_view name);
    void clear() { frames_.clear(); }

private:
    const Files& files_;
    TextureCache& textures_;
    StringMap<SpriteFrame> frames_;
};

}  // namespace kingdom
