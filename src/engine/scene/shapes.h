#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace kingdom {

/// A rectangle filled with the node's colour and opacity.
class ColorLayer : public Node {
public:
    /// As large as the canvas.
    explicit ColorLayer(Color color);
    ColorLayer(Color color, Size size);

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<ColorLayer>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    bool drawsAsRecorded() const override { return isExactly<ColorLayer>(); }
};

/// Flat shapes in the node's own coordinates, kept until `clear`.
class DrawNode : public Node {
public:
    /// The outline may be concave, but must not cross itself.
    void drawPolygon(const std::vector<Vec2>& points, Color fill, float borderWidth = 0, Color border = kWhite);
    void drawRect(const Rect& rect, Color fill, float borderWidth = 0, Color border = kWhite);
    void drawCircle(Vec2 center, float radius, Color fill, float borderWidth = 0, Color border = kWhite);
    void clear() { quads_.clear(); }
    bool isEmpty() const { return quads_.empty(); }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<DrawNode>(*this); }
    void draw(DrawList& list, const DrawState& state) override;

private:
    void fillPolygon(std::vector<Vec2> points, Color color);
    void strokePolygon(const std::vector<Vec2>& points, float width, Color color);
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);

    std::vector<Quad> quads_;
};

/// Shows its children only where its stencil, a node placed like a child, draws. Without a stencil it shows all.
class ClippingNode : public Node {
public:
    explicit ClippingNode(std::unique_ptr<Node> stencil = nullptr) : stencil_(std::move(stencil)) {}
    ClippingNode(const ClippingNode& other);

    /// The stencil is no part of the scene, so actions do not run on it; it can be moved by hand.
    Node* stencil() const { return stencil_.get(); }

    /// Only stencil pixels whose alpha (0 to 1) is above it let the children through.
    /// At 1, the default, there is no test: the stencil's shapes count whole.
    float alphaThreshold() const { return alphaThreshold_; }
    /// As `DrawList::beginStencil` takes it.
    float stencilThreshold() const { return alphaThreshold_ < 1 ? alphaThreshold_ : DrawList::kNoAlphaTest; }
    void setAlphaThreshold(float threshold) {
        if (threshold == alphaThreshold_) return;
        alphaThreshold_ = threshold;
        noteRedrawn();
    }
    void setInverted(bool inverted) {
        if (inverted == inverted_) return;
        inverted_ = inverted;
        noteRedrawn();
    }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<ClippingNode>(*this); }
    void drawSubtree(DrawList& list, const DrawState& state) override;
    /// The record follows a shape that is drawn again whole, as it may change with nothing in the scene marking it,
    /// and content that is tested inside it; an inverted stencil covers the clip first, which it does not follow.
    bool drawsAsRecorded() const override { return isExactly<ClippingNode>() && !inverted_; }

private:
    std::unique_ptr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace kingdom
