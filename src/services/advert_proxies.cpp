/*
 * Answers whether adverts are offered and whether a reward waits, working each answer out afresh
 * from the switches and the state tree, so nothing here has to be refreshed after an answer
 * arrives.
 */
#include "services/advert_proxies.h"

#include <algorithm>

#include "protocol/records/advertising.h"
#include "protocol/records/welfare.h"
#include "protocol/state_tree.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr std::string_view kRedPacketVersion = "3_2";

const SCT_newAdvertisingPlusRwdInfo* redPacket() {
    const auto& offers = dorv().state().get(sc::newAdvertisingPlus.info).rwdInfo;
    return offers.findBy(&SCT_newAdvertisingPlusRwdInfo::ver, kRedPacketVersion);
}

}  // namespace

bool SetProxy::isOpenLookAd() const {
    return switchValue("isOpenLookAd").flagOr(false);
}

bool SetProxy::isLookAdRed() const {
    return dorv().state().get(sc::fuli.advertising).status == 1;
}

bool SetProxy::isOpenNewLookAd() const {
    return switchValue("isOpenNewLookAd").flagOr(false);
}

// A tier counts as open once enough adverts are watched and `phaseStatus` has no entry for it; the
// entry's presence decides, not its content. With 5 views, targets 3, 5 and 10, and an entry for
// the first alone, the second makes this true.
bool SetProxy::isNewLookAdRed() const {
    const auto& theatre = dorv().state().get(sc::newAdvertising);
    return std::any_of(theatre.cfg.phaseRwd.begin(), theatre.cfg.phaseRwd.end(), [&](const SCT_ScbhdTask& tier) {
        return tier.target <= theatre.info.viewNum && !theatre.info.phaseStatus.find(tier.id);
    });
}

bool AdProxy::isOpenLookAd_Ver_7_0() const {
    return Config().showAd && switchValue("isOpenLookAd_Ver_7_0").flagOr(false);
}

bool AdProxy::getAdSwitch(int place) const {
    const auto places = switchValue("adSwitch").items();
    return std::any_of(places.begin(), places.end(), [place](ValueView listed) { return listed.number() == place; });
}

// False both without a packet of this version and with one whose `data` is empty.
bool AdProxy::m_bRedPackageHadGet() const {
    return redPacket() && !redPacket()->data.empty();
}

bool AdProxy::isOpenNewLookAd_redPackt() const {
    return serverTime() < getRedPacketNextTime();
}

// The 0 for a missing packet lies before any server time, which keeps `isOpenNewLookAd_redPackt`
// false.
double AdProxy::getRedPacketNextTime() const {
    return redPacket() ? redPacket()->next : 0;
}

}  // namespace kingdom
