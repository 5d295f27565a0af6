/*
 * Reads battle records from the state tree; `find` can yield null, so `info` returns a pointer,
 * while the boss getters return references.
 */
#include "services/battle_proxies.h"

#include "protocol/records/court.h"
#include "protocol/records/world_boss.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {

const SCT_PVP_Info* YamenProxy::info() const {
    return dorv().state().find(sc::yamen.info);
}

const SCT_WBMengGu& BossProxy::lBossVO() const {
    return dorv().state().get(sc::wordboss.menggu);
}

const SCT_WBGe2Dan& BossProxy::dBossVO() const {
    return dorv().state().get(sc::wordboss.ge2dan);
}

}  // namespace kingdom
