// Checks the baked tables: that they agree with each other and with the texts, and hold the figures servers rely on.

#include <algorithm>
#include <map>
#include <set>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "catalog/catalog.h"
#include "catalog/conf.h"
#include "catalog/lang.h"
#include "catalog/main_tasks.h"
#include "catalog/things.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using Names = std::set<std::string_view>;

// Builds a fresh catalog for each test and checks it in two ways: by rules that hold across whole
// tables, and by pinned rows, positions and lengths. ReferenceCheck walks a table from its root
// and gathers the text keys and things that the look-ups cannot find, while the other tests query
// through getConf and its kin. A row's position is read from its `_id` field. A change to the data
// can thus fail a pinned figure here without breaking a rule.
const Names kTextFields{"name",  "explain", "title",  "msg",   "bossname", "intro", "message",     "talk",
                        "talk2", "wsname",  "hsname", "mes",   "source",   "txt",   "txt2",        "test2",
                        "say",   "show",    "show2",  "show3", "Lang",     "mLang", "description", "component_name",
                        "comm"};
/// Their `name` is a word or an author's note, not a key.
const Names kTablesWithPlainNames{"filter", "fourteenDaysTask"};

/// Walks every value of a table and notes what refers to nothing.
struct ReferenceCheck {
    // Read by isTextField, which exempts the `name` field of the tables listed above.
    std::string table;
    // A set, so that a fault repeated on many rows is listed once.
    std::set<std::string> faults;

    // Starts at the whole table with an empty field name. The elements of a list are walked under
    // the list's own name, so rows keep the empty name while an entry of `rwd` is seen as `rwd`.
    // For [{"rwd":[{"itemid":78, "kind":1, "count":1}]}] the names go "", "", "rwd", "rwd", and
    // the last call reaches checkEntry, which looks up kind 1, id 78.
    void walk(std::string_view field, ValueView value) {
        if (const auto text = value.text(); text && isTextField(field) && !hasText(*text)) note("text", *text);
        // The empty name keeps rows out: a row may have a `count` or an `itemid` of its own
        // without being a reward.
        if (value.isObject() && !field.empty()) checkEntry(field, value);
        if (field == "itemid" || field == "item_id") checkThing(field, ThingKind::item, value.intOr(0));
        for (const ValueView element : value.items()) walk(field, element);
        for (const auto& [name, content] : value.fields()) {
            // Inside a named entry checkEntry has already dealt with the `itemid` under the
            // entry's own kind, and walking on would check it again as a plain item. On a row
            // nothing has, so there it is walked and taken for an item.
            if (name != "itemid" || field.empty()) walk(name, content);
        }
    }

    bool isTextField(std::string_view field) const {
        return kTextFields.contains(field) && !(field == "name" && kTablesWithPlainNames.contains(table));
    }

    // Takes an object for a reward if it has a `count` or an `itemid`, or, under `need`, a `num`.
    // So nobility's {"id":169, "num":1} is checked as a cost, while a lone `num` under another
    // name is passed over.
    void checkEntry(std::string_view field, ValueView entry) {
        const bool isCost = field == "need" && entry["num"].exists();
        if (!isCost && !entry["count"].exists() && !entry["itemid"].exists()) return;
        const auto reward = readReward(entry);
        // An entry that cannot be read, or whose amount is zero or less, is noted with its whole
        // JSON, and its thing is then not looked up.
        if (!reward || reward->count <= 0) return note("amount", entry.json());
        checkThing(field, reward->kind, reward->id);
    }

    void checkThing(std::string_view field, int kind, int id) {
        if (!getThingConf(kind, id).exists()) note(field, fmt::format("kind {} id {}", kind, id));
    }

    void note(std::string_view what, std::string_view value) { faults.insert(fmt::format("{} {}", what, value)); }
};

class TableContent : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the log is there for the whole
    // life of the catalog, its loading included.
    LogCapture log;
    Catalog catalog;
};

TEST_F(TableContent, EveryRewardNamesAKnownThingAndEveryTextFieldAKnownKey) {
    const auto tables = catalog.tables().tableNames();
    // A lower bound: a new table passes here and is walked with the rest.
    EXPECT_GE(tables.size(), 81u);
    for (const std::string& table : tables) {
        ReferenceCheck check{table};
        check.walk("", getConf(table));
        // An empty table would give the walk nothing to find fault with, and so pass it.
        EXPECT_GT(getConf(table).size(), 0u) << table;
        EXPECT_THAT(check.faults, testing::IsEmpty()) << table;
    }
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

// Pins which row a look-up gives. A key may stand on many rows: achieve has 1223 rows for its ids,
// and id 23 is found at 1222, the last of them. Nor are rows sorted by key: story has 7500 at 1904
// but 6200 at 1906, so sorting or inserting rows breaks these figures.
TEST_F(TableContent, TablesHaveTheirLengthsAndKeysTheirPositions) {
    const struct {
        const char* table;
        std::size_t rows;
        const char* field;
        std::vector<std::pair<double, int>> positions;
    } cases[] = {
        {"MatchManBoxRwd", 16, "id", {{16, 15}}},
        {"MatchManPlusLevRwd", 75, "id", {{75, 74}}},
        {"towerDefenseHero_guide", 10, "id", {{11, -1}}},
        {"achieve", 1223, "id", {{1, 29}, {4, 163}, {5, 363}, {10, 536}, {23, 1222}}},
        {"mainTask", 6081, "id", {{3470, 3469}}},
        {"mainTask4", 6092, "id", {{4028, 4027}}},
        {"fourteenDaysTask", 29, "type", {{29, 28}}},
        {"weeklyTask", 203, "quest_type", {{7, 63}, {8, 70}, {13, 120}, {16, 141}, {19, 168}, {22, 195}}},
        {"warOrderTaskInfo", 675, "week", {{1, 215}, {2, 376}, {3, 527}}},
        {"pullInWarOrderTaskJump", 27, "id", {{27, 26}}},
        {"add", 10, "class_level", {{0, -1}, {1, 0}}},
        {"battlePhaseRwd", 180, "bid", {{1, 2}, {20, 59}}},
        {"husband", 17, "id", {{334, 9}, {342, 16}}},
        {"husbandSkill", 675, "id", {{100342, 674}}},
        {"wifeSkill", 647, "id", {{200, 199}, {400, 234}, {642, 406}, {812, 576}, {884, 642}}},
        {"servantDress", 145, "id", {{4, 3}, {26, 24}, {1309, 46}, {16026, 67}, {100050, 88}, {100339, 144}}},
        {"betroom", 3, "step", {{2, 0}, {1, 1}}},
        {"equipExLvUp3", 401, "level", {{343, 343}}},
        {"equipExBreak", 7, "level", {{50, 0}, {400, -1}}},
        {"enumItem", 73, "id", {{64, 58}, {100, 61}}},
        {"help", 389, "id", {{587, 55}, {1289, 138}, {1901, 388}}},
        {"filter", 17275, "id", {{3470, 3435}, {9717, 9648}, {17366, 17274}}},
        {"story", 1911, "id", {{699, 698}, {4000, 891}, {10709, 1336}, {7500, 1904}, {6200, 1906}, {8104, 1910}}},
        {"group", 134, "id", {{100030, 133}}},
        {"orderDc", 2255, "dc", {{909, 785}, {1579, 1455}, {2378, 2254}}},
        {"copyCfg", 4236, "id", {{5500001, 324}, {64100002, 3841}}},
        {"ctBattleInfo", 1221, "id", {{0, 0}, {1051, 1051}}},
        {"manorEventType", 39, "type", {{21, 0}, {39, 38}}},
        {"manorEvent2", 180, "id", {{8, -1}}},
        {"voyageDayTask", 98, "id", {{98, 97}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getConf(c.table).size(), c.rows) << c.table;
        for (const auto& [key, position] : c.positions) {
            // A row that is not found has no `_id` and reads as -1, so a pair with -1 states that
            // the key is absent, as id 11 is from the 10 rows of towerDefenseHero_guide.
            EXPECT_EQ(getConf(c.table, c.field, key)["_id"].intOr(-1), position) << c.table << " " << key;
        }
    }
    // The table above expects id 8 alone to find nothing in manorEvent2; only with the second
    // value, 5, does it lead to a row.
    EXPECT_EQ(getConf("manorEvent2", "id", 8, 5)["_id"].intOr(-1), 46);
    EXPECT_EQ(getConf("map", "index", "29_29")["_id"].intOr(-1), 840);
}

TEST_F(TableContent, AFieldThatNoIndexCoversFindsNothingThoughRowsHoldTheValue) {
    const struct {
        const char* table;
        const char* field;
        double value;
    } cases[] = {
        {"achieve", "rid", 60},           {"warOrderTaskInfo", "id", 1}, {"servantDress", "heroid", 1},
        {"servantDress", "itemid", 3001}, {"wifeSkill", "wid", 1},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(getConf(c.table, c.field, c.value).exists()) << c.table << " " << c.field;
        // Shows that the value does stand in the table, so that the miss above comes from the
        // field and not from absent data.
        EXPECT_THAT(getConfRowsWith(c.table, c.field, c.value), testing::Not(testing::IsEmpty())) << c.table;
    }
    EXPECT_FALSE(getConf("help", "screen", "servant").exists());
}

TEST_F(TableContent, RulesPassThroughTheFixedValues) {
    // A place is "/position/field/..."; null stands for an absent field.
    const char* cases[][3] = {
        {"achieve", "/1222", R"({"_id":1222, "id":23, "rid":100, "need":13460,
                                 "rwd":[{"itemid":78, "kind":1, "count":1}]})"},
        {"mainTask", "/2/rwd", R"([{"kind":8, "id":1, "count":1}, {"id":122, "count":1}, {"id":51, "count":1}])"},
        {"mainTask2", "/2/rwd", R"([{"id":122, "count":1}, {"id":51, "count":1}])"},
        {"mainTask2", "/2/set", "[8]"},
        {"mainTask3", "/2/jumpTo", "null"},
        {"mainTask3", "/6091/msg", R"("mainTask_msg_31_134")"},
        {"MatchManPlusBoxRwd2", "/14/reward", R"([{"kind":8, "id":61, "count":1}])"},
        {"fourteenDaysSignIn", "/0/lists/6/showIcon", R"({"kind":8, "id":30, "count":1})"},
        {"fourteenDaysSignIn", "/0/lists/0/tasks/1/dcCfg/3/max", "8"},
        {"fourteenDaysSignIn", "/0/lists/6/tasks/2/dcCfg/4/max", "800000"},
        {"fourteenDaysSignIn", "/1/lists/6/tasks/2/type", "29"},
        {"weekRankInfos", "/0/rwd/9/rand", R"({"rs":301, "re":500})"},
        {"pullInWarorderRwd", "/2/need", "1200"},
        {"pullInWarorderRwd", "/199", R"({"_id":199, "id":200, "need":790000,
            "rwd_mid":[{"kind":11, "id":14230, "count":6000}], "rwd_super":[{"kind":11, "id":14230, "count":8000}]})"},
        {"nobility", "/3/need", R"([{"id":169, "num":1}, {"id":170, "num":1}, {"id":171, "num":1}])"},
        {"nobility", "/10/zzexp", "null"},
        {"equipExLvUp1", "/8/base_2", "1800"},
        {"equipExLvUp1", "/400/exp", "315850"},
        {"equipBoxTemp", "/0/type", "null"},
        {"divineWeaponComponent", "/19/break_through_consumption_9/0/count", "50"},
        {"orderDc", "/2254", R"({"_id":2254, "dc":2378, "type":99, "pid":6, "rmb":99.99, "diamond":6480,
                                 "colorDiamond":100, "sid":1})"},
        {"smallPve", "/2/army", "816"},
        {"smallPve", "/1/ep1", "82"},
        {"smallPve", "/13999/ep1", "347500001310"},
        {"bigPve", "/349/poto", "21"},
        {"bigPve", "/349/chapterrwd", "[]"},
        {"copyRwd", "/705/rewards/0/id", "54"},
        {"ctBattleInfo", "/0/h", R"([{"1":200}, {"2":200}, {"3":200}, {"4":200}, {"5":400}])"},
        {"ctBattleInfo", "/1220/h/25", R"({"1":57319})"},
        {"manor2", "/9/unlock_cost/0/count", "3000"},
        {"houseHold", "/11/hp", "120000000000"},
    };
    for (const auto& [table, place, expected] : cases) {
        // Positions in a place count from 0, so "/2/rwd" is the `rwd` of the third row.
        const Value::json_pointer pointer(place);
        // The view is a temporary, so this reference relies on get() pointing at a value that
        // outlives it.
        const Value& rows = *getConf(table).get();
        // A place that leads nowhere becomes a null Value, which equals the parsed "null". Whole
        // values are compared, so where a full row is written out, as for achieve, an added or
        // missing field fails too.
        EXPECT_EQ(rows.contains(pointer) ? rows.at(pointer) : Value(), Value::parse(expected)) << table << place;
    }
}

TEST_F(TableContent, LaddersRiseAndChancesAddUp) {
    const auto rises = [](const std::vector<ValueView>& rows, const char* field) {
        // Equal neighbours count as a fall, so a ladder must rise strictly: 100, 200, 200 fails. A
        // list of no rows or one row passes.
        const auto falls = [&](ValueView a, ValueView b) { return a[field].number() >= b[field].number(); };
        return std::adjacent_find(rows.begin(), rows.end(), falls) == rows.end();
    };
    const char* ladders[][2] = {{"smallPve", "army"},        {"smallPve", "ep1"},           {"bigPve", "hp"},
                                {"equipExLvUp1", "exp"},     {"pullInWarorderRwd", "need"}, {"heroLvUp", "cost"},
                                {"manor2", "unlock_chapter"}};
    for (const auto& [table, field] : ladders) EXPECT_TRUE(rises(getConf(table).items(), field)) << table;
    // Within one id only; `need` is not held to rise from one id to the next.
    for (int id = 1; id <= 23; ++id) EXPECT_TRUE(rises(getConfRun("achieve", "id", id), "need")) << id;

    double tenLevels = 0;
    // A missing level adds 0, which leaves the sum short and fails the comparison with the price
    // that level 41 gives for ten levels at once.
    for (int level = 41; level <= 50; ++level) tenLevels += getConf("heroLvUp", "level", level)["cost"].numberOr(0);
    EXPECT_EQ(getConf("heroLvUp", "level", 41)["tenCost"].number(), tenLevels);

    for (const ValueView box : getConf("rebelBox").items()) {
        int chances = 0;
        // An outcome without `prob_100` counts as 0, so its box must reach 100 through the others.
        for (const ValueView outcome : box["get"].items()) chances += outcome["prob_100"].intOr(0);
        EXPECT_EQ(chances, 100);
    }
}

TEST_F(TableContent, EachMainTaskAsksForMoreThanTheLastOfItsType) {
    for (const char* table : {"mainTask", "mainTask2", "mainTask3", "mainTask4"}) {
        // The last target seen for each type, begun anew for each table. Tasks of different types
        // may alternate, so a task is compared with the last of its own type and not with the row
        // before it.
        std::map<int, double> reached;
        for (const ValueView task : getConf(table).items()) {
            // A type met for the first time starts at 0, so its first task must ask for more than
            // 0. Being a reference, `last` also writes the new target back into the map.
            double& last = reached[task["type"].intOr(0)];
            // An assertion that ends the test at the first fault, so later rows and tables go
            // unchecked until it is mended.
            ASSERT_GT(mainTaskTarget(task), last) << table << " " << task.json();
            last = mainTaskTarget(task);
        }
    }
}

}  // namespace
}  // namespace kingdom
