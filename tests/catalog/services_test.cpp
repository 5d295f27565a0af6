/*
 * Checks the services that work on top of the tables: formulas, reward lists, things, charge tiers
 * and main tasks. Formulas and rewards are computed from their arguments alone, while the others
 * read the shipped tables and need a living catalog. Expected names, prices and task ids therefore
 * change with that data. Absent entries and malformed input give an empty result instead of
 * failing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/charge.h"
#include "catalog/conf.h"
#include "catalog/formula.h"
#include "catalog/main_tasks.h"
#include "catalog/things.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A formula reads these in order as `$e1` to `$e4`, so `$e2*0.12497+1000` is 1000 * 0.12497 + 1000
// = 1124.97.
constexpr Attributes kAttributes{1, 1000, 3, 4};

TEST(FormulaTools, ComputesArithmetic) {
    // Equal operators group from the left, so 10-4-3 is 3 and not 9. The remainder takes the
    // divisor's sign, and a comparison counts as 1 or 0.
    const std::pair<const char*, double> cases[] = {
        {"$e2*0.12497+1000", 1124.97},
        {" 2 + 3 * $e4 ", 14},
        {"(2+3)*-$e1", -5},
        {"10-4-3", 3},
        {"8/4/2", 1},
        {"-7%3", 2},
        {"1.2E11", 1.2e11},
        {"($e3 >= 3) + (1 < 1)", 1},
    };
    for (const auto& [formula, value] : cases) {
        // No case expects -99, so a formula that fails shows up as a mismatch instead of reading
        // an empty optional.
        EXPECT_DOUBLE_EQ(FormulaTools::evaluate(formula, kAttributes).value.value_or(-99), value) << formula;
    }
}

TEST(FormulaTools, AMalformedFormulaIsAnErrorWithItsPlace) {
    // Columns count from 1, and a formula that breaks off is faulted just past its end: "1+" at
    // column 3. The long run of brackets must end in an error, not in exhausting the stack.
    const std::pair<std::string, const char*> cases[] = {
        {"", "column 1"},
        {"1+", "column 3"},
        {"2 3", "operator"},
        {"(1", "\")\""},
        {"$e5", "\"$e5\""},
        {"1/($e1-1)", "division"},
        {"exit(1)", "\"exit\""},
        {"1e999", "range"},
        {"1e308*10", "range"},
        {"nan", "missing"},
        {std::string(100000, '('), "deeply"},
    };
    for (const auto& [formula, reason] : cases) {
        const FormulaResult result = FormulaTools::evaluate(formula, kAttributes);
        EXPECT_FALSE(result.value) << reason;
        EXPECT_THAT(result.error, HasSubstr(reason));
    }
}

TEST(Rewards, EveryFormOfEntryIsReadAndABadOneIsLeftOut) {
    LogCapture log;
    // An entry without a kind gets kind 1, and a formula in `type` supplies the count, cut from
    // 1124.97 to 1124. Equal entries stay apart and are not added up.
    const ParsedValue list = parseValue(R"([{"kind": 8, "id": 30, "count": 1}, {"id": 1, "count": 200},
        {"id": 1, "count": 200}, {"itemid": 2, "type": "$e2*0.12497+1000"}, {"itemid": 2, "type": "1+"}, {"count": 3}])");
    EXPECT_THAT(readRewards(list.view(), kAttributes),
                ElementsAre(Reward{8, 30, 1}, Reward{1, 1, 200}, Reward{1, 1, 200}, Reward{1, 2, 1124}));
    // One line for the broken formula and one for the entry without an id.
    EXPECT_EQ(log.lines().size(), 2u);
    // A single entry outside a list is read as a list of one.
    EXPECT_THAT(readRewards(list.view()[0]), ElementsAre(Reward{8, 30, 1}));
}

TEST(Things, AreFoundByKindAndIdWithTheirNamesInTheCurrentLocale) {
    Catalog catalog(*findLocale("de"));
    EXPECT_EQ(getSomeByKindAndId(ThingKind::item, 1).value().name, "Edelsteine");
    EXPECT_EQ(getSomeByKindAndId(ThingKind::hero, 1).value().name, "Aldric");
    EXPECT_EQ(getSomeByKindAndId(ThingKind::eventItem, 346).value().icon, 346);
    EXPECT_FALSE(getSomeByKindAndId(ThingKind::item, 0));
    EXPECT_FALSE(getSomeByKindAndId(99, 1));

    // The change goes through the table's editor, and the next look-up shows it, so things must
    // not be kept from before an edit.
    editConf("item", "id", 2).set("icon", ValueView());
    EXPECT_FALSE(getSomeByKindAndId(ThingKind::item, 2).value().icon);
}

TEST(Charge, ATierIsFoundByItsCode) {
    Catalog catalog;
    const ChargeInfo tier = getChargeInfoByDc(2).value();
    EXPECT_EQ(std::tuple(tier.type, tier.pid, tier.rmb, tier.diamond, tier.colorDiamond),
              std::tuple(2, 2, 4.99, 301, 5));
    EXPECT_FALSE(getChargeInfoByDc(0));
}

TEST(MainTasks, EachVersionAnswersFromItsOwnChain) {
    Catalog catalog;
    const MainTaskChain unknown(0), puzzleFirst(3);
    // Version 0 is unknown and falls back to version 2.
    EXPECT_EQ(unknown.mGetMainTaskVerType(), 2);
    EXPECT_EQ(unknown.mGetMainTaskFirst4Id(), 2);
    EXPECT_EQ(mainTaskMessage(unknown.getTaskConfById(2)), "Raise Aldric to level 10");
    EXPECT_FALSE(unknown.getTaskConfById(6082).exists());
    // The same id 2 is a different task in this version, so a task id means something only
    // together with its chain.
    EXPECT_EQ(mainTaskMessage(puzzleFirst.getTaskConfById(2)), "Clear puzzle level 10");
    EXPECT_EQ(mainTaskTarget(puzzleFirst.getTaskConfById(6092)), 323);
}

}  // namespace
}  // namespace kingdom
