#pragma once

#include "catalog/merge_event.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/records/activity_list.h"

/// What the rules of the server-merge event's pages share. A sub-activity runs until its `eTime`; what has been earned
/// can be claimed for as long as it is listed.
namespace kingdom::offline::merge {

inline constexpr std::string_view kEnded = "activity.end";
/// The event's store, whose shape `addMergeRules` declares.
inline constexpr std::string_view kStore = "mergeEvent";
/// Reported when the client asks for the whole event.
inline constexpr std::string_view kOpened = "mergeEventOpened";

inline bool isListed(const Context& context, double id) {
    return context.get(sc::huodonglist.all).find(id) != nullptr;
}

inline bool isRunning(const Context& context, double id) {
    const SCT_Shdallinfo* activity = context.get(sc::huodonglist.all).find(id);
    return activity && context.now() < activity->eTime;
}

inline void setBadge(Context& context, double id, bool lit) {
    const SCT_Shdallinfo* activity = context.get(sc::huodonglist.all).find(id);
    const double news = lit ? 1 : 0;
    if (activity && activity->news != news) context.edit(sc::huodonglist.all).find(id)->news = news;
}

/// The request that fetches a sub-activity's state, which also comes with the event's own.
template <class Params, class... States>
void onInfo(Rulebook& rules, const Request<Params>& request, double id, const StateKey<States>&... state) {
    const auto send = [=](Context& context) { ((context.has(state) ? context.send(state) : void()), ...); };
    rules.on(request, [=](Context& context) {
        require(isListed(context, id), kEnded);
        send(context);
    });
    rules.onDeed(kOpened, [=](Context& context, const Deed&) {
        if (isListed(context, id)) send(context);
    });
}

void addLadderRules(Rulebook& rules);
void addRankingRules(Rulebook& rules);
void addDrawRules(Rulebook& rules);

}  // namespace kingdom::offline::merge
