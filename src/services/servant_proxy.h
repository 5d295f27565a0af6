#pragma once

#include <string_view>
#include <vector>

#include "services/servant_vo.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// The heroes, or their skins, have arrived.
inline constexpr Event<> upServantList{"upServantList"};

/// The player's heroes. A hero that has changed gets a new record; the others keep theirs.
class ServantProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.servant.ServantProxy";

    ServantProxy();

    /// Null for a hero that the player does not have.
    ServantPtr getServantById(double id) const;
    ServantPtr getHeroById(double id) const { return getServantById(id); }
    /// In display order, which is the server's.
    const std::vector<ServantPtr>& servantSortList() const { return servants_; }

    /// Both are null while the hero wears no skin.
    const DressVO* getCurrentDressedSkin(double heroId) const;
    const SCT_SkinHd* getCurrentDressedData(double heroId) const;
    /// Null for a skin that the hero does not own.
    const SCT_SkinInfo* getServantDressByWid(double heroId, double skinId) const;

    /// The scale at which the shown hero fits the reduced view; see `UICommon::isNeedToScale`.
    float needToScale = 0.9f;

private:
    void rebuild();

    std::vector<ServantPtr> servants_;
};

}  // namespace kingdom
