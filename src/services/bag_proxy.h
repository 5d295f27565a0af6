#pragma once

#include <string_view>
#include <vector>

#include "catalog/things.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// The number of some item has changed.
inline constexpr Event<> upBag{"upBag"};
/// A screen beneath the bag is to show itself, or to hide.
inline constexpr Event<bool> upWhenBagOpen{"upWhenBagOpen"};

/// The items that the player holds.
class BagProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.bag.BagProxy";

    BagProxy();

    /// 0 for an item that the player does not hold.
    double getItemCountById(double id) const;
    bool holdsAll(const std::vector<Reward>& items) const;
    /// How many items the bag holds that can be used on a hero.
    double getHeroMedicinalPowder() const;
};

}  // namespace kingdom
