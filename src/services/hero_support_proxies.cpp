/*
 * Decides from the player's level and the bag whether the equipment features are open and when
 * their badge shows. Each `upBag` is passed on as `upEquipExRed`, upon which a listener can ask
 * `isRed` again.
 */
#include "services/hero_support_proxies.h"

#include "services/bag_proxy.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr double kEquipmentLevel = 3;
constexpr double kForgeIron = 6102;

double playerLevel() {
    return dorv().getProxy<PlayerProxy>().level();
}

}  // namespace

bool EquipProxy::isOpenEquip() const {
    return playerLevel() >= kEquipmentLevel;
}

EquipExProxy::EquipExProxy() {
    dorv().getProxy<BagProxy>().subscribe(*this, upBag, [this] { update(upEquipExRed); });
}

bool EquipExProxy::isOpenEquipEx() const {
    // A switch without a number counts as 0, which even level 0 meets.
    return playerLevel() >= switchValue("openEquipExLevel").numberOr(0);
}

bool EquipExProxy::isRed(double heroId) const {
    return isOpenEquipEx() && dorv().getProxy<ServantProxy>().getServantById(heroId) &&
           dorv().getProxy<BagProxy>().getItemCountById(kForgeIron) > 0;
}

}  // namespace kingdom
