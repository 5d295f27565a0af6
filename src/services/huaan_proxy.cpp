/*
 * Works out the levies and affairs of the throne room from the state tree each time it is asked,
 * bringing stocks forward to the server's present time. New `sc::jingYing` data is announced as
 * `upHuaan`.
 */
#include "services/huaan_proxy.h"

#include <algorithm>

#include "base/number.h"
#include "protocol/records/management.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

const SCT_SC_JyngYing& estate() {
    return dorv().state().get(sc::jingYing);
}

double level() {
    return dorv().getProxy<PlayerProxy>().level();
}

}  // namespace

HuaanProxy::HuaanProxy() {
    dorv().state().subscribe(sc::jingYing, *this, [this] { update(upHuaan); });
}

Stock HuaanProxy::levies(int itemId) const {
    const SCT_SC_JyngYing& all = estate();
    // Pass only the three levy items: whatever is neither coin nor food is answered with the
    // army's stock.
    return levyStock(itemId == ItemId::coin ? all.coin : itemId == ItemId::food ? all.food : all.army).at(serverTime());
}

double HuaanProxy::yield(int itemId) const {
    return levyYield(itemId, level(), attributesOf(dorv().state().get(sc::user.ep)));
}

Stock HuaanProxy::affairs() const {
    return affairStock(estate().exp.cd).at(serverTime());
}

int HuaanProxy::petition() const {
    // Forced into 1 to `kPetitions`, so a 0 from the state still names a petition.
    return std::clamp(toInt(estate().exp.type), 1, kPetitions);
}

Reward HuaanProxy::reward(Ruling ruling) const {
    // Experience is reckoned here from the player's level; otherwise the item and count are those
    // the state holds for this petition.
    if (ruling == Ruling::Experience) return {.id = ItemId::exp, .count = affairExperience(level())};
    return {.id = toInt(estate().exp.itemid), .count = estate().exp.count};
}

}  // namespace kingdom
