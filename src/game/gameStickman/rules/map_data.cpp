/*
 * Holds the rules for what a box does to the role's power. `traitsOf` looks up a type's row in one
 * table and `powerAfter` works from that row, so a new type needs a row at its own place in the
 * enum's order. `findMapFault` names the first thing that would upset the start or this
 * arithmetic, such as a division by 0.
 */
#include "game/gameStickman/rules/map_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace kingdom {
namespace {

/// In the order of `MapBoxType`.
constexpr BoxTraits kTraits[] = {
    {},
    {},
    {BoxKind::Enemy},
    {BoxKind::Enemy},
    {BoxKind::Enemy},
    {BoxKind::Weapon, PowerChange::Add, WeaponImgNum::Weapon_3, "+"},
    {BoxKind::Weapon, PowerChange::Add, WeaponImgNum::Weapon_2, "+"},
    {BoxKind::Weapon, PowerChange::Add, WeaponImgNum::Weapon_4, "+"},
    {BoxKind::Trap},
    {BoxKind::Weapon, PowerChange::Multiply, WeaponImgNum::Weapon_3, "x"},
    {BoxKind::Weapon, PowerChange::Multiply, WeaponImgNum::Weapon_2, "x"},
    {BoxKind::Weapon, PowerChange::Multiply, WeaponImgNum::Weapon_4, "x"},
    {BoxKind::Trap, PowerChange::Divide, WeaponImgNum::NoWeapon, "÷"},
};

}  // namespace

const BoxTraits& traitsOf(MapBoxType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative number wraps to a huge index, so this one test catches both ends.
    return kTraits[index < std::size(kTraits) ? index : 0];
}

std::optional<std::string_view> findMapFault(const MapData& map) {
    if (map.empty()) return "it has no rows";
    int roles = 0;
    for (const auto& row : map) {
        if (row.size() != map.front().size()) return "its rows differ in length";
        for (const MapCell& cell : row) {
            if (cell.type == MapBoxType::Pitfall_2 && cell.value == 0) return "a trap divides by 0";
            if (cell.type != MapBoxType::Role) continue;
            if (cell.value <= 0) return "the role has no power";
            ++roles;
        }
    }
    if (roles != 1) return "it must hold exactly one role";
    return std::nullopt;
}

double powerAfter(double power, const MapCell& cell) {
    const BoxTraits& traits = traitsOf(cell.type);
    if (traits.kind == BoxKind::Nothing) return power;
    // A beaten enemy adds its value, since enemies keep the default `Add`: 8 against 7 gives 15,
    // while 7 against 7 gives 0.
    if (traits.kind == BoxKind::Enemy && !beatsEnemy(power, cell.value)) return 0;
    switch (traits.change) {
        case PowerChange::Add: power += cell.value; break;
        case PowerChange::Multiply: power *= cell.value; break;
        // Rounds halves up: 7 divided by 2 gives 4, and 1 divided by 3 gives 0, which loses the
        // level.
        case PowerChange::Divide: power = std::floor(power / cell.value + 0.5); break;
    }
    return std::max(power, 0.0);
}

}  // namespace kingdom
