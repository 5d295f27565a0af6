#pragma once

#include <set>
#include <string_view>

#include "services/gathering_proxies.h"
#include "tolmmvc/proxy.h"

/// What the hero screens ask of the features around them.
namespace kingdom {

/// An equipment screen opens over the hero, or closes.
inline constexpr Event<> upOpenEquip{"upOpenEquip"};
inline constexpr Event<> upCloseEquip{"upCloseEquip"};
inline constexpr Event<> upEquipExRed{"upEquipExRed"};

class EquipProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.equip.EquipProxy";

    bool isOpenEquip() const;
};

class EquipExProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.equipEx.EquipExProxy";

    EquipExProxy();

    /// Whether the player has the level that the switch "openEquipExLevel" names.
    bool isOpenEquipEx() const;
    /// Whether the bag holds iron to forge the hero's extra equipment with.
    bool isRed(double heroId) const;
};

class ManorProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.manor.ManorProxy";

    bool hasHero(double heroId) const { return manorHeroMap.contains(heroId); }

    /// The heroes posted in the manor, which the manor's own screens enter.
    std::set<double> manorHeroMap;
};

class FailedReminderProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.universe.FailedReminderProxy";

    /// Set while all screens are being closed, so that none opens another as it goes.
    bool clearViewLock = false;
};

}  // namespace kingdom
