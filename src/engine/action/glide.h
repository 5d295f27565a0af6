#pragma once

#include "engine/geometry.h"
#include "engine/scene/node.h"

namespace kingdom {

/// Exactly `from` at 0 but not always `to` at 1: for a progress known to stay short of 1.
inline Vec2 blend(Vec2 from, Vec2 to, double progress) {
    const auto along = [progress](double start, double end) { return start + (end - start) * progress; };
    return {along(from.x, to.x), along(from.y, to.y)};
}

/// Exactly `from` at 0 and `to` at 1, and beyond them for an ease that overshoots. Unlike `std::lerp` it does not
/// branch on which of the two is larger, which no branch predictor guesses for thousands of nodes that move every way.
inline Vec2 mix(Vec2 from, Vec2 to, double progress) {
    return progress == 1 ? to : blend(from, to, progress);
}

/// The state of a move along a straight line: all that a frame's step of it reads and writes besides the node, so
/// that the runner can keep a copy beside the run and step that while the move is the run's current step.
struct Glide {
    Vec2 from;
    /// Where the move last put the node; a move by an offset takes in whatever else moved the node since.
    Vec2 last;
    /// Where the move leads, or how far.
    Vec2 value;
    bool by = false;

    /// As the move begins, from where the node stands.
    void begin(Vec2 position) { from = last = position; }
    /// The same for a move that leads as `way` does, written field by field and without reading what stood there:
    /// built whole and then copied, it was read back from the stack in a piece that spanned two of the stores that had
    /// built it, which is where a hand-over's samples lay.
    void begin(const Glide& way, Vec2 position) {
        value = way.value;
        by = way.by;
        begin(position);
    }

    /// Works out `last` for `progress` (0 to 1) from the node's position, without placing the node.
    void advance(Vec2 position, double progress) {
        if (by) from += position - last;
        last = mix(from, by ? from + value : value, progress);
    }

    void show(NodeSpot& spot, double progress) {
        advance(spot.position, progress);
        spot.setPosition(last);
    }
    void show(Node& node, double progress) { show(node.spot(), progress); }
};

}  // namespace kingdom
