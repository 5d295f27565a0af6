#pragma once

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/geometry.h"
#include "engine/render/corner_placing.h"
#include "engine/scene/node_spot.h"

namespace kingdom {

/// Places the pictures that the frame record's pass moves in their parents' loops, and tells whether each meets the
/// clip: to the bit the edges that `Node::pictureToWorldOf` and `DrawList::edgesOf` give a picture's box under an
/// upright parent, and the answer of `DrawList::shows`. Each lane multiplies and adds as the number that it stands for
/// is worked out alone, without fused steps. Made once for a run of entries under one clip, so that the clip's edges
/// stay in registers: worked out number by number, a moved picture took the compiler's code some ninety instructions,
/// the clip read and summed again for each, since the corners written between two pictures might for all it knew have
/// changed it. The glyphs of the labels that the pass moves are placed against the same clip (`movedBy`).
class PicturePlacing {
public:
#if defined(__SSE2__)
    explicit PicturePlacing(const Rect& clip)
        : clipLow_(_mm_setr_ps(clip.x, clip.x, clip.y, clip.y)),
          clipHigh_(_mm_setr_ps(clip.right(), clip.right(), clip.top(), clip.top())) {}

    /// What placing a picture takes of its parent's transform, worked out once for the pictures of one parent: its
    /// scale across and up, and its move.
    struct Parent {
        __m128 scale;
        __m128 move;
    };
    [[gnu::always_inline]] static Parent parentOf(const Affine& parent) {
        const __m128 turn = _mm_loadu_ps(&parent.a);
        return {_mm_shuffle_ps(turn, turn, _MM_SHUFFLE(3, 0, 3, 0)),
                _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&parent.tx))};
    }

    /// The edges of the picture whose spot is `spot` under `parent`, as `DrawList::writeCorners` takes them; false
    /// when they do not meet the clip.
    [[gnu::always_inline]] bool place(const NodeSpot& spot, const Parent& parent, EdgePlacing::Placed& placed) const {
        static_assert(offsetof(NodeSpot, size) == offsetof(NodeSpot, anchor) + sizeof(Vec2), "loaded as one");
        // Two numbers of a pair, across and up, in the low lanes: the offset of the node's anchor within it, and
        // where its origin then stands.
        const __m128 position = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&spot.position.x));
        const __m128 anchorAndSize = _mm_loadu_ps(&spot.anchor.x);
        const __m128 size = _mm_movehl_ps(anchorAndSize, anchorAndSize);
        const __m128 scale = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&spot.scale.x));
        const __m128 offset = _mm_sub_ps(position, _mm_mul_ps(scale, _mm_mul_ps(anchorAndSize, size)));
        const __m128 parentScale = parent.scale;
        const __m128 parentMove = parent.move;
        const __m128 toWorldScale = _mm_mul_ps(parentScale, scale);
        const __m128 toWorldMove = _mm_add_ps(_mm_mul_ps(parentScale, offset), parentMove);
        // The box from the origin to its size, its left, right, bottom and top edges, each as the rectangle gives it
        // (the right one its left plus its width), placed by the picture's transform.
        const __m128 zero = _mm_setzero_ps();
        const __m128 box = _mm_unpacklo_ps(zero, _mm_add_ps(zero, size));
        placed.edges = _mm_add_ps(_mm_mul_ps(box, _mm_unpacklo_ps(toWorldScale, toWorldScale)),
                                  _mm_unpacklo_ps(toWorldMove, toWorldMove));
        // Each pair against its other, for the lower and the higher of each, as `EdgePlacing` tests them.
        const __m128 swapped = _mm_shuffle_ps(placed.edges, placed.edges, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 meets = _mm_and_ps(_mm_cmple_ps(_mm_min_ps(placed.edges, swapped), clipHigh_),
                                        _mm_cmple_ps(clipLow_, _mm_max_ps(placed.edges, swapped)));
        constexpr int kEveryLane = 15;
        return _mm_movemask_ps(meets) == kEveryLane;
    }
    /// Places boxes moved by `offset`, as a label's glyphs that only moved are, against the same clip.
    [[gnu::always_inline]] EdgePlacing movedBy(Vec2 offset) const {
        return {offset, clipLow_, clipHigh_};
    }

private:
    // The clip's lowest and highest edges in the lanes of the edges that they are tested against.
    __m128 clipLow_;
    __m128 clipHigh_;
#else
    explicit PicturePlacing(const Rect& clip) : clip_(clip) {}

    using Parent = Affine;
    static Parent parentOf(const Affine& parent) {
        return parent;
    }

    bool place(const NodeSpot& spot, const Parent& parent, EdgePlacing::Placed& placed) const {
        const Vec2 offset{spot.position.x - spot.scale.x * (spot.anchor.x * spot.size.width),
                          spot.position.y - spot.scale.y * (spot.anchor.y * spot.size.height)};
        const float across = parent.a * spot.scale.x;
        const float up = parent.d * spot.scale.y;
        const float moveAcross = parent.a * offset.x + parent.tx;
        const float moveUp = parent.d * offset.y + parent.ty;
        const Rect box{Vec2{}, spot.size};
        placed = {across * box.x + moveAcross, across * box.right() + moveAcross, up * box.y + moveUp,
                  up * box.top() + moveUp};
        return std::min(placed.left, placed.right) <= clip_.right() && clip_.x <= std::max(placed.left, placed.right) &&
               std::min(placed.bottom, placed.top) <= clip_.top() && clip_.y <= std::max(placed.bottom, placed.top);
    }
    EdgePlacing movedBy(Vec2 offset) const {
        return {offset, clip_};
    }

private:
    Rect clip_;
#endif
};

}  // namespace kingdom
