#pragma once

#include <functional>

#include "game/guide/guide_step.h"

namespace kingdom {

class Node;
class Widget;

/// How one step looks: the dimming round its highlight, the frame, the hand, the speech box and the explainer.
class GuideOverlay {
public:
    /// `layer` stands on the bottom inset and reaches the top of the screen.
    explicit GuideOverlay(Node& layer);

    void show(const GuideStep& step);
    void setVisible(bool visible);
    /// Whether the hand shows and "guideHole" takes touches.
    void setInviting(bool inviting);

    /// The widget "guideHole", which lies on the highlight. Its child "guidePoint" is where the hand points.
    Widget& hole() const { return *hole_; }
    /// Where the hand points, in the screen's points.
    Vec2 pointInWorld() const;

private:
    void dimAround(const GuideStep& step);
    void showSpeech(const GuideStep& step, const GuideSpeech& say);
    void showExplainer(const GuideStep& step, const GuideExplainer& mes);
    void place(Node& box, float useY, const GuideStep& step) const;

    Node& root_;
    Node& looks_;  // rebuilt for each step
    Widget* hole_;
    Node* point_;
    Node* hand_ = nullptr;
    bool wantsHand_ = false;
};

}  // namespace kingdom
