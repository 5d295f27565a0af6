// What the player has: the record, the bag, the heroes and the wives.

#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/number_ranges.h"
#include "protocol/records/hero.h"
#include "protocol/records/item.h"
#include "protocol/records/user.h"
#include "protocol/records/wife.h"

namespace kingdom::offline {
namespace {

void sendPossessions(Context& context) {
    context.send(sc::user);
    context.send(sc::item.itemList);
    context.send(sc::hero);
    context.send(sc::hero.heroList);
    context.send(sc::wife);
    context.send(sc::wife.wifeList);
}

/// Nobody joins twice.
template <class Person>
Rulebook::Giver joining(StateKey<RecordList<Person>> people, std::string_view deed) {
    // The giver keeps copies of `people` and `deed`, but `deed` is only a view, so the text behind
    // it must live as long as the rule book. The count is ignored: granting three of one hero
    // still adds one row.
    return [=](Context& context, double id, double) {
        // A second grant of the same id ends here without an error, a new row or a report, so a
        // reward that repeats a hero does not fail the request.
        if (context.get(people).find(id)) return;
        context.edit(people).add({.id = id});
        context.report({.what = deed, .id = id});
    };
}

}  // namespace

void addPlayerRules(Rulebook& rules) {
    declareCountStore(rules);
    rules.declareNumbers(shownNumbers());
    rules.at(Moment::Login, sendPossessions);
    rules.on(cs::item::itemlist, [](Context& context) { context.send(sc::item.itemList); });
    rules.onGrant(ThingKind::hero, joining(sc::hero.heroList, kHeroJoined));
    rules.onGrant(ThingKind::wife, joining(sc::wife.wifeList, kWifeJoined));
}

}  // namespace kingdom::offline
