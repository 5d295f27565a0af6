#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/weak.h"
#include "tolmmvc/handler.h"

namespace kingdom {

/// Event handlers by event name, each of which ends with its owner.
class Listeners {
public:
    struct Entry {
        std::string event;
        Weak<const Tracked> owner;
        std::unique_ptr<const Handler> handler;
    };
    /// Shared, so that a dispatch keeps its handlers whatever they close or remove.
    using Entries = std::vector<std::shared_ptr<const Entry>>;

    template <class... Args>
    void add(const Tracked& owner, Event<Args...> event, typename TypedHandler<Args...>::Function function) {
        add(owner, event.name, std::make_unique<TypedHandler<Args...>>(std::move(function)));
    }

    /// Appends the living handlers of `event` to `found`, oldest first.
    void collect(std::string_view event, Entries& found) const;

private:
    void add(const Tracked& owner, std::string_view event, std::unique_ptr<const Handler> handler);

    Entries entries_;
};

}  // namespace kingdom
