/*
 * Reads and changes how much of each thing the player has. Unless a giver handles the kind, an
 * amount lives in one of three places, chosen by kind and id: a field of the player's record, a
 * row in the bag or a number in a private store. owned and change make that choice separately and
 * must agree on it. spend checks the amount before it reaches change, while grant goes through
 * grantQuietly and then adds the popup entry.
 */
#include "offline/goods.h"

#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "offline/rulebook.h"
#include "protocol/records/item.h"
#include "protocol/records/popups.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

/// How many the player has of each counted thing, by "<kind>_<id>".
constexpr std::string_view kCountStore = "things";

bool isItem(int kind) {
    return kind == ThingKind::item || kind == ThingKind::eventItem;
}

/// The field of the player's record that a thing stands for, or null.
double SCT_UserInfo::*playerAmount(int kind, int id) {
    // The kind is tested first because ids repeat between kinds: a hero whose id equals
    // ItemId::cash must not count as cash.
    if (!isItem(kind) && kind != ThingKind::counter) return nullptr;
    switch (id) {
        case ItemId::cash: return &SCT_UserInfo::cash;
        case ItemId::coin: return &SCT_UserInfo::coin;
        case ItemId::food: return &SCT_UserInfo::food;
        case ItemId::army: return &SCT_UserInfo::army;
        case ItemId::exp: return &SCT_UserInfo::exp;
        default: return nullptr;
    }
}

std::string countKey(int kind, int id) {
    return fmt::format("{}_{}", kind, id);
}

void setBagCount(RecordList<SCT_ItemInfo>& bag, double id, double count) {
    // The bag keeps no empty rows: spending 3 of 3 removes the row. Otherwise the one row for the
    // id is overwritten, or added if there is none.
    if (count <= 0) return bag.removeIf([id](const SCT_ItemInfo& item) { return item.id == id; });
    SCT_ItemInfo* held = bag.find(id);
    (held ? *held : bag.add({.id = id})).count = count;
}

void change(Context& context, const Reward& thing, double difference) {
    // The new total, not the difference, is written back: 5 owned and a difference of -2 store 3.
    const double count = owned(context, thing.id, thing.kind) + difference;
    if (const auto amount = playerAmount(thing.kind, thing.id)) {
        context.edit(sc::user.user).*amount = count;
    } else if (isItem(thing.kind)) {
        setBagCount(context.edit(sc::item.itemList), thing.id, count);
    } else {
        context.store(kCountStore)[countKey(thing.kind, thing.id)] = count;
        // Things counted in the private store are not reported; the two deeds below cover the
        // player's amounts and the bag.
        return;
    }
    // The amount reported is positive both ways; the name of the deed tells the direction.
    context.report({difference < 0 ? kItemSpent : kItemGained, thing.count, static_cast<double>(thing.id)});
}

/// A negative amount from a request would turn a cost into a gift.
bool isNothing(const Reward& thing) {
    // Infinity would pass the sign test alone, hence isfinite. Zero is valid and makes the callers
    // return without a change, a report or a popup entry.
    require(std::isfinite(thing.count) && thing.count >= 0);
    return thing.count == 0;
}

}  // namespace

void declareCountStore(Rulebook& rules) {
    rules.declareStore(kCountStore, shape::mapOf(shape::number()));
}

double owned(const Context& context, int id, int kind) {
    if (const auto amount = playerAmount(kind, id)) return context.get(sc::user.user).*amount;
    // A thing never counted has no entry and reads as 0, like an item without a bag row.
    if (!isItem(kind)) return context.stored(kCountStore)[countKey(kind, id)].numberOr(0);
    const SCT_ItemInfo* held = context.get(sc::item.itemList).find(id);
    return held ? held->count : 0;
}

void spend(Context& context, const Reward& cost, std::string_view textKey) {
    if (isNothing(cost)) return;
    require(owned(context, cost.id, cost.kind) >= cost.count, textKey);
    change(context, cost, -cost.count);
}

void spendAll(Context& context, const std::vector<Reward>& costs, std::string_view textKey) {
    // Costs are paid in turn, so a repeated item is checked against what is left: with 5 owned,
    // costs of 3 and 3 are refused at the second. The first is then already taken, which relies on
    // a refused request keeping none of its changes.
    for (const Reward& cost : costs) spend(context, cost, textKey);
}

void grantQuietly(Context& context, const Reward& reward) {
    if (isNothing(reward)) return;
    // A giver replaces the default entirely: change is not reached, so any count or report is up
    // to the giver.
    if (const auto* give = context.rules().giver(reward.kind)) return (*give)(context, reward.id, reward.count);
    change(context, reward, reward.count);
}

void grant(Context& context, const Reward& reward) {
    if (isNothing(reward)) return;
    grantQuietly(context, reward);
    const bool isPerson = reward.kind == ThingKind::hero || reward.kind == ThingKind::wife;
    // Lists the amount asked for, whatever a giver has made of it. Heroes and wives go to a list
    // of their own.
    context.reply(isPerson ? sc::msgwin.newnpc : sc::msgwin.items)
        .add({.kind = static_cast<double>(reward.kind), .id = static_cast<double>(reward.id), .count = reward.count});
}

void grantAll(Context& context, const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) grant(context, reward);
}

}  // namespace kingdom::offline
