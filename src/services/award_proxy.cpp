/*
 * Collects gains from the state tree through subscriptions until a screen takes them.
 */
#include "services/award_proxy.h"

#include "protocol/records/popups.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {

AwardProxy::AwardProxy() {
    StateTree& state = dorv().state();
    state.subscribe(sc::msgwin.items, *this, [this, &items = state.get(sc::msgwin.items)] {
        // A new batch replaces the old one, but an empty list leaves untaken rewards alone. Heroes
        // and wives below are appended instead, so several answers add up.
        if (!items.empty()) rewards_.assign(items.begin(), items.end());
    });
    state.subscribe(sc::msgwin.newnpc, *this, [this, &gained = state.get(sc::msgwin.newnpc)] {
        newHeroWife.insert(newHeroWife.end(), gained.begin(), gained.end());
    });
}

std::vector<SCT_ItemInfo> AwardProxy::takeRewards() {
    return std::exchange(rewards_, {});
}

// Marking twice or unmarking an unknown hero changes nothing.
void AwardProxy::setNewHero(double heroId, bool isNew) {
    if (isNew) {
        newHeroes_.insert(heroId);
    } else {
        newHeroes_.erase(heroId);
    }
}

}  // namespace kingdom
