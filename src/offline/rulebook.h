#pragma once

#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "offline/context.h"
#include "offline/store_shape.h"
#include "protocol/number_ranges.h"

namespace kingdom::offline {

/// The moments at which any feature may act. Hooks run in the order of the features, as part of the request at hand.
enum class Moment {
    BeforeRequest,  ///< for what time has brought about
    NewDay,         ///< before the first request after midnight; once, however many days have passed
    Login,          ///< to `send` what the client needs from the start
    AfterRequest,   ///< for what follows from other features' changes
};

/// What the server does for each request. A feature adds its rules in a file of its own (see rules/features.cpp).
class Rulebook {
public:
    using Hook = std::function<void(Context&)>;
    using DeedHook = std::function<void(Context&, const Deed&)>;
    /// Gives the player `count` of the thing `id`.
    using Giver = std::function<void(Context&, double id, double count)>;

    enum class Access { LoggedIn, Anyone };

    struct Rule {
        std::function<void(Context&, const void* params)> handle;
        Access access;
    };

    /// `handler` takes `(Context&, const Params&)`, or just `(Context&)`. It succeeds unless it refuses.
    template <class Params, class Handler>
    void on(const Request<Params>& request, Handler handler, Access access = Access::LoggedIn) {
        const auto handle = [handler](Context& context, [[maybe_unused]] const void* params) {
            if constexpr (std::is_invocable_v<Handler, Context&>) {
                handler(context);
            } else {
                handler(context, *static_cast<const Params*>(params));
            }
        };
        add(request, {handle, access});
    }

    void at(Moment moment, Hook hook) { hooks_.emplace(moment, std::move(hook)); }
    /// `what` must last, as a literal does.
    void onDeed(std::string_view what, DeedHook hook) { deedHooks_.emplace(what, std::move(hook)); }
    /// How rewards of one kind are given (see goods.h).
    void onGrant(int kind, Giver giver) { givers_[kind] = std::move(giver); }
    /// What the feature's store holds. A rule may write only to a store that has a shape, and only what fits it.
    void declareStore(std::string_view feature, StoreShape shape) { storeShapes_.declare(feature, std::move(shape)); }
    /// A number of the state that the rules count with, and its range; a save or scenario that holds another is
    /// damaged.
    template <class Record>
    void declareNumber(std::string_view field, const WholeRange& range) {
        storeShapes_.declareNumber<Record>(field, range);
    }
    void declareNumbers(std::span<const RangedNumber> numbers) {
        for (const RangedNumber& number : numbers)
            storeShapes_.declareNumber(*number.record, number.field, number.range);
    }

    /// Null when there is none.
    const Rule* find(const RequestName& request) const;
    const Giver* giver(int kind) const;
    void run(Context& context, Moment moment) const;
    void tell(Context& context, const Deed& deed) const;
    const StoreShapes& storeShapes() const { return storeShapes_; }

private:
    void add(const RequestName& request, Rule rule);

    std::map<std::pair<std::string_view, std::string_view>, Rule> rules_;
    std::multimap<Moment, Hook> hooks_;
    std::multimap<std::string_view, DeedHook> deedHooks_;
    std::map<int, Giver> givers_;
    StoreShapes storeShapes_;
};

/// The rules of every feature.
Rulebook makeRulebook();

}  // namespace kingdom::offline
