#include "engine/text/glyph_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/prefetch.h"
#include "engine/director.h"
#include "engine/render/draw_list.h"
#include "engine/text/glyph_atlas.h"

namespace kingdom {

namespace {

/// Of a text's glyphs, asked of the cache at once before its mesh is built: those of a long message.
constexpr std::size_t kMostPrefetched = 32 * kCacheLine;

/// The share of the spare room that lies before the text: 0, a half or all.
template <class Align>
float shareOf(Align align) {
    return static_cast<float>(align) / 2;
}

}  // namespace

Vec2 TextPlacement::penOf(const TextLayout& layout, const TextLine& line) const {
    const float top = box.height - (box.height - layout.height) * shareOf(vertical);
    const float share =
        fromStart && horizontal == HAlign::Left && layout.readsRightToLeft(line) ? 1 : shareOf(horizontal);
    return {std::round((box.width - line.width) * share), std::round(top - line.baseline)};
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

/// The pictures that have an area, in drawing order: their edges as drawn, their regions and colours, and the runs
/// of them on one page.
struct GlyphMesh::Building {
    std::vector<PageRun> runs;
    std::vector<DrawList::Edges> edges;
    std::vector<DrawList::Edges> regions;
    std::vector<Color> colors;
};

void GlyphMesh::add(Building& building, const GlyphPicture& picture, Layer layer, Vec2 pen, const TextStyle& style,
                    Color fill) {
    // A picture with no area draws nothing, tinted or turned.
    if (!picture.frame || picture.rect.width == 0 || picture.rect.height == 0) return;

    const TexturePtr& page = picture.frame.texture;
    if (building.runs.empty() || building.runs.back().page != page.get()) {
        building.runs.push_back({page.get(), 0});
        keepPage(page);
    }
    if (layer == Layer::Shadow) pen += style.shadowOffset;
    // A colour glyph keeps its colours and takes only the opacity of the text's.
    if (picture.colored) fill = kWhite.withAlpha(fill.a);
    const Color color = layer == Layer::Fill ? fill : layer == Layer::Outline ? style.outlineColor : style.shadowColor;
    const Rect rect(pen + picture.rect.origin(), picture.rect.size());
    // Plus nought, which makes a negative zero positive, as placing the corners by the identity transform does.
    building.edges.push_back({rect.x + 0.0f, rect.right() + 0.0f, rect.y + 0.0f, rect.top() + 0.0f});
    building.regions.push_back(DrawList::regionOf(picture.uv));
    building.colors.push_back(color);
    building.runs.back().end = static_cast<std::uint32_t>(building.edges.size());
}

void GlyphMesh::build(const TextLayout& layout, const TextPlacement& placement, std::span<const TextStyle> styles,
                      std::span<const std::optional<Color>> colors) {
    // Kept from mesh to mesh, so that building one writes only memory already in use.
    thread_local Building building;
    building.runs.clear();
    building.edges.clear();
    building.regions.clear();
    building.colors.clear();
    page_ = nullptr;
    otherPages_.clear();
    GlyphAtlas& atlas = Director::current().glyphs();
    generation_ = atlas.generation();
    ++built_;
    // A text is laid out in the update, mostly long before it is first drawn, so its glyphs are asked for all at
    // once rather than line by line as the loop reaches them. A text of one style, as most labels are, reads no
    // glyph's run.
    kingdom::prefetch(layout.drawn.data(), std::min(layout.drawn.size() * sizeof(DrawnGlyph), kMostPrefetched));
    const bool oneStyle = styles.size() == 1;
    if (!oneStyle) {
        kingdom::prefetch(layout.glyphs.data(), std::min(layout.glyphs.size() * sizeof(PlacedGlyph), kMostPrefetched));
    }

    for (const Layer layer : kLayers) {
        // Most texts draw their fill alone: a layer that none of their styles draws is not walked glyph by glyph.
        if (std::ranges::none_of(styles, [layer](const TextStyle& style) { return drawsLayer(layer, style); })) {
            continue;
        }
        // The pictures' sizing of the style at hand, worked out again only where the style changes.
        const TextStyle* sized = nullptr;
        GlyphAtlas::Sizing sizing{};
        for (const TextLine& line : layout.lines) {
            const Vec2 pen = placement.penOf(layout, line);
            for (std::size_t index = line.firstDrawn; index < line.endDrawn; ++index) {
                const DrawnGlyph& drawn = layout.drawn[index];
                const TextStyle& style = oneStyle ? styles.front() : styles[layout.glyphs[drawn.character].run];
                if (!drawsLayer(layer, style)) continue;
                if (sized != &style) {
                    sized = &style;
                    sizing = sizingOf(layer, style);
                }
                const std::size_t character = drawn.character;
                const Color fill = character < colors.size() ? colors[character].value_or(style.color) : style.color;
                add(building, atlas.picture(drawn.glyph, sizing), layer, pen + Vec2(drawn.x, drawn.y), style, fill);
            }
        }
    }
    keep(building);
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

void GlyphMesh::keepPage(const TexturePtr& page) {
    if (!page_) {
        page_ = page;
        return;
    }
    if (page != page_ && std::find(otherPages_.begin(), otherPages_.end(), page) == otherPages_.end()) {
        otherPages_.push_back(page);
    }
}

void GlyphMesh::keep(const Building& building) {
    boxCount_ = static_cast<std::uint32_t>(building.edges.size());
    runCount_ = static_cast<std::uint32_t>(building.runs.size());
    holdsClear_ = std::ranges::any_of(building.colors, [](Color color) { return color.a == 0; });
    const std::size_t edgeArrays = holdsClear_ ? 2 : 1;
    memory_.resize(runCount_ * sizeof(PageRun) +
                   boxCount_ * ((edgeArrays + 1) * sizeof(DrawList::Edges) + sizeof(Color)));

    std::byte* at = memory_.data();
    const auto copy = [&at](const auto& items) {
        const std::size_t bytes = items.size() * sizeof(items[0]);
        if (bytes > 0) std::memcpy(at, items.data(), bytes);
        at += bytes;
    };
    copy(building.runs);
    if (holdsClear_) {
        auto* kept = reinterpret_cast<DrawList::Edges*>(at);
        for (std::size_t index = 0; index < boxCount_; ++index) {
            kept[index] = DrawList::keptEdges(building.edges[index], building.colors[index]);
        }
        at += boxCount_ * sizeof(DrawList::Edges);
    }
    copy(building.edges);
    copy(building.regions);
    copy(building.colors);
}

void GlyphMesh::prefetch() const {
    // The runs and the first pictures' edges, regions and colours of a short label.
    constexpr std::size_t kShortLabel = 4 * kCacheLine;
    kingdom::prefetch(memory_.data(), std::min(memory_.size(), kShortLabel));
}

void GlyphMesh::draw(DrawList& list, const DrawState& state) const {
    DrawState tinted = state;
    tinted.transform = snapped(state.transform);
    const bool moved = tinted.color == kWhite && tinted.transform.onlyMoves();
    const bool upright = tinted.transform.isUpright();
    const Vec2 offset = offsetOf(tinted.transform);
    const DrawList::Edges* drawn = drawnEdges();
    const DrawList::Edges* region = regions();
    const Color* color = colors();
    std::size_t first = 0;
    for (const PageRun& run : runs()) {
        const Texture& page = *run.page;
        if (moved) {
            list.addMovedBoxes(tinted, page, offset, std::span(drawn + first, run.end - first), region + first,
                               color + first);
            first = run.end;
            continue;
        }
        for (; first < run.end; ++first) {
            const Color tint = state.color == kWhite ? color[first] : state.color * color[first];
            // Turned, each box's corners are placed as the frame's record places them again.
            if (upright) {
                list.addKeptBox(tinted, page, drawn[first], region[first], tint);
            } else {
                list.addTurnedBox(tinted, page, *edgesAt(first), region[first], tint);
            }
        }
    }
    // A tinted, scaled or turned label is followed by its boxes' edges all the same.
    if (FrameRecord* record = FrameRecord::recording()) [[unlikely]]
        record->noteLabel(*this, list, tinted.transform);
}

}  // namespace kingdom
