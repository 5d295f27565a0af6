/*
 * Ties a view to the stack that closes it, the proxies it hears and the callbacks it hands to
 * commands.
 */
#include "tolmmvc/view.h"

#include <algorithm>

namespace kingdom {

void View::hideSelf() {
    dorv().views().close(*this);
}

void View::bindProxy(const Proxy& proxy) {
    // Proxies are compared by address, so binding the same one twice keeps a single entry.
    if (!isBoundTo(proxy)) proxies_.push_back(&proxy);
}

bool View::isBoundTo(const Proxy& proxy) const {
    return std::find(proxies_.begin(), proxies_.end(), &proxy) != proxies_.end();
}

void View::onTick(std::string_view label, std::function<void()> function) {
    const std::string name = tickEventName(label);
    on(Event<>{name}, std::move(function));
}

Done View::whileOpen(Done::Callback onSuccess, Done::Callback onFailure) const {
    const auto guarded = [this](Done::Callback callback) -> Done::Callback {
        // An absent callback stays absent instead of becoming a wrapper round nothing.
        if (!callback) return {};
        return whileAlive(*this, std::move(callback));
    };
    return {guarded(std::move(onSuccess)), guarded(std::move(onFailure))};
}

bool View::onBack() {
    // Answering false passes the key on to the next view down.
    if (!isModal()) return false;
    hideSelf();
    return true;
}

std::string tickEventName(std::string_view label) {
    return "upTime_" + std::string(label);
}

}  // namespace kingdom
