#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/string_tools.h"
#include "base/weak.h"
#include "catalog/current.h"
#include "tolmmvc/config.h"
#include "tolmmvc/handler.h"
#include "tolmmvc/keys.h"
#include "tolmmvc/view_stack.h"

namespace kingdom {

class Director;
class Network;
class Proxy;
class StateTree;
struct RequestFailure;

/// The game server that the player is on; zero before the login.
struct ServerIdentity {
    double id = 0;
    double openTime = 0;
};

/// The framework's centre, one to a client: it hands out the proxies, runs the commands and opens the views.
class Hub : public Tracked {
public:
    /// Becomes the current hub, `dorv()`, for as long as it lives.
    Hub(Director& director, Network& network, StateTree& state);
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    Director& director() const { return director_; }
    Network& network() const { return network_; }
    StateTree& state() const { return state_; }
    ConfigValues& config() { return config_; }

    ServerIdentity serverinfo;

    // Proxies

    /// Made on the first call. One that listens for the server's state must be asked for before the login.
    template <class P>
    P& getProxy() {
        Proxy* proxy = getProxy(P::kPath);
        return static_cast<P&>(proxy ? *proxy : addProxy(P::kPath, std::make_unique<P>()));
    }
    /// Null when no proxy of that dotted name has been made.
    Proxy* getProxy(std::string_view path) const;

    // Commands

    /// A later definition replaces an earlier one.
    template <class... Args>
    void define(Command<Args...> key, typename TypedHandler<Args...>::Function function) {
        commands_[std::string(key.path)] = std::make_shared<TypedHandler<Args...>>(std::move(function));
    }

    template <class... Args, class... Given>
    void command(Command<Args...> key, Given&&... given) {
        run<Args...>(commands_, key.path, std::forward<Given>(given)...);
    }
    /// For a path that comes from data. An unknown one, or arguments that do not fit, are logged and give false.
    bool command(std::string_view path, TextArguments arguments = {});
    bool hasCommand(std::string_view path) const { return commands_.contains(path); }

    // Views

    /// `show(key, args...)` will make a `V(args...)`, bind it to the proxies that its `using_` takes and call that.
    template <class V, class... Args>
    void defineView(ViewKey<Args...> key) {
        openers_[std::string(key.path)] = std::make_shared<TypedHandler<Args...>>([this, key](Args... args) {
            auto view = std::make_unique<V>(std::move(args)...);
            V& opened = *view;
            views().push(key.path, V::kStyle, std::move(view), [&] { build(opened, &V::using_); });
        });
    }

    /// `show(key, args...)` will run `open(args...)`, which shows some other view in its place.
    template <class... Args>
    void redirectView(ViewKey<Args...> key, typename TypedHandler<Args...>::Function open) {
        openers_[std::string(key.path)] = std::make_shared<TypedHandler<Args...>>(std::move(open));
    }

    /// Opens the view on top. If it is open already, that opening is closed first.
    template <class... Args, class... Given>
    void show(ViewKey<Args...> key, Given&&... given) {
        noteShown(key.path);
        run<Args...>(openers_, key.path, std::forward<Given>(given)...);
    }
    /// For a path that comes from data, as `command`.
    bool show(std::string_view path, TextArguments arguments = {});

    /// Does nothing when the view is not open.
    void hide(std::string_view path);
    template <class... Args>
    void hide(ViewKey<Args...> key) {
        hide(key.path);
    }

    bool isActivate(std::string_view path) const { return views_->find(path) != nullptr; }
    template <class... Args>
    bool isActivate(ViewKey<Args...> key) const {
        return isActivate(key.path);
    }

    /// The paths of the open views, oldest first. The guide layer and the popup layer are opened before any other.
    std::vector<std::string> viewPool() const;
    /// The paths of all views that can be opened, sorted.
    std::vector<std::string> definedViews() const;
    /// Every defined path that has been asked for so far, also those that show another view in their place.
    const std::set<std::string, std::less<>>& everShown() const { return everShown_; }
    ViewStack& views() const { return *views_; }

private:
    using Handlers = StringMap<std::shared_ptr<const Handler>>;

    template <class... Args, class... Given>
    static void run(const Handlers& handlers, std::string_view path, Given&&... given) {
        // The copy keeps a handler that redefines itself.
        const std::shared_ptr<const Handler> handler = find(handlers, path, signatureOf<Args...>());
        if (handler) TypedHandler<Args...>::from(handler.get())->run(std::forward<Given>(given)...);
    }

    template <class V, class Base, class... Proxies>
    void build(V& view, void (Base::*using_)(Proxies&...)) {
        (view.bindProxy(getProxy<Proxies>()), ...);
        (view.*using_)(getProxy<Proxies>()...);
    }

    /// Logs a path that is unknown or has other arguments than `signature`, where that is given.
    static std::shared_ptr<const Handler> find(const Handlers& handlers, std::string_view path, Signature signature);
    static bool runWithTexts(const Handlers& handlers, std::string_view path, TextArguments arguments);
    void noteShown(std::string_view path);
    Proxy& addProxy(std::string_view path, std::unique_ptr<Proxy> proxy);
    void defineGameKeys();
    void report(const RequestFailure& failure);
    void blockTouches(double seconds);

    Current<Hub> current_{*this};
    Director& director_;
    Network& network_;
    StateTree& state_;
    ConfigValues config_;
    std::vector<std::unique_ptr<Proxy>> proxies_;  // in the order of making
    StringMap<Proxy*> proxyByPath_;
    Handlers commands_;
    Handlers openers_;
    std::set<std::string, std::less<>> everShown_;
    std::unique_ptr<ViewStack> views_;
    std::unique_ptr<Lifetime> touchBlock_;  // owns the timer that lifts the block
};

/// The hub of the current client. There must be one.
Hub& dorv();

}  // namespace kingdom
