/*
 * Reads reward entries out of table fields and finds the catalogue rows that describe things.
 * `readRewards` passes each entry to `readReward` and leaves out those that fail, so that one bad
 * entry does not cost the rest. Lookups go through `kKindTables`, and `getSomeByKindAndId` turns a
 * row it finds into a `Thing`.
 */
#include "catalog/things.h"

#include <cmath>

#include "base/log.h"
#include "base/number.h"
#include "catalog/conf.h"
#include "catalog/lang.h"

namespace kingdom {
namespace {

struct KindTable {
    int kind;
    std::string_view table;
    std::string_view keyField = "id";
};

// Heroes are keyed by `heroid`, the other kinds by `id`. Both item kinds read one table, so a row
// alone does not tell which of the two was asked for.
constexpr KindTable kKindTables[] = {
    {ThingKind::item, "item"}, {ThingKind::counter, "enumItem"}, {ThingKind::hero, "hero", "heroid"},
    {ThingKind::wife, "wife"}, {ThingKind::title, "fashion"},    {ThingKind::eventItem, "item"},
};

std::optional<int> wholeNumber(ValueView field) {
    const auto number = field.number();
    return number ? std::optional(toInt(*number)) : std::nullopt;
}

}  // namespace

std::optional<Reward> readReward(ValueView entry, const Attributes& attributes) {
    // `itemid` is read only where `id` is absent: an `id` that is there but is no number fails the
    // entry.
    const auto id = wholeNumber(entry["id"].exists() ? entry["id"] : entry["itemid"]);
    if (!id) {
        logError("the reward entry {} names no thing", entry.json());
        return std::nullopt;
    }
    Reward reward{entry["kind"].intOr(ThingKind::item), *id, entry["count"].numberOr(1)};
    // A written count wins over the formula; with neither, the count stays 1.
    if (const auto formula = entry["type"].text(); formula && !entry["count"].exists()) {
        const FormulaResult amount = FormulaTools::evaluate(*formula, attributes);
        if (!amount.value) {
            logError("the reward of thing {} has no amount: {}", *id, amount.error);
            return std::nullopt;
        }
        // Rounds towards minus infinity: 7.9 gives 7, and -0.5 gives -1.
        reward.count = std::floor(*amount.value);
    }
    return reward;
}

std::vector<Reward> readRewards(ValueView field, const Attributes& attributes) {
    std::vector<Reward> rewards;
    for (const ValueView entry : field.isObject() ? std::vector{field} : field.items()) {
        if (const auto reward = readReward(entry, attributes)) rewards.push_back(*reward);
    }
    return rewards;
}

ValueView getThingConf(int kind, int id) {
    for (const KindTable& known : kKindTables) {
        if (known.kind == kind) return getConf(known.table, known.keyField, id);
    }
    return {};
}

std::optional<Thing> getSomeByKindAndId(int kind, int id) {
    const ValueView row = getThingConf(kind, id);
    if (!row.exists()) return std::nullopt;
    return Thing{.kind = kind,
                 .id = id,
                 .name = tools::setLangForConf(row["name"]),
                 .explain = tools::setLangForConf(row["explain"]),
                 .icon = wholeNumber(row["icon"]),
                 .quality = row["quality"].intOr(1),
                 .meBigType = wholeNumber(row["meBigType"]),
                 .meType = wholeNumber(row["meType"])};
}

}  // namespace kingdom
