#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/geometry.h"
#include "engine/render/quad.h"

namespace kingdom {

/// Places corners in a node's coordinates by the node's transform, and tells whether the box round them meets the clip,
/// edges included: the arithmetic of a turned picture and of a turned label's glyph in the draw list. Made once for
/// all the pictures of a node, so that what they share stays in registers: a quad written between two of them could,
/// for all that the compiler knows, have changed the transform or the clip where they lie.
class CornerPlacing {
public:
#if defined(__SSE2__)
    CornerPlacing(const Affine& toWorld, const Rect& clip) : upright_(toWorld.isUpright()) {
        // The transform's first four numbers and the clip loaded whole and spread over the lanes: set number by
        // number, each was moved into its lanes alone, about forty instructions where this takes fifteen.
        static_assert(offsetof(Affine, d) == 3 * sizeof(float) && offsetof(Affine, ty) == 5 * sizeof(float));
        static_assert(offsetof(Rect, height) == 3 * sizeof(float));
        const __m128 turn = _mm_loadu_ps(&toWorld.a);
        fromX_ = _mm_movelh_ps(turn, turn);
        fromY_ = _mm_movehl_ps(turn, turn);
        scale_ = _mm_shuffle_ps(turn, turn, _MM_SHUFFLE(3, 0, 3, 0));
        const __m128 move = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&toWorld.tx));
        move_ = _mm_movelh_ps(move, move);
        // Its right and top edges as `Rect::right` and `Rect::top` give them, then its left and bottom negated.
        const __m128 edges = _mm_loadu_ps(&clip.x);
        const __m128 far = _mm_add_ps(edges, _mm_movehl_ps(edges, edges));
        edges_ = _mm_movelh_ps(far, _mm_xor_ps(edges, _mm_set1_ps(-0.0f)));
    }

    /// Writes `corners` only when they meet the clip.
    [[gnu::always_inline]] bool place(const Corners& inNode, Corners& corners) const {
        __m128 firstTwo;
        __m128 lastTwo;
        if (!placeMeeting(inNode, firstTwo, lastTwo)) return false;
        _mm_storeu_ps(&corners[0].x, firstTwo);
        _mm_storeu_ps(&corners[2].x, lastTwo);
        return true;
    }
    /// Whether they meet the clip, placed as `place` places them.
    [[gnu::always_inline]] bool meets(const Corners& inNode) const {
        __m128 firstTwo;
        __m128 lastTwo;
        return placeMeeting(inNode, firstTwo, lastTwo);
    }

private:
    [[gnu::always_inline]] bool placeMeeting(const Corners& inNode, __m128& placedFirst, __m128& placedLast) const {
        // Each lane multiplies and adds in the order of one number placed alone, without fused steps, so that
        // every corner is the one placed number by number to the bit, as `Affine::apply` places it. Written number
        // by number, this took the compiler's code about ninety instructions a picture, most of them moving numbers
        // between lanes; it takes about forty.
        const __m128 firstTwo = _mm_loadu_ps(&inNode[0].x);
        const __m128 lastTwo = _mm_loadu_ps(&inNode[2].x);
        if (upright_) {
            // As a figure that is only moved, scaled or mirrored is placed: without the products with 0.
            placedFirst = _mm_add_ps(_mm_mul_ps(firstTwo, scale_), move_);
            placedLast = _mm_add_ps(_mm_mul_ps(lastTwo, scale_), move_);
        } else {
            const auto place = [&](__m128 two) {
                const __m128 xs = _mm_shuffle_ps(two, two, _MM_SHUFFLE(2, 2, 0, 0));
                const __m128 ys = _mm_shuffle_ps(two, two, _MM_SHUFFLE(3, 3, 1, 1));
                return _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs, fromX_), _mm_mul_ps(ys, fromY_)), move_);
            };
            placedFirst = place(firstTwo);
            placedLast = place(lastTwo);
        }
        // The lowest of both numbers and the highest, negated so that one minimum finds all four and one comparison
        // tests them against the clip's edges: the lowest against its right and top edges, and the highest, negated,
        // against its left and bottom ones, negated. A negation is exact, so each test is the one of the numbers.
        const __m128 sign = _mm_set1_ps(-0.0f);
        const __m128 lows = _mm_min_ps(placedFirst, placedLast);
        const __m128 highs = _mm_min_ps(_mm_xor_ps(placedFirst, sign), _mm_xor_ps(placedLast, sign));
        const __m128 extremes = _mm_min_ps(_mm_movelh_ps(lows, highs), _mm_movehl_ps(highs, lows));
        constexpr int kEveryLane = 15;
        return _mm_movemask_ps(_mm_cmple_ps(extremes, edges_)) == kEveryLane;
    }

public:
#else
    CornerPlacing(const Affine& toWorld, const Rect& clip)
        : toWorld_(toWorld), clip_(clip), upright_(toWorld.isUpright()) {}

    [[gnu::always_inline]] bool place(const Corners& inNode, Corners& corners) const {
        // Placed corner by corner into values of their own, and written out only once found in view: `corners`
        // may alias `inNode` for all that the compiler knows, which would have it store and read each one again.
        const auto place = [&](Vec2 point) {
            // Upright, as a figure that is only moved, scaled or mirrored: without the products with 0.
            return upright_ ? Vec2{toWorld_.a * point.x + toWorld_.tx, toWorld_.d * point.y + toWorld_.ty}
                            : toWorld_.apply(point);
        };
        const Vec2 first = place(inNode[0]);
        const Vec2 second = place(inNode[1]);
        const Vec2 third = place(inNode[2]);
        const Vec2 fourth = place(inNode[3]);
        const float left = std::min(std::min(first.x, second.x), std::min(third.x, fourth.x));
        const float right = std::max(std::max(first.x, second.x), std::max(third.x, fourth.x));
        const float bottom = std::min(std::min(first.y, second.y), std::min(third.y, fourth.y));
        const float top = std::max(std::max(first.y, second.y), std::max(third.y, fourth.y));
        if (left > clip_.right() || right < clip_.x || bottom > clip_.top() || top < clip_.y) return false;
        corners = {first, second, third, fourth};
        return true;
    }
    [[gnu::always_inline]] bool meets(const Corners& inNode) const {
        Corners corners;
        return place(inNode, corners);
    }
#endif

private:
#if defined(__SSE2__)
    // Two corners to a register, both numbers of each: the transform's numbers, each in the lanes of the numbers
    // that it places (`scale_` those of an upright one), and the clip's right and top edges, then its left and
    // bottom ones negated.
    __m128 fromX_;
    __m128 fromY_;
    __m128 scale_;
    __m128 move_;
    __m128 edges_;
#else
    Affine toWorld_;
    Rect clip_;
#endif
    bool upright_;
};

/// Places upright boxes by their edges, across and then up (left, right, bottom and top, the fields of `Edges`), by a
/// transform that neither turns nor skews, and tells whether each box meets the clip, edges included: all four numbers
/// in one register, where `DrawList` works out each edge alone. Each lane multiplies and adds in the order in which an
/// edge is placed alone, without fused steps, so that every edge is the same to the bit; a box only moved is
/// multiplied by 1, which changes no number. Made once for all the boxes of a node.
class EdgePlacing {
public:
#if defined(__SSE2__)
    /// Placed edges, in the order of the edges given.
    struct Placed {
        __m128 edges;
    };

    EdgePlacing(const Affine& upright, const Rect& clip)
        : scale_(_mm_setr_ps(upright.a, upright.a, upright.d, upright.d)),
          move_(_mm_setr_ps(upright.tx, upright.tx, upright.ty, upright.ty)),
          clipLow_(_mm_setr_ps(clip.x, clip.x, clip.y, clip.y)),
          clipHigh_(_mm_setr_ps(clip.right(), clip.right(), clip.top(), clip.top())) {}
    /// For boxes only moved by `offset`, against a clip whose lowest and highest edges are in the lanes of the edges
    /// that they are tested against, as one made for many boxes keeps them.
    EdgePlacing(Vec2 offset, __m128 clipLow, __m128 clipHigh)
        : scale_(_mm_set1_ps(1)),
          move_(_mm_setr_ps(offset.x, offset.x, offset.y, offset.y)),
          clipLow_(clipLow),
          clipHigh_(clipHigh) {}

    template <class Edges>
    [[gnu::always_inline]] bool place(const Edges& box, Placed& placed) const {
        static_assert(sizeof(Edges) == 4 * sizeof(float), "four edges, placed in one register");
        placed.edges = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&box.left), scale_), move_);
        // Each pair against its other, for the lower and the higher of each, which a mirroring transform swaps.
        const __m128 swapped = _mm_shuffle_ps(placed.edges, placed.edges, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 meets = _mm_and_ps(_mm_cmple_ps(_mm_min_ps(placed.edges, swapped), clipHigh_),
                                        _mm_cmple_ps(clipLow_, _mm_max_ps(placed.edges, swapped)));
        constexpr int kEveryLane = 15;
        return _mm_movemask_ps(meets) == kEveryLane;
    }
    /// Writes the box's corners, round its edge from the one at its left and bottom edges: two corners a register.
    [[gnu::always_inline]] static void writeCorners(const Placed& placed, Corners& corners) {
        // Left and bottom, right and bottom; right and top, left and top.
        _mm_storeu_ps(&corners[0].x, _mm_shuffle_ps(placed.edges, placed.edges, _MM_SHUFFLE(2, 1, 2, 0)));
        _mm_storeu_ps(&corners[2].x, _mm_shuffle_ps(placed.edges, placed.edges, _MM_SHUFFLE(3, 0, 3, 1)));
    }
    /// Writes the whole quad: the box's corners as `writeCorners` does, and the looks of each, the corner of `region`
    /// that goes with it and `color`. The region is kept as its corners are taken, in the fields of the box's edges:
    /// the columns of the corners at the box's left and right edges, then the rows of those at its bottom and top
    /// edges. The looks, three numbers a corner, are put together in three registers of four and stored whole: stored
    /// corner by corner, the colour was gathered through memory and taken apart again for each corner, some twenty
    /// instructions a quad more than this.
    template <class Edges>
    [[gnu::always_inline]] static void writeQuad(const Placed& placed, const Edges& region, Color color,
                                                 Corners& corners, QuadLooks& looks) {
        static_assert(sizeof(QuadLooks) == 12 * sizeof(float) && offsetof(CornerLooks, color) == 2 * sizeof(float),
                      "a corner's texture coordinates and then its colour, three registers a quad");
        writeCorners(placed, corners);
        std::uint32_t bits;
        std::memcpy(&bits, &color, sizeof(bits));
        // The colour in every lane, its bits as they are, and the region's left, right, bottom and top.
        const __m128 paint = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(bits)));
        const __m128 uv = _mm_loadu_ps(&region.left);
        // Left and bottom, the colour, and right: the first corner, and the next one's column.
        const __m128 first =
            _mm_shuffle_ps(uv, _mm_shuffle_ps(paint, uv, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        // Bottom and the colour, to end the second corner; right and top, the third's.
        const __m128 second =
            _mm_shuffle_ps(_mm_shuffle_ps(uv, paint, _MM_SHUFFLE(0, 0, 2, 2)), uv, _MM_SHUFFLE(3, 1, 2, 0));
        // The colour, to end the third; left, top and the colour, the last.
        const __m128 third =
            _mm_shuffle_ps(_mm_shuffle_ps(paint, uv, _MM_SHUFFLE(0, 0, 0, 0)),
                           _mm_shuffle_ps(uv, paint, _MM_SHUFFLE(0, 0, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        float* const out = &looks[0].uv.x;
        _mm_storeu_ps(out, first);
        _mm_storeu_ps(out + 4, second);
        _mm_storeu_ps(out + 8, third);
    }

public:
#else
    struct Placed {
        float left, right, bottom, top;
    };

    EdgePlacing(const Affine& upright, const Rect& clip) : upright_(upright), clip_(clip) {}

    template <class Edges>
    [[gnu::always_inline]] bool place(const Edges& box, Placed& placed) const {
        placed = {upright_.a * box.left + upright_.tx, upright_.a * box.right + upright_.tx,
                  upright_.d * box.bottom + upright_.ty, upright_.d * box.top + upright_.ty};
        return std::min(placed.left, placed.right) <= clip_.right() && clip_.x <= std::max(placed.left, placed.right) &&
               std::min(placed.bottom, placed.top) <= clip_.top() && clip_.y <= std::max(placed.bottom, placed.top);
    }
    static void writeCorners(const Placed& placed, Corners& corners) {
        corners = {Vec2{placed.left, placed.bottom}, Vec2{placed.right, placed.bottom}, Vec2{placed.right, placed.top},
                   Vec2{placed.left, placed.top}};
    }
    template <class Edges>
    static void writeQuad(const Placed& placed, const Edges& region, Color color, Corners& corners, QuadLooks& looks) {
        writeCorners(placed, corners);
        looks = {CornerLooks{{region.left, region.bottom}, color}, CornerLooks{{region.right, region.bottom}, color},
                 CornerLooks{{region.right, region.top}, color}, CornerLooks{{region.left, region.top}, color}};
    }
#endif
    /// For boxes only moved by `offset`.
    EdgePlacing(Vec2 offset, const Rect& clip) : EdgePlacing(Affine::translation(offset), clip) {}

private:
#if defined(__SSE2__)
    // The transform's numbers in the lanes of the edges that they place, and the clip's lowest and highest edges in
    // the lanes of those that they are tested against.
    __m128 scale_;
    __m128 move_;
    __m128 clipLow_;
    __m128 clipHigh_;
#else
    Affine upright_;
    Rect clip_;
#endif
};

/// The box round sets of corners, widened by one set at a time: the lowest and the highest of each number, as the
/// smallest and largest of all the corners give them. Empty until widened, its lowest numbers then above its highest.
class CornerBounds {
public:
#if defined(__SSE2__)
    void widen(const Corners& corners) {
        const __m128 firstTwo = _mm_loadu_ps(&corners[0].x);
        const __m128 lastTwo = _mm_loadu_ps(&corners[2].x);
        low_ = _mm_min_ps(low_, _mm_min_ps(firstTwo, lastTwo));
        high_ = _mm_max_ps(high_, _mm_max_ps(firstTwo, lastTwo));
    }
    /// Both numbers of each: across, then up.
    Vec2 low() const {
        return pairOf(_mm_min_ps(low_, _mm_movehl_ps(low_, low_)));
    }
    Vec2 high() const {
        return pairOf(_mm_max_ps(high_, _mm_movehl_ps(high_, high_)));
    }

private:
    static Vec2 pairOf(__m128 lanes) {
        return {_mm_cvtss_f32(lanes), _mm_cvtss_f32(_mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(1, 1, 1, 1)))};
    }

    // Two corners' numbers to a register, as `CornerPlacing` places them.
    __m128 low_ = _mm_set1_ps(std::numeric_limits<float>::infinity());
    __m128 high_ = _mm_set1_ps(-std::numeric_limits<float>::infinity());
#else
    void widen(const Corners& corners) {
        for (const Vec2& corner : corners) {
            low_ = {std::min(low_.x, corner.x), std::min(low_.y, corner.y)};
            high_ = {std::max(high_.x, corner.x), std::max(high_.y, corner.y)};
        }
    }
    Vec2 low() const {
        return low_;
    }
    Vec2 high() const {
        return high_;
    }

private:
    Vec2 low_{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Vec2 high_{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
#endif
};

}  // namespace kingdom
