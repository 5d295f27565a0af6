/*
 * Drives a client frame by frame, as a player would, and reads back what its screen shows. Input
 * methods pass touches, text or keys to the client's director and then run frames so that it can
 * react. Time passes through `frame`, which moves the stepped clocks and the client together, and
 * `skip`, which moves the clocks alone before one frame. Apart from `start`, `restart`,
 * `setHostility` and the plain accessors, the methods need a client that has started.
 */
#include "drive/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/number.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "offline/server.h"
#include "protocol/in_process_transport.h"
#include "protocol/network.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr double kLongestSettling = 6 * kAnswerTimeout;

// Rounds to the nearest frame, so less than half a frame gives 0.
int framesIn(double seconds) {
    return toInt(std::round(seconds / kFrameInterval));
}

/// Takes a closing "[3]" off `path` and gives its number, or else 1.
int takeOrdinal(std::string_view& path) {
    // "row/use[3]" leaves "row/use" and gives 3. If the brackets hold no number, the path stays
    // whole and the ordinal is 1.
    const std::size_t bracket = path.rfind('[');
    if (bracket == std::string_view::npos || !path.ends_with(']')) return 1;
    const auto ordinal = parseNumber(path.substr(bracket + 1, path.size() - bracket - 2));
    if (ordinal) path = path.substr(0, bracket);
    return toInt(ordinal.value_or(1));
}

}  // namespace

std::string Driver::start(const ClientOptions& options) {
    // The old client goes before the new one starts, so the two never run side by side on the same
    // clocks. If the start fails, `client_` stays null.
    client_.reset();
    options_ = options;
    Client::Started started = Client::start(options_, clocks_);
    client_ = std::move(started.client);
    if (!client_) return started.error;
    setHostility(hostility_);  // the login has not yet left
    settle();
    return "";
}

std::string Driver::restart(const std::function<void()>& meanwhile) {
    client_.reset();
    if (meanwhile) meanwhile();
    // A copy, because `start` assigns its argument to `options_` and would otherwise be handed
    // that very object.
    return start(ClientOptions(options_));
}

void Driver::frame(double seconds) {
    // Another server lives in real time, and its answers must not take longer on our clock than they really do.
    if (!client_->line() && client_->hub().network().pending() > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    // The clocks move first, so the client's frame already sees the new time.
    clocks_.device += seconds;
    client_->frame(seconds);
}

void Driver::step(int frames) {
    for (int done = 0; done < frames; ++done) frame();
}

void Driver::wait(double seconds) {
    step(framesIn(seconds));
}

bool Driver::waitUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the first frame and again after the last: a wait of two
    // frames tests it three times, and a wait of 0 seconds tests it once and runs nothing.
    for (int frames = framesIn(seconds); !condition(); --frames) {
        if (frames <= 0) return false;
        frame();
    }
    return true;
}

void Driver::settle() {
    // The result is dropped, so after `kLongestSettling` this returns even if requests are still
    // pending.
    waitUntil([this] { return client_->hub().network().pending() == 0; }, kLongestSettling);
}

void Driver::skip(double seconds) {
    // The device's clock jumps by `seconds` and then by the frame, while the client is told of one
    // ordinary frame.
    clocks_.device += seconds;
    frame();
}

bool Driver::tap(std::string_view path) {
    const Input& input = client_->director().input();
    waitUntil([&] { return !input.isTouchBlocked() && find(path); });
    // Looked up afresh, since the wait tells only whether its condition held. True means that the
    // node was found, and says nothing about what the tap set off.
    const std::optional<VisibleNode> target = find(path);
    if (target) tap(target->rect.center());
    return target.has_value();
}

void Driver::drag(Vec2 from, Vec2 to, double seconds) {
    Input& input = client_->director().input();
    input.touchBegan(from);
    // At least one frame passes between down and up, even for a tap, whose duration is 0.
    const int frames = std::max(1, framesIn(seconds));
    for (int done = 1; done <= frames; ++done) {
        frame();
        // Over four frames the finger moves to 1/4, 1/2, 3/4 and all of the way, so the last move
        // already lies on `to`. A tap sends no moves.
        if (from != to) input.touchMoved(from + (to - from) * (static_cast<float>(done) / static_cast<float>(frames)));
    }
    input.touchEnded(to);
    frame();
}

void Driver::type(std::string_view text) {
    client_->director().input().textTyped(text);
    frame();
}

void Driver::back() {
    client_->director().input().keyPressed(Key::Back);
    frame();
}

void Driver::setLine(const LineConditions& conditions) {
    // Does nothing when the client has no line of its own to spoil.
    if (client_->line()) client_->line()->setConditions(conditions);
}

void Driver::setHostility(double share) {
    // Remembered even while no client runs; `start` applies it to the next one.
    hostility_ = share;
    if (client_ && client_->server()) client_->server()->setHostility(share);
}

std::vector<VisibleNode> Driver::visible() const {
    std::vector<VisibleNode> all;
    const Node& scene = client_->director().scene();
    // Later children lie on top, so the walk runs backwards. The test comes before the decrement
    // takes effect, which lets an unsigned index stop at 0.
    for (std::size_t index = scene.childCount(); index-- > 0;) {
        const std::vector<VisibleNode> layer = visibleNodes(scene.childAt(index));
        all.insert(all.end(), layer.begin(), layer.end());
    }
    return all;
}

std::optional<VisibleNode> Driver::find(std::string_view path) const {
    int ordinal = takeOrdinal(path);
    for (const VisibleNode& seen : visible()) {
        // The ordinal counts down on matches alone, so "[2]" skips one match and gives the next.
        // "[0]" finds nothing.
        if (matchesPath(*seen.node, path) && --ordinal == 0) return seen;
    }
    return std::nullopt;
}

bool Driver::showsText(std::string_view text) const {
    const std::vector<VisibleNode> nodes = visible();
    return std::any_of(nodes.begin(), nodes.end(), [text](const VisibleNode& seen) {
        // An empty `text` is found in any visible node, so it tells merely that something is
        // visible.
        return seen.node->shownText().find(text) != std::string::npos;
    });
}

std::vector<std::string> Driver::overflowingTexts() const {
    std::vector<std::string> texts;
    for (const VisibleNode& seen : visible()) {
        if (seen.node->overflows()) texts.push_back(seen.node->path() + " \"" + seen.node->shownText() + "\"");
    }
    return texts;
}

}  // namespace kingdom
