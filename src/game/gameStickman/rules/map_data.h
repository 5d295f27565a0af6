#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kingdom {

/// What a box of the stickman board holds.
enum class MapBoxType {
    Empty,
    Role,       ///< the start; the value is the role's first power
    Redstick,   ///< red stick figure
    Enemy_1,    ///< bat
    Enemy_2,    ///< pumpkin head
    Weapon_3,   ///< long sword that adds
    Weapon_2,   ///< dagger that adds
    Weapon_4,   ///< machine gun that adds
    Pitfall_1,  ///< trap whose value, a negative one, is added
    Weapon_6,   ///< long sword that multiplies
    Weapon_5,   ///< dagger that multiplies
    Weapon_7,   ///< machine gun that multiplies
    Pitfall_2,  ///< trap that divides
};

/// The weapon that a box shows or the role holds. The number names pictures, animations and sounds.
enum class WeaponImgNum {
    NoWeapon = 1,
    Weapon_2,  ///< dagger
    Weapon_3,  ///< long sword
    Weapon_4,  ///< machine gun
};

enum class BoxKind { Nothing, Enemy, Weapon, Trap };
enum class PowerChange { Add, Multiply, Divide };

struct BoxTraits {
    BoxKind kind = BoxKind::Nothing;
    PowerChange change = PowerChange::Add;
    WeaponImgNum weapon = WeaponImgNum::NoWeapon;
    std::string_view numberPrefix;  ///< shown before the box's value
};

/// A number that names no type counts as `Empty`.
const BoxTraits& traitsOf(MapBoxType type);

struct MapCell {
    MapBoxType type = MapBoxType::Empty;
    double value = 0;

    BoxKind kind() const { return traitsOf(type).kind; }
    bool operator==(const MapCell&) const = default;
};

/// The rows of a level, the top row first.
using MapData = std::vector<std::vector<MapCell>>;

/// Why the map cannot be played, or nothing when it can.
std::optional<std::string_view> findMapFault(const MapData& map);

/// Equal power loses.
inline bool beatsEnemy(double power, double enemy) {
    return power > enemy;
}

/// The role's power once it has dealt with `cell`; never below 0.
double powerAfter(double power, const MapCell& cell);

}  // namespace kingdom
