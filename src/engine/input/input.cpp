/*
 * Turns touches, the wheel, keys and text into calls on the listeners of scene nodes. `touchBegan`
 * offers a touch from front to back, and the listeners that accept it become `claims_`, which hear
 * its moves and its end or cancellation. Keys and text go to the one focused node instead. Since a
 * handler may change the scene or call back into this class, lists are copied or emptied before
 * handlers run, and claims are tested again before each call.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/scene/node.h"

namespace kingdom {
namespace {

/// Takes the handler by value, since it may replace itself.
template <class... Params, class... Args>
void notify(std::function<void(Params...)> handler, const Args&... args) {
    if (handler) handler(args...);
}

}  // namespace

// A claim keeps its listener alive after the node has dropped it, so the pointer alone proves
// nothing; the node's own list decides.
bool Input::Claim::isValid() const {
    const auto* own = node ? node->touchListeners() : nullptr;
    return own && std::find(own->begin(), own->end(), listener) != own->end();
}

// Gathers listeners front to back, relying on children sorted by ascending `zOrder`: children at
// -1, 0 and 2 give 2, 0, the node itself, then -1. A clipping node that misses the point starts at
// index 0, which skips its children but not its own listeners. Otherwise bounds are not tested, so
// `began` must judge the location.
void Input::collect(Node& node, Vec2 location, std::vector<Claim>& found) {
    if (!node.isVisible()) return;
    std::size_t index = node.isClipping() && !node.containsWorldPoint(location) ? 0 : node.childCount();
    for (; index > 0 && node.childAt(index - 1).zOrder() >= 0; --index)
        collect(node.childAt(index - 1), location, found);
    if (const auto* listeners = node.touchListeners()) {
        for (auto listener = listeners->rbegin(); listener != listeners->rend(); ++listener) {
            found.push_back({&node, *listener});
        }
    }
    for (; index > 0; --index) collect(node.childAt(index - 1), location, found);
}

std::vector<Input::Claim> Input::listenersAt(Vec2 location) const {
    std::vector<Claim> found;
    collect(scene_, location, found);
    return found;
}

void Input::touchBegan(Vec2 location) {
    touchCancelled();
    if (blocked_) return;
    if (focus_ && !focus_->containsWorldPoint(location)) clearFocus();

    const Touch touch{location, location, location};
    touch_ = touch;
    // The outer optional records that the touch was swallowed, and stays set even if the
    // swallowing node is then destroyed.
    std::optional<Weak<Node>> swallower;
    for (const Claim& offer : listenersAt(location)) {
        if (!offer.isValid() || !offer.node->isShown()) continue;
        const TouchListener& listener = *offer.listener;
        // After a swallow, only a listener that watches descendants, on a node above the
        // swallower, is still offered the touch.
        if (swallower && !(listener.watchesDescendants && *swallower && (*swallower)->isDescendantOf(*offer.node))) {
            continue;
        }
        if (const auto began = listener.began; began && !began(touch)) continue;
        // This `began` ended the touch itself. Its claim was not yet in `claims_`, so the
        // cancellation passed it by and is sent here.
        if (!touch_) return cancel({offer}, touch);
        claims_.push_back(offer);
        if (listener.swallows && !swallower) swallower = offer.node;
    }
}

void Input::touchMoved(Vec2 location) {
    if (!touch_ || location == touch_->location) return;
    touch_->moveTo(location);
    const Touch touch = *touch_;
    for (const Claim& claim : std::vector(claims_)) {
        // An earlier handler in this loop may have called `takeTouch`; a listener that lost its
        // claim that way must hear no further move.
        const bool kept = std::any_of(claims_.begin(), claims_.end(),
                                      [&](const Claim& other) { return other.listener == claim.listener; });
        if (kept && claim.isValid() && claim.node->isInScene()) notify(claim.listener->moved, touch);
    }
}

void Input::touchEnded(Vec2 location) {
    if (!touch_) return;
    // Emptied before any handler runs, so a handler that asks finds no touch in progress and may
    // begin another.
    Touch touch = *std::exchange(touch_, std::nullopt);
    touch.moveTo(location);
    for (const Claim& claim : std::exchange(claims_, {})) {
        if (!claim.isValid()) continue;
        notify(claim.node->isInScene() ? claim.listener->ended : claim.listener->cancelled, touch);
    }
    finish(touch);
}

void Input::touchCancelled() {
    const auto touch = std::exchange(touch_, std::nullopt);
    if (!touch) return;
    cancel(std::exchange(claims_, {}), *touch);
    finish(*touch);
}

void Input::finish(const Touch& touch) {
    for (const auto& follower : std::exchange(followers_, {})) follower(touch);
}

void Input::followToEnd(std::function<void(const Touch&)> handler) {
    if (touch_ && handler) followers_.push_back(std::move(handler));
}

void Input::takeTouch(const Node& keeper) {
    if (!touch_) return;
    std::vector<Claim> losers;
    // `claims_` is rebuilt with the keeper's claims before the losers hear anything, so their
    // handlers already see the new state.
    for (Claim& claim : std::exchange(claims_, {})) (claim.node == &keeper ? claims_ : losers).push_back(claim);
    touch_->taken = true;
    cancel(losers, *touch_);
}

// The touch is taken by value because `takeTouch` passes `*touch_`, which a handler may empty
// midway.
void Input::cancel(const std::vector<Claim>& claims, Touch touch) {
    for (const Claim& claim : claims) {
        if (claim.isValid()) notify(claim.listener->cancelled, touch);
    }
}

void Input::wheelTurned(Vec2 location, float notches) {
    if (blocked_ || touch_) return;
    for (const Claim& offer : listenersAt(location)) {
        if (!offer.isValid()) continue;
        const auto wheel = offer.listener->wheel;
        // A listener without a wheel handler stops the wheel only if it would swallow any touch,
        // having no `began` to refuse one.
        if (wheel ? wheel(location, notches) : offer.listener->swallows && !offer.listener->began) return;
    }
}

void Input::addBackHandler(const Tracked& owner, std::function<bool()> handler) {
    std::erase_if(backHandlers_, [](const BackHandler& entry) { return !entry.owner; });
    backHandlers_.push_back({&owner, std::move(handler)});
}

void Input::goBack() {
    if (focus()) return clearFocus();
    if (blocked_) return;
    for (const BackHandler& entry : std::vector(backHandlers_.rbegin(), backHandlers_.rend())) {
        if (entry.owner && entry.handler()) return;
    }
}

void Input::keyPressed(Key key) {
    if (key == Key::Back) return goBack();
    if (const auto listener = focusedListener()) notify(listener->key, key);
}

void Input::textTyped(std::string_view text) {
    if (const auto listener = focusedListener()) notify(listener->text, utf8::repaired(text));
}

void Input::textComposed(std::string_view text) {
    if (const auto listener = focusedListener()) notify(listener->composition, utf8::repaired(text));
}

void Input::setFocus(Node& node, TextListener listener) {
    // `clearFocus` runs the old `focusLost`, which may remove `node`; the weak pointer is then
    // null instead of dangling.
    const Weak<Node> next(&node);
    if (focus_ != &node) clearFocus();
    focus_ = next;
    textListener_ = std::make_shared<TextListener>(std::move(listener));
}

void Input::clearFocus() {
    const auto listener = std::exchange(textListener_, nullptr);
    // Both members are emptied first, so `focusLost` may set a new focus without losing it here. A
    // node already destroyed reads as null, and its `focusLost` is not called.
    if (std::exchange(focus_, nullptr)) notify(listener->focusLost);
}

Node* Input::focus() const {
    return focus_ && focus_->isShown() ? focus_.get() : nullptr;
}

std::shared_ptr<TextListener> Input::focusedListener() const {
    return focus() ? textListener_ : nullptr;
}

void Input::update() {
    // Tests the listener, not `focus_`, since a destroyed node leaves `focus_` null with its
    // listener still held.
    if (textListener_ && !focus()) clearFocus();
}

}  // namespace kingdom
