#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/small_blocks.h"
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
    /// Players' own words wrap as their language reads: a line of a paragraph that reads right to left, aligned left,
    /// stands at the right instead, where it starts.
    bool fromStart = false;

    /// The left end of a line's baseline.
    Vec2 penOf(const TextLayout& layout, const TextLine& line) const;
    /// The character's cell: as wide as its advance and as high as its line.
    Rect cellOf(const TextLayout& layout, std::size_t index) const;
};

/// The pictures of a laid-out text. They are made when it is first drawn, or when a node made ahead of the frame that
/// shows it is made ready to draw (`Node::makeReadyToDraw`), so measuring rasterises nothing.
/// The node that draws a mesh marks itself redrawn whenever it invalidates it, for the frame's record.
///
/// A mesh keeps, for each picture that has an area, only its edges, its region of the page and its colour, in one
/// block of memory with the runs of pictures of one page: rows of a scrolling list are built as they come into view
/// and stay built, so every byte kept is a byte of fresh memory.
class GlyphMesh {
public:
    void invalidate() { generation_ = 0; }
    bool isStale() const;

    /// `styles` go by run. `colors` go by character, may be fewer, and win over the style's colour.
    void build(const TextLayout& layout, const TextPlacement& placement, std::span<const TextStyle> styles,
               std::span<const std::optional<Color>> colors = {});
    void draw(DrawList& list, const DrawState& state) const;
    /// The pictures' edges as drawn untinted at the origin, as `DrawList::keptEdges` gives them, to be moved as one.
    std::span<const DrawList::Edges> boxEdges() const { return {edgesAt(0), boxCount_}; }
    /// The colour of each of them, not premultiplied, which `draw` tints by its state's.
    std::span<const Color> boxColors() const { return {colors(), boxCount_}; }
    /// How far `draw` moves them for a label placed by `toWorld`, when it moves them as one.
    static Vec2 offsetFor(const Affine& toWorld) { return offsetOf(snapped(toWorld)); }
    /// Asks the cache for the first pictures, those of a short label.
    void prefetch() const;
    /// How many meshes this thread has built so far.
    static std::uint64_t builtSoFar() { return built_; }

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

    /// Pictures of one page, up to `end`.
    struct PageRun {
        const Texture* page;
        std::uint32_t end;
    };
    /// What a mesh is built in before it is kept, shared by every mesh so that building one takes no memory.
    struct Building;

    /// Whether a glyph of `style` has a picture in `layer`, and the sizing of that picture.
    static bool drawsLayer(Layer layer, const TextStyle& style);
    static GlyphAtlas::Sizing sizingOf(Layer layer, const TextStyle& style);
    /// Called once a picture of every glyph in each layer, from `build`'s loop, into which it is compiled.
    [[gnu::always_inline]] inline void add(Building& building, const GlyphPicture& picture, Layer layer, Vec2 pen,
                                           const TextStyle& style, Color fill);
    void keep(const Building& building);
    void keepPage(const TexturePtr& page);

    // The block holds the runs, then the edges of `boxEdges`, then the edges as drawn where those of a transparent
    // picture differ, then the regions of the pages as `DrawList::regionOf` keeps them, then the colours, not
    // premultiplied.
    std::span<const PageRun> runs() const { return {reinterpret_cast<const PageRun*>(memory_.data()), runCount_}; }
    const DrawList::Edges* edgesAt(std::size_t at) const {
        return reinterpret_cast<const DrawList::Edges*>(memory_.data() + runCount_ * sizeof(PageRun)) + at;
    }
    const DrawList::Edges* drawnEdges() const { return edgesAt(holdsClear_ ? boxCount_ : 0); }
    const DrawList::Edges* regions() const { return edgesAt(holdsClear_ ? 2 * boxCount_ : boxCount_); }
    const Color* colors() const { return reinterpret_cast<const Color*>(regions() + boxCount_); }

    /// Blocks in `meshBlocks()`, unzeroed, as the block is written whole once sized.
    template <class T>
    struct BlockAllocator : UnzeroedAllocator<T> {
        template <class U>
        struct rebind {
            using other = BlockAllocator<U>;
        };

        BlockAllocator() = default;
        template <class U>
        BlockAllocator(const BlockAllocator<U>& /*other*/) noexcept {}

        T* allocate(std::size_t count) {
            return static_cast<T*>(meshBlocks()->allocate(count * sizeof(T), kBlockAlignment));
        }
        void deallocate(T* block, std::size_t count) noexcept {
            meshBlocks()->deallocate(block, count * sizeof(T), kBlockAlignment);
        }
    };
    /// That of the runs' page pointers, the strictest of what the block holds: its edges and regions are read
    /// unaligned.
    static constexpr std::size_t kBlockAlignment = alignof(const Texture*);

    static inline thread_local std::uint64_t built_ = 0;

    std::vector<std::byte, BlockAllocator<std::byte>> memory_;
    std::uint32_t boxCount_ = 0;
    std::uint32_t runCount_ = 0;
    bool holdsClear_ = false;  ///< some picture is transparent, and is kept beyond every view in `boxEdges`
    std::uint32_t generation_ = 0;
    /// The pages, held while their pictures are: nearly always one.
    TexturePtr page_;
    std::vector<TexturePtr> otherPages_;
};

}  // namespace kingdom
