#pragma once

#include <string>

#include "tolmmvc/keys.h"

namespace kingdom {

inline constexpr ViewKey<> kHomeView{"game.home.HomeView"};

/// Stands in for every destination that is no part of this client, and says so. It takes the destination's title.
inline constexpr ViewKey<std::string> kElsewhereView{"game.home.ElsewhereView"};

namespace GameKey {
/// Shows the home screen, opening it if need be: 1 in the palace, 2 in the city, 0 where it was.
inline constexpr Command<int /*place*/> showHomePage{"showHomePage"};
inline constexpr Command<> hideHomePage{"hideHomePage"};
}  // namespace GameKey

}  // namespace kingdom
