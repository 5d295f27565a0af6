#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "engine/text/font.h"

namespace kingdom {

/// A glyph's white picture, to be tinted, or the picture of a colour glyph, to be drawn as it is.
struct GlyphPicture {
    SpriteFrame frame;     ///< empty for a blank
    Rect rect;             ///< where it goes, in points from the pen on the baseline
    Rect uv;               ///< the frame's region as fractions of its page's size, as `DrawList::uvOf` gives it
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

        bool operator==(const Sizing&) const = default;
    };
    static Sizing sizingOf(float fontSize, float outline, float blur = 0);
    const GlyphPicture& picture(const Glyph& glyph, Sizing sizing) {
        const SheetKey key{glyph.face, sizing};
        if (lastSheet_ && lastSheet_->first == key) [[likely]] {
            if (const GlyphPicture* known = lastSheet_->second.find(glyph.index)) [[likely]]
                return *known;
        }
        return find(key, glyph);
    }

    /// For screens with more pixels than the canvas has points.
    void setPixelsPerPoint(float ratio);

    /// Changes when the atlas starts afresh. Older pictures stay whole, but their holders should ask again.
    std::uint32_t generation() const { return generation_; }

private:
    struct SheetKey {
        const FontFace* face;
        Sizing sizing;

        bool operator==(const SheetKey&) const = default;
    };
    struct SheetKeyHash {
        std::size_t operator()(const SheetKey& key) const;
    };
    /// The pictures of one face in one sizing, found by glyph index in two steps: its block, then its place in it.
    class Sheet {
    public:
        const GlyphPicture* find(std::uint32_t index) const {
            const std::size_t block = index / kBlockSize;
            return block < blocks_.size() && blocks_[block] ? (*blocks_[block])[index % kBlockSize] : nullptr;
        }
        void keep(std::uint32_t index, const GlyphPicture& picture);

    private:
        static constexpr std::size_t kBlockSize = 64;
        using Block = std::array<const GlyphPicture*, kBlockSize>;

        std::vector<std::unique_ptr<Block>> blocks_;
    };
    using Sheets = std::unordered_map<SheetKey, Sheet, SheetKeyHash>;

    /// A sheet asked for lately, with its key at hand, so that it is found without reading the table's nodes.
    struct RecentSheet {
        SheetKey key;
        Sheets::value_type* sheet = nullptr;
    };
    /// The texts of a list's row take turns among a few faces and sizings (a name, a level, a time, a message), so
    /// that many more than the last one are asked for again soon.
    static constexpr std::size_t kRecentSheets = 8;

    /// As `picture`, away from the last sheet or for a glyph not yet made.
    const GlyphPicture& find(const SheetKey& key, const Glyph& glyph);
    /// The sheet of `key`, made where there is none.
    Sheets::value_type& sheetOf(const SheetKey& key);
    GlyphPicture rasterise(const Glyph& glyph, float fontSize, float outline, float blur);
    SpriteFrame pack(const Image& image);
    void restart();

    Sheets sheets_;
    /// A text asks for its glyphs one after another in the same face and sizing, so the last sheet is kept at hand.
    Sheets::value_type* lastSheet_ = nullptr;
    std::array<RecentSheet, kRecentSheets> recentSheets_{};
    std::size_t nextRecent_ = 0;  ///< where the next sheet not among them goes, in turn
    /// Every picture made since the atlas last started afresh, where none moves as more are made.
    std::deque<GlyphPicture> pictures_;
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
