// What the frame's record asks of a draw list that it writes again in place, frame after frame: its quads placed,
// tested for the view, recoloured and edited where they stand. Kept apart from what builds a list, and inline, since
// the record's pass calls each of these for every entry that moved. What only moves writes the quads' corners alone,
// and neither reads nor writes their looks, which lie apart (`QuadStore`).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/draw_list.h"

namespace kingdom {

// Writes again, in place, the quads of a draw list's entries that moved, were recoloured or
// changed, and tests which of them show. The redraw and move methods place each picture or box
// anew, compare whether it shows with what was recorded, and write only while the two agree; false
// means that the recorded quads no longer fit. `next` runs through the list as a cursor over the
// quads that show, since a hidden entry has none. The `shown...` methods make the bit masks that
// the redraws read back. Where quads come or go, `editAt` gathers the change for `endEdits` to
// finish.
inline bool DrawList::rewriteTurnedPicture(std::size_t index, std::size_t& batch, const DrawState& state,
                                           const TurnedPicture& picture) {
    // Only the quad is written below, not its batch, so a picture of another material cannot go in
    // here.
    if (!(materialAt(index, batch) == turnedMaterial(state, picture))) return false;
    Corners corners;
    Color color;
    if (!placeTurned(placing(state.transform), state, picture, corners, color)) return false;
    writeCorners(quads_[index], corners, picture.uv, color);
    return true;
}

// Stops at the first part whose quad can't simply be moved, and returns how many parts were passed
// and how many quads they took. If the first and third of four parts were drawn, the second stays
// hidden and the fourth fails, that is 3 parts and 2 quads; the caller can go on from there.
template <class Part, class PictureOf, class WasDrawn>
[[gnu::noinline]] DrawList::TurnedMoved DrawList::moveTurnedCorners(std::size_t next, const Affine& toWorld,
                                                                    std::span<const Part> parts, PictureOf pictureOf,
                                                                    WasDrawn wasDrawn) {
    const Placing placing = this->placing(toWorld);
    Corners* const first = quads_.corners() + next;
    Corners* quad = first;
    const Part* part = parts.data();
    for (const Part* const end = part + parts.size(); part != end; ++part) {
        const TurnedPicture& picture = pictureOf(*part);
        if (wasDrawn(*part)) {
            if (!picture.texture || !placing.place(picture.corners, *quad)) break;
            ++quad;
            continue;
        }
        // Mostly out of view, or a figure's mark of a hit at rest, which shows in no tint.
        if (picture.texture && !showsInNoTint(picture) && placing.meets(picture.corners)) break;
    }
    return {static_cast<std::size_t>(part - parts.data()), static_cast<std::size_t>(quad - first)};
}

// The same test for a single picture. `next` goes on only once a quad is placed, so a hidden
// picture that stays hidden leaves it where it was.
[[gnu::always_inline]] inline bool DrawList::moveTurnedPicture(std::size_t& next, const Affine& toWorld,
                                                               const TurnedPicture& picture, bool wasDrawn) {
    if (!picture.texture) return !wasDrawn;
    const Placing placing = this->placing(toWorld);
    if (!wasDrawn) return showsInNoTint(picture) || !placing.meets(picture.corners);
    if (!placing.place(picture.corners, quads_.corners()[next])) return false;
    ++next;
    return true;
}

// Answers without writing corners or needing a place in the list. The tint is asked about only for
// a picture that was hidden, as it may be what hides it.
inline bool DrawList::turnedPictureStays(const Affine& toWorld, const TurnedPicture& picture, bool wasDrawn) const {
    if (!picture.texture) return !wasDrawn;
    const bool meets = placing(toWorld).meets(picture.corners);
    return wasDrawn ? meets : showsInNoTint(picture) || !meets;
}

// A picture that was hidden and still is counts as success, with nothing written and `next`
// unmoved.
inline bool DrawList::redrawPlainPicture(std::size_t& next, const Affine& upright, Size size, bool shown) {
    const Edges edges = edgesOf(upright, {Vec2{}, size});
    if (shows(edges) != shown) return false;
    if (shown) placeCorners(quads_.corners()[next++], edges);
    return true;
}

inline bool DrawList::redrawMovedBoxes(std::size_t& next, Vec2 offset, std::span<const Edges> boxes,
                                       std::uint64_t shown) {
    return redrawPlacedBoxes(next, EdgePlacing(offset, cull_), boxes, shown);
}

inline bool DrawList::redrawUprightBoxes(std::size_t& next, const Affine& upright, std::span<const Edges> boxes,
                                         std::uint64_t shown) {
    return redrawPlacedBoxes(next, EdgePlacing(upright, cull_), boxes, shown);
}

// The lowest bit of `shown` belongs to the first box. With `shown` 0b101, box 0 goes to `next`,
// box 1 must be hidden and box 2 goes to `next + 1`, so that `next` grows by 2. The mask holds 64
// boxes; past those it reads as hidden.
[[gnu::always_inline]] inline bool DrawList::redrawPlacedBoxes(std::size_t& next, const EdgePlacing& placing,
                                                               std::span<const Edges> boxes, std::uint64_t shown) {
    // Written through a pointer of its own: a store of the corners may alias anything for all that the compiler
    // knows, so that the place of the list's corners would otherwise be read and worked out again for every box.
    Corners* const first = quads_.corners();
    Corners* out = first + next;
    bool same = true;
    for (const Edges& box : boxes) {
        EdgePlacing::Placed placed;
        const bool showing = placing.place(box, placed);
        if (showing != ((shown & 1) != 0)) {
            same = false;
            break;
        }
        if (showing) EdgePlacing::writeCorners(placed, *out++);
        shown >>= 1;
    }
    // Set on failure too: `next` then stands after the boxes written before the one that differed.
    next = static_cast<std::size_t>(out - first);
    return same;
}

// Corners are worked out in a local first, so a box that turns out hidden leaves the list's quad
// at `next` untouched.
inline bool DrawList::redrawTurnedBoxes(std::size_t& next, const Affine& toWorld, std::span<const Edges> boxes,
                                        std::uint64_t shown) {
    Corners corners;
    for (const Edges& box : boxes) {
        const bool showing = placeKeptBox(toWorld, box, corners);
        if (showing != ((shown & 1) != 0)) return false;
        if (showing) quads_.corners()[next++] = corners;
        shown >>= 1;
    }
    return true;
}

// Takes the plainest placing that the transform allows: an offset alone, then upright edges, and
// full corners only for a turned one.
inline bool DrawList::redrawGlyphBoxes(std::size_t& next, const Affine& drawn, std::span<const Edges> boxes,
                                       std::uint64_t shown) {
    if (drawn.onlyMoves()) return redrawMovedBoxes(next, {drawn.tx, drawn.ty}, boxes, shown);
    if (drawn.isUpright()) return redrawUprightBoxes(next, drawn, boxes, shown);
    return redrawTurnedBoxes(next, drawn, boxes, shown);
}

// Bit `index` stands for box `index`, the order in which the redraws shift them out: boxes 0 and 2
// showing give 5. At most 64 boxes may be passed, as a shift by 64 or more is undefined.
inline std::uint64_t DrawList::shownTurned(const Affine& toWorld, std::span<const Edges> boxes) const {
    std::uint64_t shown = 0;
    Corners corners;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        if (placeKeptBox(toWorld, boxes[index], corners)) shown |= std::uint64_t{1} << index;
    }
    return shown;
}

// Makes no test of the view: the quad at `index` must already be that box's.
inline void DrawList::placeUprightBox(std::size_t index, const Affine& upright, const Edges& box) {
    placeCorners(quads_.corners()[index], placedEdges(upright, box));
}

// Takes one colour for each quad in a row from `first`, so hidden boxes, which have no quad, must
// not be counted.
inline void DrawList::recolorBoxes(std::size_t first, std::span<const Color> colors) {
    // Only the looks: the corners stand.
    QuadLooks* looks = quads_.looks() + first;
    for (const Color color : colors) {
        const Color drawn = shown(color);
        for (CornerLooks& corner : *looks++) corner.color = drawn;
    }
}

inline void DrawList::keptBoxQuad(Quad& quad, const Affine& upright, const Edges& box, const BoxLooks& looks) {
    writeBox(quad, placedEdges(upright, box), looks.uv, looks.color);
}

// Tests with the same `EdgePlacing` as `redrawMovedBoxes`, so that the bits agree with what it
// finds for the same offset.
inline std::uint64_t DrawList::shownMoved(Vec2 offset, std::span<const Edges> boxes) const {
    const EdgePlacing placing(offset, cull_);
    std::uint64_t shown = 0;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        EdgePlacing::Placed placed;
        if (placing.place(boxes[index], placed)) shown |= std::uint64_t{1} << index;
    }
    return shown;
}

// Edges that touch count as inside: with a view from 0 to 100, bounds of 10 to 30 moved by 70 are
// held, and by 71 are not. The bounds must be in order, left to right and bottom to top, as
// `edgesRound` gives them.
inline bool DrawList::holdsMoved(const Edges& bounds, Vec2 offset) const {
    return cull_.x <= bounds.left + offset.x && bounds.right + offset.x <= cull_.right() &&
           cull_.y <= bounds.bottom + offset.y && bounds.top + offset.y <= cull_.top();
}

// Touching is no miss here, so bounds across the view's edge are neither held nor missed, and
// their boxes need testing one by one.
inline bool DrawList::missesMoved(const Edges& bounds, Vec2 offset) const {
    return bounds.right + offset.x < cull_.x || cull_.right() < bounds.left + offset.x ||
           bounds.top + offset.y < cull_.y || cull_.top() < bounds.bottom + offset.y;
}

inline DrawList::Edges DrawList::edgesRound(std::span<const Edges> boxes) {
    Edges bounds = kNoBounds;
    for (const Edges& box : boxes) {
        // Such a box would stretch the bounds out to `kFar`.
        if (box.left == kFar) continue;
        // A box may have its edges swapped: left 30 and right 10 still count as 10 to 30.
        bounds.left = std::min(bounds.left, std::min(box.left, box.right));
        bounds.right = std::max(bounds.right, std::max(box.left, box.right));
        bounds.bottom = std::min(bounds.bottom, std::min(box.bottom, box.top));
        bounds.top = std::max(bounds.top, std::max(box.bottom, box.top));
    }
    return bounds;
}

// Two opposite corners stand for the whole box, which holds only while it is upright.
inline bool DrawList::showsBox(const Corners& corners) const {
    return shows({corners[0].x, corners[2].x, corners[0].y, corners[2].y});
}

inline bool DrawList::showsPlainPicture(const Affine& upright, Size size) const {
    return shows(edgesOf(upright, {Vec2{}, size}));
}

inline std::uint64_t DrawList::shownUpright(const Affine& upright, std::span<const Edges> boxes) const {
    std::uint64_t shown = 0;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        if (shows(placedEdges(upright, boxes[index]))) shown |= std::uint64_t{1} << index;
    }
    return shown;
}

// Colour and size are tested before the edges are worked out, and `quad` is left alone unless the
// answer is true.
inline bool DrawList::plainPictureQuad(Quad& quad, const Rect& uv, const Affine& upright, Size size,
                                       Color color) const {
    if (!canShow(color, size)) return false;
    const Edges edges = edgesOf(upright, {Vec2{}, size});
    if (!shows(edges)) return false;
    writeBox(quad, edges, uv, shown(color));
    return true;
}

// Edits must come in the order of their places, as `keepUntil` counts the kept quads from
// `editRead_` up to `edit.at`.
inline void DrawList::editAt(const Edit& edit, const QuadRange& added) {
    if (movesAsFound_) {
        keepUntil(edit.at);
        // Only after the quads before the edit are kept may reading skip the removed ones: an edit
        // at 10 that removes 3 goes on from 13.
        editRead_ = edit.at + edit.removed;
        takePending();
    }
    // Added quads wait here either way: for the next `keepUntil`, or for `endEdits` to place them
    // all at once.
    pending_.append(added);
}

}  // namespace kingdom
