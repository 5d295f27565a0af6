#include "services/servant_proxy.h"

#include "protocol/codec.h"
#include "protocol/state_tree.h"
#include "services/dress_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {

ServantProxy::ServantProxy() {
    dorv().state().subscribe(sc::hero, *this, [this] { rebuild(); });
}

ServantPtr ServantProxy::getServantById(double id) const {
    for (const ServantPtr& servant : servants_) {
        if (servant->id == id) return servant;
    }
    return nullptr;
}

const DressVO* ServantProxy::getCurrentDressedSkin(double heroId) const {
    const SCT_SkinHd* worn = getCurrentDressedData(heroId);
    return worn ? dorv().getProxy<DressProxy>().getServantDressByDid(worn->id) : nullptr;
}

const SCT_SkinHd* ServantProxy::getCurrentDressedData(double heroId) const {
    const SCT_SkinHd* worn = dorv().state().get(sc::hero.skin).dressList.findBy(&SCT_SkinHd::hid, heroId);
    return worn && worn->id != 0 ? worn : nullptr;
}

const SCT_SkinInfo* ServantProxy::getServantDressByWid(double heroId, double skinId) const {
    const SCT_HeroSkinList* owned = dorv().state().get(sc::hero.skin).list.findBy(&SCT_HeroSkinList::hid, heroId);
    return owned ? owned->list.find(skinId) : nullptr;
}

void ServantProxy::rebuild() {
    std::vector<ServantPtr> servants;
    for (const SCT_HeroInfo& hero : dorv().state().get(sc::hero.heroList)) {
        const DressVO* skin = getCurrentDressedSkin(hero.id);
        const ServantPtr old = getServantById(hero.id);
        const bool unchanged = old && old->skinVO == skin && sameContent(old->info, hero);
        servants.push_back(unchanged ? old : std::make_shared<ServantVO>(makeServant(hero, skin)));
    }
    servants_ = std::move(servants);
    update(upServantList);
}

}  // namespace kingdom
