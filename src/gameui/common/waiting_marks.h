#pragma once

#include <memory>

#include "engine/scene/node.h"

/// What shows while something loads. Each mark appears only after a moment, so that a quick answer does not flicker.
namespace kingdom::UICommon {

/// Its origin is its centre. Nothing is seen of it before `show`.
class WaitingMark : public Node {
public:
    /// Starts it afresh.
    virtual void show() = 0;
    void hide() { removeFromParent(); }
};

/// The word "Loading" with running dots.
std::unique_ptr<WaitingMark> getWaitingText();
/// A spinner that turns by frames.
std::unique_ptr<WaitingMark> getWaitingCircle();
/// A spinner that turns by time and starts by itself.
std::unique_ptr<Node> getWaitingCircle2();
/// Turns the node by `step` degrees every `interval` seconds.
void getWaitingCircle3(Node* node, double interval, float step = 5);
/// Turns the node steadily, once in two seconds.
void getWaitingCircle4(Node* node);

/// On a widget that has been set waiting: the last mark that it got.
struct Waiting {
    Weak<WaitingMark> waitingCircle;
};

/// Show a spinner, or the loading text, in the middle of the widget. An earlier mark stays.
WaitingMark* actBtnSetWaiting(Node* widget);
WaitingMark* actBtnSetWaiting2(Node* widget);

}  // namespace kingdom::UICommon
