#pragma once

#include <functional>
#include <string>

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

inline constexpr ViewKey<> kHomeView{"game.home.HomeView"};

/// Stands in for every destination that is no part of this client, and says so. It takes the destination's title.
inline constexpr ViewKey<std::string> kElsewhereView{"game.home.ElsewhereView"};

inline constexpr ViewKey<> kCityView{"game.city.CityView"};
inline constexpr ViewKey<> kBackyardView{"game.home.BackyardView"};

namespace HomeCommand {
inline constexpr Command<> updateHomeUI{"game.home.HomeCommand.updateHomeUI"};
/// Opens the maiden list.
inline constexpr Command<Done> showWifeView{"game.home.HomeCommand.showWifeView"};
/// A screen that covered the home screen is closing.
inline constexpr Command<> openUsedHomeCheck{"game.home.HomeCommand.openUsedHomeCheck"};
/// Opens a page unasked after the delay, unless the player is busy elsewhere by then. Replaces a waiting opening of
/// the same name.
inline constexpr Command<std::string /*name*/, double /*seconds*/, std::function<void()>> openSysCommonSchedule{
    "game.home.HomeCommand.openSysCommonSchedule"};
}  // namespace HomeCommand

/// The two places of the home screen.
inline constexpr int kPalace = 1;
inline constexpr int kCity = 2;

namespace GameKey {
/// Shows the home screen, opening it if need be: in `kPalace`, in `kCity`, or with 0 where it was.
inline constexpr Command<int /*place*/> showHomePage{"showHomePage"};
inline constexpr Command<> hideHomePage{"hideHomePage"};
}  // namespace GameKey

}  // namespace kingdom
