#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/weak.h"
#include "tolmmvc/done.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/listeners.h"

namespace kingdom {

class Node;

/// One opening of a screen or dialog. A subclass
///  - takes the arguments of its `ViewKey` in its constructor,
///  - names its `static constexpr ViewStyle kStyle`,
///  - builds itself under `root()` in `void using_(SomeProxy&, OtherProxy&...)`, and is bound to those proxies.
/// Closing runs `used()`, then ends its handlers, timers and pending callbacks; it is destroyed after the frame.
class View : public Tracked {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View() = default;

    const std::string& path() const { return path_; }
    ViewStyle style() const { return style_; }
    /// Whether it keeps touches from the views below.
    bool isModal() const { return style_ == ViewStyle::Screen || style_ == ViewStyle::Dialog; }

    /// As large as the canvas, and in the scene from before `using_` until after `used`. A destructor must leave the
    /// view's nodes alone: they are freed first.
    Node& root() const { return *root_; }

    void hideSelf();

    /// From now on the view hears this proxy's events.
    void bindProxy(const Proxy& proxy);
    bool isBoundTo(const Proxy& proxy) const;

    /// Handles an event from any proxy that the view is bound to.
    template <class... Args>
    void on(Event<Args...> event, typename TypedHandler<Args...>::Function function) {
        listeners_.add(*this, event, std::move(function));
    }

    /// Handles the ticks of the countdown with this label, which the time proxy sends once a second.
    void onTick(std::string_view label, std::function<void()> function);

    template <class... Args, class... Given>
    void command(Command<Args...> key, Given&&... given) {
        dorv().command(key, std::forward<Given>(given)...);
    }

    /// Callbacks for a command that do nothing once this view has closed.
    Done whileOpen(Done::Callback onSuccess, Done::Callback onFailure = {}) const;

    const Listeners& listeners() const { return listeners_; }

protected:
    /// Saves or releases what the view holds beyond its nodes, which are all still there.
    virtual void used() {}

    /// The back key, offered from the top view down until one answers true. Screens and dialogs close.
    virtual bool onBack();

private:
    friend class ViewStack;

    std::string path_;
    ViewStyle style_ = ViewStyle::Screen;
    Node* root_ = nullptr;
    std::vector<const Proxy*> proxies_;
    Listeners listeners_;
};

/// The name of the event that carries the ticks of the countdown `label`.
std::string tickEventName(std::string_view label);

}  // namespace kingdom
