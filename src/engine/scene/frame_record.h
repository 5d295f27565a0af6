#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace kingdom {

class DrawList;
class GlyphMesh;
class Node;

/// How a frame of the scene was drawn, so that a later frame in which nothing but positions changed can write the
/// same quads again where they stand instead of building the draw list anew: a retained scene mostly only moves.
///
/// Only the plain paths are recorded, in drawing order: pictures that their parent draws in its loop, labels that add
/// their kept glyph boxes moved, and the nodes that place them, which draw nothing themselves and neither clip nor
/// cull. Any other drawing spoils the record. Every change to the scene other than a move calls `noteChange`, so the
/// record holds while the count stands where it was made. Replaying then recomputes each node's transform as the full
/// rebuild does, with the same arithmetic, and rewrites the corners of its quads; a box that would come into view or
/// leave it ends the replay, and the list is built anew. Batches stay as they were, since the same quads of the same
/// materials are drawn in the same order.
class FrameRecord {
public:
    FrameRecord();

    /// Called by every change to the scene but the move of a node: to the tree, the order, the looks, the placement
    /// other than the position, a picture, a label's glyphs or the atlas that holds them. Nodes outside the scene
    /// count too, which costs at most a rebuild.
    static void noteChange() { ++changes_; }

    /// Writes this frame of `view` into `list`, which holds the frame that was recorded, when nothing but positions
    /// changed since. False when `list` is to be built anew; it may then have been written to.
    bool replay(DrawList& list, const Rect& view);
    /// Builds `list` anew from `scene`, and records it when the scene has changed only by moves since the frame
    /// before, as a frame that is to be replayed has.
    void rebuild(DrawList& list, Node& scene, const Rect& view);

    /// The record being made, while a rebuild records; null otherwise. Drawing notes its plain paths in it.
    static FrameRecord* recording() { return recording_; }

    /// A node that places its children, about to draw. It spoils the record unless it is drawn the plain way.
    void openGroup(const Node& node);
    void closeGroup() { open_.pop_back(); }
    /// A picture drawn in its parent's loop, just added to `list` or left out of view; `visible` is whether its tint
    /// and size let it show at all.
    void notePicture(const Node& node, const DrawList& list, bool visible);
    /// A label's glyph boxes, just added to `list` moved by `offset`.
    void noteLabel(const GlyphMesh& mesh, const DrawList& list, Vec2 offset);
    /// Drawing that the record cannot follow: the frame will be rebuilt next time.
    void spoil();

private:
    enum class Kind : std::uint8_t { Root, Group, Picture, Label };

    struct Entry {
        const void* owner;  ///< the node, or the edges of a label's first glyph box
        /// The index among the groups of the one whose transform places this entry: for a label, its own node.
        std::uint32_t group;
        Kind kind;
        std::uint8_t boxes;  ///< a label's
        /// Which of its boxes were in view, from the lowest bit: a picture has one.
        std::uint64_t shown;
    };

    bool redraw(DrawList& list);
    void begin();
    void end(const DrawList& list);

    static inline std::uint64_t changes_ = 0;
    static inline FrameRecord* recording_ = nullptr;

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> open_;  ///< the groups whose drawing has begun and not ended, innermost last
    std::vector<Affine> worlds_;       ///< each group's transform to the world, while replaying
    std::uint32_t groups_ = 0;
    std::size_t notedQuads_ = 0;
    bool spoiled_ = false;

    bool holds_ = false;
    std::uint64_t recordedChanges_ = 0;
    /// Where the last frame left off, to tell whether the next one has changed only by moves.
    std::uint64_t seenChanges_ = 0;
    /// The last count at which the scene spoiled a record: it is not recorded again until something changes.
    std::uint64_t spoiledChanges_ = ~std::uint64_t{0};
};

}  // namespace kingdom
