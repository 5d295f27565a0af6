#pragma once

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
    /// Whether the hero's extra equipment wants attention.
    bool isRed(double heroId) const;
};

class ManorProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.manor.ManorProxy";

    /// Whether the hero is posted in the manor.
    bool hasHero(double heroId) const;
};

class FailedReminderProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.universe.FailedReminderProxy";

    /// Set while all screens are being closed, so that none opens another as it goes.
    bool clearViewLock = false;
};

}  // namespace kingdom
