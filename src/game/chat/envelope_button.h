#pragma once

#include "engine/geometry.h"
#include "game/chat/chat_message.h"

namespace kingdom {

class Widget;
struct Touch;

/// The floating button that sends a red envelope to the world or the alliance. It can be dragged about, and starts
/// from the layout's place at every opening.
class EnvelopeButton {
public:
    /// The button's parent must stand on the bottom inset.
    explicit EnvelopeButton(Widget& button);
    EnvelopeButton(const EnvelopeButton&) = delete;
    EnvelopeButton& operator=(const EnvelopeButton&) = delete;

    void showOn(ChatPage page);
    /// It shows on the world's and the alliance's pages in this opening.
    bool isOffered() const { return enabled_; }

private:
    Vec2 pointOf(const Touch& touch) const;
    Vec2 correctPos(Vec2 point) const;
    bool press(const Touch& touch);
    void move(const Touch& touch);
    void release(const Touch& touch);
    void onRedEnvelopeBtn() const;

    Widget& button_;
    bool enabled_;
    ChatPage page_ = ChatPage::World;

    double touchTime_ = 0;  // the device clock's whole second
    bool awaitsFirstMove_ = false;
    bool dragging_ = false;
};

}  // namespace kingdom
