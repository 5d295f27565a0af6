#include "services/bag_proxy.h"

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

}  // namespace kingdom
