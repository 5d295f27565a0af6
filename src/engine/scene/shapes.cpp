/*
 * Cuts flat shapes into quads and clips nodes by a stencil. A polygon, rectangle or circle is cut
 * up once, when it is added, and later draws only hand the kept quads on in that order. Clipping
 * draws the stencil, then the children inside it, then takes the mask away, and tells a running
 * frame record of these steps.
 */
#include "engine/scene/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/scene/frame_record.h"

namespace kingdom {
namespace {

// Each edge spans 7.5 degrees, so at radius 100 its middle lies about 0.2 inside the true circle.
constexpr int kCircleCorners = 48;
/// Keeps the border's point at a sharp corner within a few widths of it.
constexpr float kMinMiterCosine = 0.25f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 leftNormal(Vec2 from, Vec2 to) {
    const Vec2 along = (to - from).normalized();
    return {-along.y, along.x};
}

Vec2 onCircle(Vec2 center, float radius, float radians) {
    return center + Vec2{std::cos(radians), std::sin(radians)} * radius;
}

/// Whether the triangle at a corner of an anticlockwise outline lies inside it.
bool isEar(const std::vector<Vec2>& points, Vec2 a, Vec2 b, Vec2 c) {
    // A negative turn is an inward corner, which cannot be an ear. A turn of zero passes, so
    // corners along a straight edge can be cut off too.
    if (cross(b - a, c - b) < 0) return false;
    return std::none_of(points.begin(), points.end(), [&](Vec2 point) {
        // Compared by place, so a repeated corner does not block its own triangle.
        if (point == a || point == b || point == c) return false;
        return cross(b - a, point - a) >= 0 && cross(c - b, point - b) >= 0 && cross(a - c, point - c) >= 0;
    });
}

}  // namespace

ColorLayer::ColorLayer(Color color) : ColorLayer(color, Director::current().size()) {}

ColorLayer::ColorLayer(Color color, Size size) {
    setColor(color);
    setOpacity(color.a);
    setContentSize(size);
}

void ColorLayer::draw(DrawList& list, const DrawState& state) {
    list.addRect(state, contentRect(), kWhite);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color fill, float borderWidth, Color border) {
    // The fill goes first, so the border, centred on the outline, covers its rim: with width 4, 2
    // lie inside.
    fillPolygon(points, fill);
    if (borderWidth > 0) strokePolygon(points, borderWidth, border);
}

void DrawNode::drawRect(const Rect& rect, Color fill, float borderWidth, Color border) {
    drawPolygon({rect.origin(), {rect.right(), rect.y}, {rect.right(), rect.top()}, {rect.x, rect.top()}}, fill,
                borderWidth, border);
}

void DrawNode::drawCircle(Vec2 center, float radius, Color fill, float borderWidth, Color border) {
    std::vector<Vec2> points;
    points.reserve(kCircleCorners);
    for (int corner = 0; corner < kCircleCorners; ++corner) {
        points.push_back(onCircle(center, radius, 2 * kPi * static_cast<float>(corner) / kCircleCorners));
    }
    drawPolygon(points, fill, borderWidth, border);
}

void DrawNode::fillPolygon(std::vector<Vec2> points, Color color) {
    float area = 0;
    for (std::size_t index = 0; index < points.size(); ++index) {
        area += cross(points[index], points[(index + 1) % points.size()]);
    }
    // The sum is twice the signed area, negative for a clockwise outline, which is turned round
    // because `isEar` expects an anticlockwise one.
    if (area < 0) std::reverse(points.begin(), points.end());

    // Cuts off one ear after another. An outline that crosses itself runs out of ears, and the rest is left out.
    for (std::size_t corner = 0; points.size() >= 3 && corner < points.size();) {
        const Vec2 before = points[(corner + points.size() - 1) % points.size()];
        const Vec2 after = points[(corner + 1) % points.size()];
        if (!isEar(points, before, points[corner], after)) {
            ++corner;
            continue;
        }
        // A triangle goes in as a quad with its last corner doubled. A square gives two of them.
        addQuad(before, points[corner], after, after, color);
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(corner));
        // The cut may have made an ear of a corner passed over before, so the search starts again.
        corner = 0;
    }
}

void DrawNode::strokePolygon(const std::vector<Vec2>& points, float width, Color color) {
    const std::size_t count = points.size();
    const auto miter = [&](std::size_t corner) {
        const Vec2 incoming = leftNormal(points[(corner + count - 1) % count], points[corner]);
        const Vec2 outward = (incoming + leftNormal(points[corner], points[(corner + 1) % count])).normalized();
        // Moves out along the middle of both edges' normals until each side is half a width from
        // its edge. At a right angle with width 4 that is 2 / 0.707, about 2.83; the limit keeps
        // it within two widths.
        return outward * (width / 2 / std::max(kMinMiterCosine, outward.x * incoming.x + outward.y * incoming.y));
    };
    for (std::size_t from = 0; from < count; ++from) {
        const std::size_t to = (from + 1) % count;
        addQuad(points[from] - miter(from), points[to] - miter(to), points[to] + miter(to), points[from] + miter(from),
                color);
    }
}

void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    quads_.push_back({Vertex{a, {}, color}, Vertex{b, {}, color}, Vertex{c, {}, color}, Vertex{d, {}, color}});
}

void DrawNode::draw(DrawList& list, const DrawState& state) {
    for (const Quad& quad : quads_) list.addQuad(state, nullptr, quad);
}

ClippingNode::ClippingNode(const ClippingNode& other)
    : Node(other),
      stencil_(other.stencil_ ? other.stencil_->clone() : nullptr),
      alphaThreshold_(other.alphaThreshold_),
      inverted_(other.inverted_) {}

void ClippingNode::drawSubtree(DrawList& list, const DrawState& state) {
    if (!stencil_) return Node::drawSubtree(list, state);
    FrameRecord* const record = FrameRecord::recording();
    list.beginStencil(stencilThreshold(), inverted_);
    if (record) [[unlikely]]
        record->beginStencil();
    // Of the state only the transform is handed on, so the stencil is placed like a child.
    stencil_->visit(list, state.transform);
    list.endStencil();
    if (record) [[unlikely]]
        record->noteStencil(*this, list);
    if (!list.clip().isEmpty()) {
        Node::drawSubtree(list, state);
    } else if (FrameRecord* const still = FrameRecord::recording()) [[unlikely]] {
        still->noteEmptyStencil(*this, state, list);
    }
    // Runs even when the clip was empty and no child was drawn, since the mask was begun in either
    // case.
    list.popMask();
    // Unless the content spoiled the record.
    if (FrameRecord* const still = FrameRecord::recording()) [[unlikely]]
        still->noteUnstencil(list);
}

}  // namespace kingdom
