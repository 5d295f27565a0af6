#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "catalog/formula.h"

/// Things that are given, paid or held: reward entries, and the records that show them.
namespace kingdom {

/// The `kind` of a thing, with the table that describes it. Kinds are plain numbers, since a server may send others.
namespace ThingKind {
inline constexpr int item = 1;        ///< `item`
inline constexpr int counter = 2;     ///< `enumItem`: points and other amounts that lie in no bag
inline constexpr int hero = 7;        ///< `hero`
inline constexpr int wife = 8;        ///< `wife`
inline constexpr int title = 10;      ///< `fashion`
inline constexpr int eventItem = 11;  ///< `item`
}  // namespace ThingKind

/// The items that stand for the player's own amounts instead of lying in the bag.
namespace ItemId {
inline constexpr int cash = 1;
inline constexpr int coin = 2;
inline constexpr int food = 3;
inline constexpr int army = 4;
inline constexpr int exp = 5;
}  // namespace ItemId

struct Reward {
    int kind = ThingKind::item;
    int id = 0;
    double count = 1;

    bool operator==(const Reward&) const = default;
};

/// A reward entry of a table, in any of its forms. An amount given as a formula is computed from `attributes` and
/// rounded down. An entry that names no thing, or whose formula is malformed, is logged and gives nothing.
std::optional<Reward> readReward(ValueView entry, const Attributes& attributes = {});

/// The rewards of a field that holds a list of entries or a single one, in order; equal ones stay apart.
std::vector<Reward> readRewards(ValueView field, const Attributes& attributes = {});

/// What a screen shows of a thing. It is the caller's own copy, to write the count into.
struct Thing {
    int kind = ThingKind::item;
    int id = 0;
    double count = 0;
    std::string name;  ///< in the current locale, as is `explain`
    std::string explain;
    std::optional<int> icon;       ///< the number of an item picture; for a hero or a wife, of the head picture
    int quality = 1;               ///< 1 (common) to 5
    std::optional<int> meBigType;  ///< the group and the sub-group by which icons are sorted
    std::optional<int> meType;
};

/// The row that describes a thing; absent for an unknown kind or id.
ValueView getThingConf(int kind, int id);

/// Nothing for an unknown kind or id.
std::optional<Thing> getSomeByKindAndId(int kind, int id);

}  // namespace kingdom
