#pragma once

#include <functional>

#include "game/gameStickman/rules/map_data.h"

namespace kingdom {

class Node;

/// The pulses that go with a fight. The screen leaves them switched off.
struct PhoneVibrance {
    /// Four pulses over the attack with that weapon for a win, one for a loss. The later ones are actions of `panel`.
    void playFight(Node& panel, bool roleWins, WeaponImgNum weapon) const;

    bool canVibrance = false;
    std::function<void(int milliseconds)> phoneVibrator;  ///< empty on a device without one
};

}  // namespace kingdom
