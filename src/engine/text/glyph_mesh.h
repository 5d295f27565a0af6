#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_record.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"

namespace kingdom {

/// Where a laid-out text stands within a node of size `box`.
struct TextPlacement {
    Size box;
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;

    /// The left end of a line's baseline.
    Vec2 penOf(const TextLayout& layout, const TextLine& line) const;
    /// The character's cell: as wide as its advance and as high as its line.
    Rect cellOf(const TextLayout& layout, std::size_t index) const;
};

/// The pictures of a laid-out text. They are made when it is first drawn, so measuring rasterises nothing.
/// The node that draws a mesh marks itself redrawn whenever it invalidates it, for the frame's record.
class GlyphMesh {
public:
    void invalidate() { generation_ = 0; }
    bool isStale() const;

    /// `styles` go by run. `colors` go by character, may be fewer, and win over the style's colour.
    void build(const TextLayout& layout, const TextPlacement& placement, std::span<const TextStyle> styles,
               std::span<const std::optional<Color>> colors = {});
    void draw(DrawList& list, const DrawState& state) const;
    /// The pictures as drawn untinted at the origin, to be moved as one, and their edges, as `DrawList::keptEdges`.
    std::span<const Quad> boxes() const { return boxes_; }
    std::span<const DrawList::Edges> boxEdges() const { return edges_; }
    /// How far `draw` moves them for a label placed by `toWorld`, when it moves them as one.
    static Vec2 offsetFor(const Affine& toWorld) { return offsetOf(snapped(toWorld)); }
    /// Asks the cache for the first pieces, those of a short label.
    void prefetch() const;

private:
    enum class Layer { Shadow, Outline, Fill };
    /// In drawing order, so that no outline covers the letter before it.
    static constexpr Layer kLayers[] = {Layer::Shadow, Layer::Outline, Layer::Fill};

    /// The transform that a text is drawn with: a baseline between two rows of pixels would blur every stroke along it.
    static Affine snapped(const Affine& toWorld) {
        Affine drawn = toWorld;
        if (toWorld.d == 1) drawn.ty = std::floor(toWorld.ty + 0.5f);
        return drawn;
    }
    static Vec2 offsetOf(const Affine& transform) { return {transform.tx, transform.ty}; }

    struct Piece {
        const Texture* page;
        Rect region;
        Rect rect;
        Color color;
    };

    /// Boxes of one page, up to `end`.
    struct PageRun {
        const Texture* page;
        std::size_t end;
    };

    /// Whether a glyph of `style` has a picture in `layer`, and the sizing of that picture.
    static bool drawsLayer(Layer layer, const TextStyle& style);
    static GlyphAtlas::Sizing sizingOf(Layer layer, const TextStyle& style);
    void add(const GlyphPicture& picture, Layer layer, Vec2 pen, const TextStyle& style, Color fill);
    void keepBoxes();

    std::vector<Piece> pieces_;
    std::vector<Quad> boxes_;
    std::vector<DrawList::Edges> edges_;
    std::vector<PageRun> runs_;
    std::vector<TexturePtr> pages_;
    std::uint32_t generation_ = 0;
};

}  // namespace kingdom
