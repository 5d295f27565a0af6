/*
 * Looks up commands and views by path, runs their handlers, and turns failed requests into toasts
 * and events. Commands and view openers sit in two tables that share one lookup, which logs a path
 * that is unknown or declared with other arguments. A network failure goes to `report`, which
 * stores its snapshot, shows the toast and then informs the listeners of `PopupProxy`.
 */
#include "tolmmvc/hub.h"

#include <algorithm>
#include <cassert>

#include "base/log.h"
#include "base/string_tools.h"
#include "catalog/lang.h"
#include "catalog/text_key.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input/input.h"
#include "engine/scheduler.h"
#include "protocol/network.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr std::string_view kRefusedText = "network.refused";
constexpr std::size_t kLoggedKeyCharacters = 80;  // a broken server may send a key of any length

/// The toast of a failed request: its catalogue text, or the server's own sentence. A key that has no text here
/// comes from a newer or a broken server, and means nothing to the player, who reads a general text instead; so does
/// a blank message, which would toast nothing at all.
std::string failureText(std::string_view message) {
    const bool blank = trimmed(message).empty();
    // A plain sentence passes as it is, and a text key passes only if the catalogue has it.
    if (!blank && (!isTextKey(message) || hasText(message))) return tools::setLangForConf(message);
    logWarning("A request was refused with the unknown text key \"{}\"", message.substr(0, kLoggedKeyCharacters));
    return lang(kRefusedText);
}

}  // namespace

Hub& dorv() {
    assert(Current<Hub>::get());
    return *Current<Hub>::get();
}

ConfigValues& Config() {
    return dorv().config();
}

Hub::Hub(Director& director, Network& network, StateTree& state)
    : director_(director), network_(network), state_(state), views_(std::make_unique<ViewStack>(director.scene())) {
    config_.LIUHAI = director.insets().top;
    config_.LIUDI = director.insets().bottom;
    director.input().addBackHandler(*this, [this] { return views_->goBack(); });
    network.setFailureHandler(whileAlive(*this, [this](const RequestFailure& failure) { report(failure); }));
    defineGameKeys();
}

Hub::~Hub() {
    // Views refer to nodes and proxies, nodes to proxies, and a proxy to those that were made before it.
    retire();
    // The new, empty stack is in place before the old one is destroyed, so code that asks for
    // `views()` while the old views go still finds a stack.
    views_ = std::make_unique<ViewStack>(director_.scene());
    director_.clearScene();
    // Newest first, one at a time, as a vector promises no such order by itself. The path entry
    // goes before its proxy, so a lookup during the destruction cannot return a proxy that is half
    // gone.
    while (!proxies_.empty()) {
        std::erase_if(proxyByPath_, [this](const auto& entry) { return entry.second == proxies_.back().get(); });
        proxies_.pop_back();
    }
}

Proxy* Hub::getProxy(std::string_view path) const {
    const auto found = proxyByPath_.find(path);
    return found == proxyByPath_.end() ? nullptr : found->second;
}

// The proxy is fully constructed by now, so those that its constructor asked for already stand
// ahead of it in `proxies_`. The destructor's reverse order rests on that.
Proxy& Hub::addProxy(std::string_view path, std::unique_ptr<Proxy> proxy) {
    proxyByPath_.emplace(path, proxy.get());
    return *proxies_.emplace_back(std::move(proxy));
}

bool Hub::command(std::string_view path, TextArguments arguments) {
    return runWithTexts(commands_, path, arguments);
}

bool Hub::show(std::string_view path, TextArguments arguments) {
    // Noted before the handler runs, so a defined path counts as shown even when its arguments
    // turn out not to fit.
    noteShown(path);
    return runWithTexts(openers_, path, arguments);
}

void Hub::noteShown(std::string_view path) {
    if (openers_.contains(path) && !everShown_.contains(path)) everShown_.emplace(path);
}

void Hub::hide(std::string_view path) {
    if (View* view = views_->find(path)) views_->close(*view);
}

std::vector<std::string> Hub::viewPool() const {
    std::vector<std::string> paths;
    for (const auto& view : views_->open()) paths.push_back(view->path());
    return paths;
}

std::vector<std::string> Hub::definedViews() const {
    std::vector<std::string> paths;
    for (const auto& opener : openers_) paths.push_back(opener.first);
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::shared_ptr<const Handler> Hub::find(const Handlers& handlers, std::string_view path, Signature signature) {
    const auto found = handlers.find(path);
    if (found == handlers.end()) {
        logMissing("There is no command or view {}", path);
        return nullptr;
    }
    // A null signature skips this test: calls with texts have no types to compare, and the handler
    // checks each text itself. For typed calls it guards the cast in `TypedHandler::from`.
    if (signature && found->second->signature() != signature) {
        logMissing("{} is declared twice, with different arguments", path);
        return nullptr;
    }
    return found->second;
}

bool Hub::runWithTexts(const Handlers& handlers, std::string_view path, TextArguments arguments) {
    const std::shared_ptr<const Handler> handler = find(handlers, path, nullptr);
    if (!handler) return false;
    if (handler->runWithTexts(arguments)) return true;
    logMissing("{} does not take these {} arguments", path, arguments.size());
    return false;
}

void Hub::defineGameKeys() {
    define(GameKey::TIP, [this](const std::string& text) { getProxy<PopupProxy>().update(showTip, text); });
    define(GameKey::ka, [this](double seconds) { blockTouches(seconds); });
    define(GameKey::sound, [this](const std::string& path) { director_.audio().playEffect(path); });
}

void Hub::report(const RequestFailure& failure) {
    // A failure without a snapshot leaves the last stored exchange in place.
    if (!failure.snapshot.empty()) config_.HTTP_ERROR = failure.snapshot;
    command(GameKey::TIP, failureText(failure.message));
    // The pointer is good only during this call, so a handler that needs the failure later has to
    // copy what it wants.
    getProxy<PopupProxy>().update(requestFailed, &failure);
}

void Hub::blockTouches(double seconds) {
    // Replacing the lifetime drops the timer of the running block, which could otherwise lift the
    // new one too early. A block of 5 seconds, followed after 4 by one of 3, ends at second 7 and
    // not at 5.
    touchBlock_ = std::make_unique<Lifetime>();
    director_.input().setTouchBlocked(seconds > 0);
    if (seconds <= 0) return;
    director_.scheduler().after(*touchBlock_, seconds, [this] { director_.input().setTouchBlocked(false); });
}

}  // namespace kingdom
