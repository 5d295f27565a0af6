#include "engine/text/glyph_mesh.h"

#include <algorithm>
#include <cmath>

#include "base/prefetch.h"
#include "engine/director.h"
#include "engine/render/draw_list.h"
#include "engine/text/glyph_atlas.h"

namespace kingdom {

namespace {

/// The share of the spare room that lies before the text: 0, a half or all.
template <class Align>
float shareOf(Align align) {
    return static_cast<float>(align) / 2;
}

}  // namespace

Vec2 TextPlacement::penOf(const TextLayout& layout, const TextLine& line) const {
    const float top = box.height - (box.height - layout.height) * shareOf(vertical);
    return {std::round((box.width - line.width) * shareOf(horizontal)), std::round(top - line.baseline)};
}

Rect TextPlacement::cellOf(const TextLayout& layout, std::size_t index) const {
    const TextLine& line = layout.lineOf(index);
    const PlacedGlyph& glyph = layout.glyphs[index];
    const Vec2 pen = penOf(layout, line);
    return {pen.x + glyph.x, pen.y + line.baseline - line.top - line.height, glyph.advance, line.height};
}

bool GlyphMesh::isStale() const {
    return generation_ != Director::current().glyphs().generation();
}

void GlyphMesh::build(const TextLayout& layout, const TextPlacement& placement, std::span<const TextStyle> styles,
                      std::span<const std::optional<Color>> colors) {
    pieces_.clear();
    pages_.clear();
    GlyphAtlas& atlas = Director::current().glyphs();
    generation_ = atlas.generation();
    // A mesh is mostly built once, the first time its text is drawn: room for all its pieces at once, rather than
    // grown piece by piece, spares each new row of a scrolling list a run of allocations and copies.
    std::size_t layers = 0;
    for (const Layer layer : kLayers) {
        layers += std::ranges::any_of(styles, [&](const TextStyle& style) { return drawsLayer(layer, style); }) ? 1 : 0;
    }
    pieces_.reserve(layout.drawn.size() * layers);

    for (const Layer layer : kLayers) {
        // The pictures' sizing of the style at hand, worked out again only where the style changes.
        const TextStyle* sized = nullptr;
        GlyphAtlas::Sizing sizing{};
        for (const TextLine& line : layout.lines) {
            const Vec2 pen = placement.penOf(layout, line);
            for (std::size_t index = line.firstDrawn; index < line.endDrawn; ++index) {
                const DrawnGlyph& drawn = layout.drawn[index];
                const TextStyle& style = styles[layout.glyphs[drawn.character].run];
                if (!drawsLayer(layer, style)) continue;
                if (sized != &style) {
                    sized = &style;
                    sizing = sizingOf(layer, style);
                }
                const std::size_t character = drawn.character;
                const Color fill = character < colors.size() ? colors[character].value_or(style.color) : style.color;
                add(atlas.picture(drawn.glyph, sizing), layer, pen + Vec2(drawn.x, drawn.y), style, fill);
            }
        }
    }
    keepBoxes();
}

void GlyphMesh::keepBoxes() {
    boxes_.clear();
    edges_.clear();
    runs_.clear();
    boxes_.reserve(pieces_.size());
    edges_.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
        if (piece.rect.width == 0 || piece.rect.height == 0) continue;
        if (runs_.empty() || runs_.back().page != piece.page) runs_.push_back({piece.page, boxes_.size()});
        boxes_.push_back(DrawList::pictureBox(*piece.page, piece.region, piece.rect, piece.color));
        edges_.push_back(DrawList::keptEdges(boxes_.back()));
        runs_.back().end = boxes_.size();
    }
}

bool GlyphMesh::drawsLayer(Layer layer, const TextStyle& style) {
    if (layer == Layer::Shadow) return style.shadowOffset != Vec2{};
    if (layer == Layer::Outline) return style.outlineSize > 0;
    return true;
}

GlyphAtlas::Sizing GlyphMesh::sizingOf(Layer layer, const TextStyle& style) {
    const float outline = layer == Layer::Fill ? 0 : style.outlineSize;
    const float blur = layer == Layer::Shadow ? style.shadowBlur : 0;
    return GlyphAtlas::sizingOf(style.fontSize, outline, blur);
}

void GlyphMesh::add(const GlyphPicture& picture, Layer layer, Vec2 pen, const TextStyle& style, Color fill) {
    if (!picture.frame) return;

    const TexturePtr& page = picture.frame.texture;
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) pages_.push_back(page);
    if (layer == Layer::Shadow) pen += style.shadowOffset;
    // A colour glyph keeps its colours and takes only the opacity of the text's.
    if (picture.colored) fill = kWhite.withAlpha(fill.a);
    const Color color = layer == Layer::Fill ? fill : layer == Layer::Outline ? style.outlineColor : style.shadowColor;
    pieces_.push_back(
        {page.get(), picture.frame.region, Rect(pen + picture.rect.origin(), picture.rect.size()), color});
}

void GlyphMesh::prefetch() const {
    constexpr std::size_t kShortLabel = 4;
    kingdom::prefetch(runs_.data());
    kingdom::prefetch(boxes_.data(), std::min(boxes_.size(), kShortLabel) * sizeof(Quad));
}

void GlyphMesh::draw(DrawList& list, const DrawState& state) const {
    DrawState tinted = state;
    tinted.transform = snapped(state.transform);
    FrameRecord* record = FrameRecord::recording();
    if (tinted.color == kWhite && tinted.transform.onlyMoves()) {
        const Vec2 offset = offsetOf(tinted.transform);
        std::size_t first = 0;
        for (const PageRun& run : runs_) {
            list.addMovedBoxes(tinted, *run.page, offset, std::span(boxes_).subspan(first, run.end - first));
            first = run.end;
        }
        if (record) [[unlikely]]
            record->noteLabel(*this, list, tinted.transform);
        return;
    }
    const bool upright = tinted.transform.isUpright();
    std::size_t kept = 0;
    for (const Piece& piece : pieces_) {
        const Color color = state.color == kWhite ? piece.color : state.color * piece.color;
        if (upright) {
            tinted.color = color;
            list.addPicture(tinted, *piece.page, piece.region, piece.rect);
            continue;
        }
        // Turned, each kept box's corners are placed as the frame's record places them again.
        if (piece.rect.width == 0 || piece.rect.height == 0) continue;
        list.addTurnedBox(tinted, *piece.page, edges_[kept], boxes_[kept], color);
        ++kept;
    }
    // A tinted, scaled or turned label is followed by its kept boxes' edges all the same.
    if (record) [[unlikely]]
        record->noteLabel(*this, list, tinted.transform);
}

}  // namespace kingdom
