#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/small_blocks.h"
#include "engine/geometry.h"

namespace kingdom {

class Node;

/// Where a node stands and what changed about it since the frame's record last read it: all that a frame's step of a
/// move reads and writes of a node, and all that the record's pass reads of a picture or a group that only moved.
/// Each node has one, made and ended with it, apart from the node's other data: spots come from pools of their own
/// (`spotBlocks()`), so that the spots of a scene made node by node lie side by side in the order in which the
/// update and the pass walk them, 48 bytes each, where a node takes 256 bytes or more. The runner's lanes and the
/// record's entries point at the spot, which points back at its node for what the frame reads less often.
struct NodeSpot {
    /// What has changed about a node since the frame's record last read it, one bit a kind of change: the record
    /// writes a node's quads again where it moved, patches them where it was repainted and draws the frame anew
    /// where it was redrawn. Visibility counts as looks, so that a node left unmarked is known to show as it did.
    enum Marks : std::uint8_t {
        kMovedMark = 1,      ///< the position, anchor or scale; or where the turned pictures that it keeps stand in it
        kResizedMark = 2,    ///< the content size, which a node that draws boxes of its own draws by
        kRepaintedMark = 4,  ///< the tint, the opacity, the picture or visibility
        kRedrawnMark = 8,    ///< anything else that drawing reads: the children, their order, the looks, a turn
        /// Beside a repaint: the picture's texture, which its quad's material is. Without it, a repainted picture's
        /// quad is known to be of the material that it was, and is written over without asking the list.
        kRetexturedMark = 16,
        /// A turn or skew, besides the move that it is: what is placed by the placement alone is placed otherwise.
        kRotatedMark = 32,
        /// Children added or removed, which is a redraw of only what they draw: the children that stayed keep their
        /// order, since one put elsewhere in it is taken out and added again.
        kChildrenMark = 64,
        /// On a child, since it was added to its parent: what the parent's record holds at its address, if anything,
        /// is another node's, or this one's from before it was taken out.
        kAddedMark = 128,
    };

    explicit NodeSpot(Node& owner) : node(&owner) {}
    NodeSpot(const NodeSpot&) = delete;
    NodeSpot& operator=(const NodeSpot&) = delete;

    static void* operator new(std::size_t size) { return spotBlocks()->allocate(size, alignof(NodeSpot)); }
    static void operator delete(void* block, std::size_t size) {
        spotBlocks()->deallocate(block, size, alignof(NodeSpot));
    }

    /// A move is the commonest change of all, stepped for thousands of nodes a frame. The same again is no move: a
    /// list that sets where its rows stand in every frame moves none of them.
    void setPosition(Vec2 to) {
        if (position == to) return;
        // `moved` and the marks lie side by side, and are set by one store: `moved` is 0 or 1, so or-ing in 1 sets it.
        static_assert(offsetof(NodeSpot, marks) == offsetof(NodeSpot, moved) + 1 && kMovedMark == 1);
        std::uint16_t movedAndMarks;
        std::memcpy(&movedAndMarks, &moved, sizeof movedAndMarks);
        movedAndMarks |= 0x0101;
        std::memcpy(&moved, &movedAndMarks, sizeof movedAndMarks);
        position = to;
    }

    /// Copies what places `other`, as a copy of its node stands.
    void placeAs(const NodeSpot& other) {
        position = other.position;
        anchor = other.anchor;
        size = other.size;
        scale = other.scale;
        moved = true;
    }

    // What a step of a move reads and writes comes first, in the spot's first 11 bytes, which lie within one line
    // wherever a block of 48 begins; then the rest of what places a node that does not turn (the turn is kept in the
    // node), which the record reads too. `visible` and `tint` fill bytes that the alignment left over.
    Vec2 position;
    /// The stored transform of the node is to be worked out again.
    bool moved = false;
    /// `Marks`, cleared by the frame's record as it reads them.
    std::uint8_t marks = 0;
    bool inScene = false;
    /// The node's visibility and tint, which its setters write here as well as in the node: the record reads a
    /// repainted picture's from the spot at hand, so that one hidden waits for no line of its node, and one drawn
    /// anew only for the line of its picture.
    bool visible = true;
    Vec2 anchor;
    Size size;
    Vec2 scale{1, 1};
    Color tint;
    Node* node;
};

}  // namespace kingdom
