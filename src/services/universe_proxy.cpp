/*
 * Looks up things and function levels in the tables, with fallbacks for unknown ids.
 */
#include "services/universe_proxy.h"

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {

Thing UniverseProxy::thingOf(const Reward& reward) const {
    std::optional<Thing> thing = getSomeByKindAndId(reward.kind, reward.id);
    if (!thing) thing = Thing{.kind = reward.kind, .id = reward.id, .name = lang("thing.unknown")};
    // Set on both paths, so the reward's count replaces whatever the catalogue entry held.
    thing->count = reward.count;
    return *thing;
}

// Without a row the required level is 0. `errmsg` is filled in even when the function is open, so
// check `isOpen` first.
FuncVO UniverseProxy::getFuncVO(int id) const {
    const ValueView row = getConf("iconOpen", "id", id);
    const double level = row["level"].numberOr(0);
    const std::string title = tools::setLangForConf(row["title"]);
    return {dorv().getProxy<PlayerProxy>().level() >= level, title, lang("iconOpen.errtype2_1", level, title)};
}

}  // namespace kingdom
