#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/number.h"
#include "catalog/things.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// Ids of the table `iconOpen`.
namespace FunctionId {
inline constexpr int feast = 6;
inline constexpr int government = 8;
inline constexpr int alliance = 11;
}  // namespace FunctionId

struct FuncVO {
    bool isOpen = true;
    std::string title;
    std::string errmsg;  ///< what to tell the player while it is closed
};

/// The catalogue of things, and the registry of the game's functions.
class UniverseProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.universe.UniverseProxy";

    /// The caller's own copy; nothing for an unknown kind or id.
    std::optional<Thing> getSomeByKindAndId(int kind, int id) const { return kingdom::getSomeByKindAndId(kind, id); }
    /// With the reward's count. A thing that the tables do not know has a general name and no picture.
    Thing thingOf(const Reward& reward) const;

    /// Each function opens at some level. One that is not listed is always open.
    FuncVO getFuncVO(int id) const;
    bool sysFuncOpen(int id) const { return getFuncVO(id).isOpen; }
};

/// Of any record with `kind`, `id` and `count`, such as `SCT_ItemInfo`.
template <class Entry>
Reward toReward(const Entry& entry) {
    return {toInt(entry.kind), toInt(entry.id), entry.count};
}

template <class Entries>
std::vector<Reward> toRewards(const Entries& entries) {
    std::vector<Reward> rewards;
    rewards.reserve(entries.size());
    for (const auto& entry : entries) rewards.push_back(toReward(entry));
    return rewards;
}

}  // namespace kingdom
