#pragma once

#include <string_view>
#include <vector>

#include "base/number.h"
#include "catalog/things.h"
#include "offline/context.h"

/// Giving, taking and counting things. Items 1 to 5 are the player's own amounts, other items lie in the bag, and a
/// kind without a giver of its own (`Rulebook::onGrant`) is counted in a private store.
namespace kingdom::offline {

class Rulebook;

/// Reported with the id and the amount of an item that is paid or given.
inline constexpr std::string_view kItemSpent = "itemSpent";
inline constexpr std::string_view kItemGained = "itemGained";
/// Reported with the gems that a recharge has brought.
inline constexpr std::string_view kRecharged = "recharged";
/// Reported with the id of a hero or wife who has just been added to the list.
inline constexpr std::string_view kHeroJoined = "heroJoined";
inline constexpr std::string_view kWifeJoined = "wifeJoined";

double owned(const Context& context, int id, int kind = ThingKind::item);

/// Refuses with `textKey` unless the player has it all: `spend(context, {.id = ItemId::cash, .count = 50})`.
void spend(Context& context, const Reward& cost, std::string_view textKey = kNotEnough);
void spendAll(Context& context, const std::vector<Reward>& costs, std::string_view textKey = kNotEnough);

/// Gives it and lists it in the reward popup (`msgwin`), which the client floats.
void grant(Context& context, const Reward& reward);
void grantAll(Context& context, const std::vector<Reward>& rewards);
/// Gives it without the popup, for a feature that shows a result of its own.
void grantQuietly(Context& context, const Reward& reward);

/// The store of the counted things, which `addPlayerRules` declares.
void declareCountStore(Rulebook& rules);

/// The entries of a list in the state tree (`SCT_ItemInfo` and its like) as rewards.
template <class Entry>
std::vector<Reward> rewardsOf(const RecordList<Entry>& entries) {
    std::vector<Reward> rewards;
    for (const Entry& entry : entries) rewards.push_back({toInt(entry.kind), toInt(entry.id), entry.count});
    return rewards;
}

}  // namespace kingdom::offline
