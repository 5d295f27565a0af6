#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/prefetch.h"
#include "base/small_blocks.h"

namespace kingdom {

/// Base of everything that callbacks and other objects may point at without owning it: nodes, views, holders.
/// Its weak handles go dead when it is destroyed, or earlier when it is retired ahead of a deferred destruction.
class Tracked {
public:
    /// False once the object has been retired.
    bool isAlive() const { return !retired_; }

protected:
    Tracked() = default;
    /// A copy is another object, so it starts without handles.
    Tracked(const Tracked&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): nothing is assigned.
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked() { retire(); }

    /// Kills every handle, those made later included.
    void retire() {
        retired_ = true;
        if (alive_) *alive_ = false;
    }

private:
    template <class T>
    friend class Weak;

    const std::shared_ptr<bool>& aliveFlag() const {
        if (!alive_) alive_ = makeSmallShared<bool>(!retired_);
        return alive_;
    }

    mutable std::shared_ptr<bool> alive_;  // made by the first handle: most objects never get one
    bool retired_ = false;
};

/// A pointer to a `Tracked` object that reads as null once the object has gone. Test it before each use.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(U* object) : object_(object) {
        if (object) alive_ = static_cast<const Tracked*>(object)->aliveFlag();
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& other) : object_(other.get()), alive_(other.alive_) {}

    T* get() const { return alive_ && *alive_ ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Asks the cache for the object ahead of its use. The object may be gone: nothing is read.
    void prefetch(std::size_t bytes = 1) const { kingdom::prefetch(object_, bytes); }

    friend bool operator==(const Weak& handle, const T* object) { return handle.get() == object; }

private:
    template <class U>
    friend class Weak;

    T* object_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

template <class T>
Weak(T*) -> Weak<T>;

/// Wraps `callback` so that calling it does nothing once `owner` has gone.
template <class Callback>
auto whileAlive(const Tracked& owner, Callback callback) {
    return [handle = Weak<const Tracked>(&owner), callback = std::move(callback)](auto&&... args) mutable
           -> decltype(void(std::declval<Callback&>()(std::forward<decltype(args)>(args)...))) {
        if (handle) callback(std::forward<decltype(args)>(args)...);
    };
}

/// A member that gives any class a lifetime for `whileAlive` and for timers.
class Lifetime : public Tracked {};

}  // namespace kingdom
