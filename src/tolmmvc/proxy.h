#pragma once

#include <string_view>

#include "base/weak.h"
#include "tolmmvc/listeners.h"

namespace kingdom {

/// Owns one feature's client-side state and tells the views when it changes. The hub makes one of each kind, on the
/// first `getProxy`; a subclass names itself in `static constexpr std::string_view kPath`.
class Proxy : public Tracked {
public:
    Proxy() = default;
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    virtual ~Proxy() = default;

    /// Runs the event's handlers: first the subscribers', then those of every open view bound to this proxy, oldest
    /// first. A view that a handler opens does not hear it, nor does one that a handler has closed.
    template <class... Args, class... Given>
    void update(Event<Args...> event, const Given&... given) const {
        for (const auto& entry : listenersOf(event.name)) {
            if (!entry->owner) continue;
            if (const auto* handler = TypedHandler<Args...>::from(entry->handler.get())) {
                handler->run(given...);
            } else {
                logMismatch(event.name);
            }
        }
    }

    /// Lets something that is not a view (another proxy, a widget) hear an event for as long as `owner` lives.
    template <class... Args>
    void subscribe(const Tracked& owner, Event<Args...> event, typename TypedHandler<Args...>::Function function) {
        subscribers_.add(owner, event, std::move(function));
    }

private:
    Listeners::Entries listenersOf(std::string_view event) const;
    static void logMismatch(std::string_view event);

    Listeners subscribers_;
};

}  // namespace kingdom
