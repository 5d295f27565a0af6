#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/weak.h"
#include "engine/input/touch.h"

namespace kingdom {

class Node;

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End };

/// What the node with the text focus hears. Every handler is optional.
struct TextListener {
    /// Typed, pasted or committed text, as valid UTF-8.
    std::function<void(std::string_view)> text;
    /// What the input method shows before it commits; empty when that ends.
    std::function<void(std::string_view)> composition;
    /// Every key but `Back`, which ends the focus.
    std::function<void(Key)> key;
    std::function<void()> focusLost;
};

/// Hands the player's touches, keys and text to the scene. The window, a script or a test feeds it.
/// One touch is followed at a time. Handlers may remove any node or listener, their own included.
class Input {
public:
    explicit Input(Node& scene) : scene_(scene) {}

    void touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void touchCancelled();
    void wheelTurned(Vec2 location, float notches);
    void keyPressed(Key key);
    void textTyped(std::string_view text);
    void textComposed(std::string_view text);

    /// The touch in progress, if any.
    const std::optional<Touch>& touch() const { return touch_; }
    /// Cancels the touch in progress for the listeners of every node but `keeper`: a drag has become a scroll. They
    /// hear it as `taken`.
    void takeTouch(const Node& keeper);
    /// Calls `handler` once, when the touch in progress ends or is cancelled, with its last position: a control that
    /// lost the touch may still judge it by where the finger was lifted. Without a touch, nothing is called.
    void followToEnd(std::function<void(const Touch&)> handler);

    /// While blocked, new touches, the wheel and the back key are refused; a touch in progress finishes.
    void setTouchBlocked(bool blocked) { blocked_ = blocked; }
    bool isTouchBlocked() const { return blocked_; }

    /// The newest handler whose owner lives hears the back key first; true ends the dispatch.
    void addBackHandler(const Tracked& owner, std::function<bool()> handler);

    /// Sends text to `node` until the focus is cleared: by a call, the back key, a touch that begins outside
    /// the node, or the node no longer being shown.
    void setFocus(Node& node, TextListener listener);
    void clearFocus();
    Node* focus() const;

    /// Once a frame: ends the focus of a node that is no longer shown.
    void update();

private:
    struct Claim {
        Weak<Node> node;
        std::shared_ptr<TouchListener> listener;

        bool isValid() const;
    };
    struct BackHandler {
        Weak<const Tracked> owner;
        std::function<bool()> handler;
    };

    static void collect(Node& node, Vec2 location, std::vector<Claim>& found);
    void finish(const Touch& touch);
    std::vector<Claim> listenersAt(Vec2 location) const;
    void cancel(const std::vector<Claim>& claims, Touch touch);
    void goBack();
    std::shared_ptr<TextListener> focusedListener() const;

    Node& scene_;
    std::optional<Touch> touch_;
    std::vector<Claim> claims_;
    std::vector<std::function<void(const Touch&)>> followers_;  // of the touch in progress, to its end
    bool blocked_ = false;
    std::vector<BackHandler> backHandlers_;
    Weak<Node> focus_;
    std::shared_ptr<TextListener> textListener_;
};

}  // namespace kingdom
