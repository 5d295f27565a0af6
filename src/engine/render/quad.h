#pragma once

#include <array>
#include <cstddef>

#include "engine/geometry.h"

namespace kingdom {

/// A box's corners, in order round its edge from the one at its origin: where a quad stands.
using Corners = std::array<Vec2, 4>;
static_assert(sizeof(Corners) == 8 * sizeof(float), "placed as four numbers to a register, two corners");

/// How one corner of a quad looks: its place in the texture, 0 to 1 from the texture's top left corner, and its
/// colour, premultiplied.
struct CornerLooks {
    Vec2 uv;
    Color color;
};
static_assert(sizeof(CornerLooks) == 12, "the stride of the texture coordinates and colours as they are drawn");

/// How a quad looks, corner by corner, in the order of its `Corners`.
using QuadLooks = std::array<CornerLooks, 4>;

struct Vertex {
    Vec2 position;
    Vec2 uv;  ///< 0 to 1, from the texture's top left corner
    Color color;
};

/// A whole quad, its corners with their looks, in order round the edge: the form in which quads are built one at a
/// time and compared. A draw list keeps the corners and the looks apart (`QuadStore`).
using Quad = std::array<Vertex, 4>;

inline Corners cornersOf(const Quad& quad) {
    return {quad[0].position, quad[1].position, quad[2].position, quad[3].position};
}

inline QuadLooks looksOf(const Quad& quad) {
    return {CornerLooks{quad[0].uv, quad[0].color}, CornerLooks{quad[1].uv, quad[1].color},
            CornerLooks{quad[2].uv, quad[2].color}, CornerLooks{quad[3].uv, quad[3].color}};
}

inline Quad quadOf(const Corners& corners, const QuadLooks& looks) {
    Quad quad;
    for (std::size_t corner = 0; corner < quad.size(); ++corner) {
        quad[corner] = {corners[corner], looks[corner].uv, looks[corner].color};
    }
    return quad;
}

/// Where a quad of a `QuadStore` is written: its corners and its looks, which lie apart.
struct QuadPlace {
    Corners& corners;
    QuadLooks& looks;

    void set(const Quad& quad) const {
        corners = cornersOf(quad);
        looks = looksOf(quad);
    }
};

}  // namespace kingdom
