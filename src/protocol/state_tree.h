#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/weak.h"
#include "protocol/record.h"

namespace kingdom {

class NumberRanges;

/// Everything that the server has told the client, and who wants to hear of more.
/// Parts are named by the keys in the header of their records: `sc::hero` is a group, `sc::hero.heroList` a field of
/// it. A reference to a group or field is good for as long as the tree lives.
class StateTree {
public:
    StateTree();
    ~StateTree();
    StateTree(const StateTree&) = delete;
    StateTree& operator=(const StateTree&) = delete;

    /// Holds its defaults until it has been received.
    template <class T>
    T& get(const StateKey<T>& key) {
        return *static_cast<T*>(address(key.place_));
    }
    template <class T>
    const T& get(const StateKey<T>& key) const {
        return *static_cast<const T*>(address(key.place_));
    }

    /// As `get`, for a holder that may outlive the tree: the records stay until the last holder lets them go.
    template <class T>
    std::shared_ptr<T> share(const StateKey<T>& key) {
        return std::shared_ptr<T>(root_, &get(key));
    }

    /// Whether it has been received since the last reset. Further down, ask `wasReceived`.
    template <class T>
    bool has(const StateKey<T>& key) const {
        return has(key.place_);
    }

    /// Null until it has been received.
    template <class T>
    T* find(const StateKey<T>& key) {
        return has(key) ? &get(key) : nullptr;
    }
    template <class T>
    const T* find(const StateKey<T>& key) const {
        return has(key) ? &get(key) : nullptr;
    }

    /// While `owner` lives, runs `onArrival` once for each answer that brings this part, changed or not: after the
    /// whole answer has been applied and before the request's own callback. Earlier subscriptions run first.
    template <class T>
    void subscribe(const StateKey<T>& key, const Tracked& owner, std::function<void()> onArrival) {
        subscribe(key.place_, owner, std::move(onArrival));
    }

    /// Applies `{group: {field: value}}` as the "set" or the "update" of an answer would be, and tells the subscribers.
    /// For tests, saves and scenarios, so an unknown field is logged. False, with nothing changed, for broken JSON.
    bool set(std::string_view groupsJson);
    bool update(std::string_view groupsJson);

    /// From now on, a number that lies outside the range that `ranges` gives its field is not taken: the value before
    /// stays, and the first such value of each field is logged. The client's tree holds the numbers that screens show
    /// so; the built-in server's does not, for it refuses a save or scenario that holds one.
    void holdToRanges(std::shared_ptr<const NumberRanges> ranges) { ranges_ = std::move(ranges); }
    const NumberRanges* ranges() const { return ranges_.get(); }

    /// Back to the defaults with nothing received, for a new login. Subscriptions stay, and are not told.
    void reset();

    /// What a `set` or an `update` brought.
    struct Applied {
        std::vector<StatePlace> arrived;
        std::size_t mismatches = 0;  ///< values of the wrong kind for their field, each of which stayed as it was
    };

    /// For code that works by descriptor.
    void* root() const { return root_.get(); }
    void* address(StatePlace place) const;
    bool has(StatePlace place) const;
    void subscribe(StatePlace place, const Tracked& owner, std::function<void()> onArrival);
    void announce(const std::vector<StatePlace>& arrived);
    /// `set` or `update`; nothing for broken JSON.
    std::optional<Applied> apply(std::string_view groupsJson, bool whole);

private:
    struct Subscription;

    std::shared_ptr<void> root_;
    std::vector<std::shared_ptr<Subscription>> subscriptions_;
    std::shared_ptr<const NumberRanges> ranges_;
};

}  // namespace kingdom
