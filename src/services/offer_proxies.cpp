/*
 * Works out which shops a player's VIP level opens and which have a chest waiting, and keeps notes
 * for each player in the device's store. `openMap` is a snapshot: `initOpenInfo` must run again
 * before it reflects a new VIP level or shop list, whereas `getBoxRed` reads the state directly.
 */
#include "services/offer_proxies.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "protocol/records/surprise_offer.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

std::string comStateKey(std::string_view key) {
    // The uid keeps players on one device apart. Before the login it is 0, so notes written then
    // are not found under the player's own id.
    return fmt::format("comState_{}_{}", key, numberText(dorv().getProxy<PlayerProxy>().uid()));
}

}  // namespace

const RecordList<SCT_surpriseOffer_info>& SurpriseOfferProxy::info() const {
    return dorv().state().get(sc::surpriseOffer.info);
}

void SurpriseOfferProxy::initOpenInfo() {
    const double vip = dorv().state().get(sc::user.user).vip;
    // Cleared first, so that shops no longer in the state drop out.
    openMap.clear();
    for (const auto& shop : dorv().state().get(sc::surpriseOffer.cfg)) openMap[shop.shopId] = {vip >= shop.vip};
}

bool SurpriseOfferProxy::getBoxRed(double shopId) const {
    const auto* offer = info().findBy(&SCT_surpriseOffer_info::shopId, shopId);
    const auto* shop = dorv().state().get(sc::surpriseOffer.cfg).findBy(&SCT_surpriseOffer_cfg::shopId, shopId);
    // The progress comes from `info` and the stages from `cfg`; while either is missing there is
    // no badge.
    if (!offer || !shop) return false;
    return std::any_of(shop->stageTarget.begin(), shop->stageTarget.end(), [offer](const auto& stage) {
        // With `nowValue` at 50, stages at 30 and 50 are reached and one at 80 is not.
        return stage.num <= offer->nowValue && !offer->stageStatus.find(stage.id);
    });
}

std::string MiningProxy::getComState(std::string_view key) const {
    return deviceStore().getString(comStateKey(key));
}

void MiningProxy::setComState(std::string_view key, std::string_view text) {
    deviceStore().setString(comStateKey(key), text);
}

}  // namespace kingdom
