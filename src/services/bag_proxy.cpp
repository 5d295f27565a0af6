/*
 * Counts items straight from the state tree's item list and passes each change of that list on as
 * `upBag`.
 */
#include "services/bag_proxy.h"

#include <algorithm>

#include "catalog/conf.h"
#include "protocol/records/item.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {

BagProxy::BagProxy() {
    dorv().state().subscribe(sc::item.itemList, *this, [this] { update(upBag); });
}

double BagProxy::getItemCountById(double id) const {
    const SCT_ItemInfo* item = dorv().state().get(sc::item.itemList).find(id);
    return item ? item->count : 0;
}

// True for an empty list; an item not held counts as 0.
bool BagProxy::holdsAll(const std::vector<Reward>& items) const {
    return std::all_of(items.begin(), items.end(),
                       [this](const Reward& item) { return getItemCountById(item.id) >= item.count; });
}

// Adds up the counts, not the kinds: 3 of one listed item and 4 of another give 7.
double BagProxy::getHeroMedicinalPowder() const {
    double count = 0;
    for (const ValueView row : getConf("heroItem").items()) count += getItemCountById(row["itemid"].numberOr(0));
    return count;
}

}  // namespace kingdom
