#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace kingdom {

/// A glyph's white picture, to be tinted, or the picture of a colour glyph, to be drawn as it is.
struct GlyphPicture {
    SpriteFrame frame;     ///< empty for a blank
    Rect rect;             ///< where it goes, in points from the pen on the baseline
    bool colored = false;  ///< it has colours of its own
};

/// Rasterises glyphs on demand and packs them into a few shared textures, so that texts are drawn in one batch.
class GlyphAtlas {
public:
    /// With `outline` above 0, the shape grown by that many points, and with `blur` smeared as far; these are white
    /// for a colour glyph too. Valid until the next call.
    const GlyphPicture& picture(const Glyph& glyph, float fontSize, float outline, float blur = 0) {
        return picture(glyph, sizingOf(fontSize, outline, blur));
    }
    /// The size, outline and blur of a picture as the atlas tells pictures apart, in quarter points: the same for
    /// every glyph of a run of text in one style, so that a text works them out once a run rather than once a glyph.
    struct Sizing {
        std::uint16_t size;
        std::uint16_t outline;
        std::uint16_t blur;
    };
    static Sizing sizingOf(float fontSize, float outline, float blur = 0);
    const GlyphPicture& picture(const Glyph& glyph, Sizing sizing);

    /// For screens with more pixels than the canvas has points.
    void setPixelsPerPoint(float ratio);

    /// Changes when the atlas starts afresh. Older pictures stay whole, but their holders should ask again.
    std::uint32_t generation() const { return generation_; }

private:
    struct Key {
        const FontFace* face;
        std::uint32_t index;
        std::uint16_t size;  // like the next two, in quarter points
        std::uint16_t outline;
        std::uint16_t blur;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    GlyphPicture rasterise(const Glyph& glyph, float fontSize, float outline, float blur);
    SpriteFrame pack(const Image& image);
    void restart();

    std::unordered_map<Key, GlyphPicture, KeyHash> pictures_;
    float pixelsPerPoint_ = 1;
    std::uint32_t generation_ = 1;

    // Pages fill shelf by shelf; full ones live on in their pictures.
    TexturePtr page_;
    int pageCount_ = 0;
    int column_ = 0;
    int shelfTop_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace kingdom
