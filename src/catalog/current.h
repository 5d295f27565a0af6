#pragma once

namespace kingdom {

/// Makes an object the one that free functions such as `lang` and `getConf` reach, for as long as this lives.
/// The newest one counts; they may end in any order. Each thread has its own, for a server behind a listener.
template <class T>
class Current {
public:
    explicit Current(T& object) : object_(&object), older_(newest_) { newest_ = this; }
    ~Current() {
        Current** link = &newest_;
        while (*link != this) link = &(*link)->older_;
        *link = older_;
    }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

    /// Null while there is none.
    static T* get() { return newest_ ? newest_->object_ : nullptr; }

private:
    static inline thread_local Current* newest_ = nullptr;

    T* object_;
    Current* older_;
};

}  // namespace kingdom
