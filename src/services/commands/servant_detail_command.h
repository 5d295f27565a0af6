#pragma once

#include "tolmmvc/keys.h"

namespace kingdom {

/// The hero detail screen in its full and its compact layout, on the hero that `ServantProxy::detailId` names.
/// Page 0 stands for the first; the skin, 0 for none, counts only on the skins page.
inline constexpr ViewKey<int /*page*/, double /*skinId*/> kServantDetailView{"game.servant.ServantDetailView"};
inline constexpr ViewKey<int /*page*/, double /*skinId*/> kServantDetail3View{"game.servant.ServantDetail3View"};

namespace ServantCommand {

/// Opens the layout that this server uses. A hero that the player does not have is toasted instead.
inline constexpr Command<double /*heroId*/, int /*page*/, double /*skinId*/> showDetail{
    "game.servant.ServantCommand.showServantDetail"};

}  // namespace ServantCommand

}  // namespace kingdom
