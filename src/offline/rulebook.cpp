/*
 * Looks up and runs what the features have registered: one rule per request and one giver per
 * kind, but any number of hooks per moment or deed.
 */
#include "offline/rulebook.h"

#include "base/log.h"

namespace kingdom::offline {

const Rulebook::Rule* Rulebook::find(const RequestName& request) const {
    const auto found = rules_.find({request.group, request.name});
    return found == rules_.end() ? nullptr : &found->second;
}

const Rulebook::Giver* Rulebook::giver(int kind) const {
    const auto found = givers_.find(kind);
    return found == givers_.end() ? nullptr : &found->second;
}

void Rulebook::run(Context& context, Moment moment) const {
    // A multimap keeps equal keys in insertion order, so hooks run as they were added; one that
    // throws stops the rest.
    for (auto [at, end] = hooks_.equal_range(moment); at != end; ++at) at->second(context);
}

void Rulebook::tell(Context& context, const Deed& deed) const {
    for (auto [at, end] = deedHooks_.equal_range(deed.what); at != end; ++at) at->second(context, deed);
}

void Rulebook::add(const RequestName& request, Rule rule) {
    // The key holds views, so the request's names must outlast the rulebook.
    if (rules_.emplace(std::pair(request.group, request.name), std::move(rule)).second) return;
    logError("The built-in server has two rules for {}.{}; the first one holds", request.group, request.name);
}

}  // namespace kingdom::offline
