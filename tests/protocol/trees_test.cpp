/*
 * Checks the default trees built from the record descriptors against known totals, and the record
 * structs against those descriptors. A census walks a tree from its root and tallies its records,
 * fields and lists, while keeping one fresh table for each record type it meets. The totals for
 * whole trees come from the walk; the tallies of defaults and list keys come from the tables kept,
 * so a type counts there once however often it occurs.
 */
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "protocol/codec.h"
#include "protocol/dorv_data.h"
#include "protocol/records/hero.h"
#include "protocol/records/son.h"
#include "protocol/records/user.h"

namespace kingdom::tolmData {
namespace {

using Tally = std::map<std::string, int>;

/// Counts what built trees hold: by instance, and once for each record that occurs.
struct Census {
    Tally instances;
    int depth = 0;
    std::set<std::string> names;
    std::map<std::string_view, Table> records;

    // Walks depth first, with the root at level 0. `inList` is handed down, so a record nested
    // within a list element also counts as being in a list.
    void count(const Table& table, int level = 0, bool inList = false) {
        const std::string form = table.form() == metaType::Data ? "data" : "lite";
        ++instances[form + " records"];
        // Adds 0 or 1, and creates the entry even when it adds 0, which matters because the
        // tallies are compared whole.
        instances["records in lists"] += inList;
        depth = std::max(depth, level);
        names.insert(table.name());
        // The first table of a type name stays; later ones are discarded. The key is a view of the
        // name in the descriptor, so the descriptor must outlive the census.
        records.emplace(table.type().name, makeDataTable(table.type()));
        for (const Field& field : table.type().fields) {
            ++instances[form + " fields"];
            const Content content = table.get(field);
            if (const auto* nested = std::get_if<Table>(&content)) count(*nested, level + 1, inList);
            const auto* list = std::get_if<Array>(&content);
            if (!list) continue;
            ++instances[form + " lists, keys: " + std::to_string(list->keys().size())];
            // The prototype stands for the elements a list could hold, so record types that occur
            // only in lists are reached too.
            const Content prototype = list->prototype();
            if (const auto* element = std::get_if<Table>(&prototype)) count(*element, level + 1, true);
        }
    }
};

TEST(Trees, TheStateTreeHasEveryInstance) {
    Census census;
    census.count(dorv_data::sc::new_());
    // The comparison is exact, so the lack of any "lite" entry also proves that this whole tree is
    // in data form.
    EXPECT_EQ(census.instances, (Tally{{"data records", 12922},
                                       {"records in lists", 8505},
                                       {"data fields", 52592},
                                       {"data lists, keys: 0", 5825},
                                       {"data lists, keys: 1", 1365},
                                       {"data lists, keys: 2", 4}}));
    EXPECT_EQ(census.records.size(), 3228u);
    EXPECT_EQ(census.depth, 6);
    EXPECT_EQ(stateRootType().fields.size(), 656u);
}

TEST(Trees, TheRequestTreeIsLiteButForItsPrototypes) {
    Census census;
    census.count(dorv_data::cs::new_());
    // The 116 data records equal the 116 records in lists: the form changes to data at a list's
    // prototype and nowhere else.
    EXPECT_EQ(census.instances, (Tally{{"lite records", 4686},
                                       {"data records", 116},
                                       {"records in lists", 116},
                                       {"lite fields", 8334},
                                       {"data fields", 312},
                                       {"lite lists, keys: 0", 96},
                                       {"data lists, keys: 0", 16}}));
    EXPECT_EQ(census.records.size(), 937u);
    // There are 950 names for 937 record types, so a table's name does not follow from its type
    // alone.
    EXPECT_EQ(census.names.size(), 884u + 66u);
    EXPECT_EQ(census.depth, 4);
    EXPECT_EQ(requestRootType().fields.size(), 64u);
}

TEST(Trees, EveryDefaultAndKeyIsThere) {
    Census census;
    census.count(dorv_data::sc::new_());
    census.count(dorv_data::cs::new_());
    // The two trees alone hold 3228 and 937 types, 4165 together; 39 occur in both and are counted
    // once. The tallies below make no sense for another set of types, so the test stops here if
    // this fails.
    ASSERT_EQ(census.records.size(), 4126u);

    std::map<double, int> numbers;
    Tally texts, others, keys;
    for (const auto& [name, table] : census.records) {
        for (const Field& field : table.type().fields) {
            const Content content = table.get(field);
            ++others["fields"];
            if (const auto* number = std::get_if<double>(&content)) ++numbers[*number];
            if (const auto* text = std::get_if<std::string>(&content)) ++texts[*text];
            if (std::holds_alternative<Table>(content)) ++others["nested"];
            if (const auto* member = std::get_if<Member>(&content)) {
                ++others[std::string(member->enumeration->name) + " " + std::string(member->name)];
            }
            const auto* list = std::get_if<Array>(&content);
            if (!list) continue;
            const Content element = list->prototype();
            // Whatever is neither a record nor a number counts as text.
            ++others[std::holds_alternative<Table>(element)    ? "record lists"
                     : std::holds_alternative<double>(element) ? "number lists"
                                                               : "text lists"];
            std::string joined;
            bool undeclared = false;
            // Keys are joined in their declared order, as in "week,id". A list without keys gives
            // the empty text, and a key can be looked up only where the field names a record.
            for (const std::string_view key : list->keys()) {
                joined.append(joined.empty() ? "" : ",").append(key);
                undeclared |= field.record && !field.record->find(key);
            }
            ++keys[joined];
            // Counts lists, not keys: a list with two undeclared keys adds one.
            others["undeclared keys"] += undeclared;
        }
    }

    // clang-format off
    EXPECT_EQ(numbers, (std::map<double, int>{
        {0, 8764}, {1, 327}, {100, 9}, {2, 8}, {5, 4}, {10, 4}, {3, 3}, {4, 2}, {20, 2}, {900, 2}, {1000, 2},
        {10000, 2}, {9, 1}, {22, 1}, {37, 1}, {50, 1}, {-1, 1}}));
    EXPECT_EQ(texts, (Tally{
        {"", 964}, {"0", 9}, {"NUll", 4}, {"3_2", 3}, {"1", 1}, {"npc1", 1}, {"xxxx", 1}, {"raise_child", 1}, {"num", 1}}));
    // These counts add up to 3913, the sum of the three kinds of lists below.
    EXPECT_EQ(keys, (Tally{
        {"", 3155}, {"id", 734}, {"level", 12}, {"dc", 3}, {"type", 1}, {"rid", 1}, {"sonId", 1}, {"eventId", 1},
        {"0", 1}, {"门客ID", 1}, {"week,id", 1}, {"id,type", 1}, {"id,上周第x个榜单获得了多少积分", 1}}));
    // The kinds account for each field: 9134 numbers, 985 texts, 7670 nested records, 1
    // enumeration member and 3913 lists make 21703. A changed default therefore shifts counts,
    // while a new field also changes this total.
    EXPECT_EQ(others, (Tally{
        {"fields", 21703}, {"nested", 7670}, {"dorv.SomState tName", 1}, {"record lists", 3888}, {"number lists", 20},
        {"text lists", 5}, {"undeclared keys", 178}}));
    // clang-format on
}

TEST(Records, AStructAndItsDescriptorBuildTheSameDefaults) {
    // The defaults exist twice, as the struct's initialisers and in its descriptor, and have to
    // agree.
    EXPECT_TRUE(sameContent(SCT_SC_User{}, *makeDataTable(SCT_SC_User::kType).as<SCT_SC_User>()));
    EXPECT_TRUE(sameContent(SCT_SonInfo{}, *makeDataTable(SCT_SonInfo::kType).as<SCT_SonInfo>()));
    EXPECT_EQ(SCT_SonInfo{}.state, SCT_SomState::tName);
}

TEST(Records, ACopySharesNothing) {
    // Hero 2 comes first so that the sort below moves it. Its skill is given no level and so
    // starts at the default, 1.
    SCT_SC_Hero group{.heroList = {{.id = 2, .epskill = {{.id = 5}}}, {.id = 1}}};
    markReceived(group.heroList[0], &SCT_HeroInfo::aep);
    const SCT_SC_Hero copy = group;
    group.heroList[0].epskill[0].level = 9;
    group.heroList.sort([](const auto& a, const auto& b) { return a.id < b.id; });

    EXPECT_EQ(group.heroList[0].id, 1);
    // The copy still has hero 2 in front with its skill at level 1, though the source was changed
    // to 9 and reordered. The mark of a received field travels with the copy, for that field only.
    EXPECT_EQ(copy.heroList[0].epskill.find(5)->level, 1);
    EXPECT_TRUE(wasReceived(copy.heroList[0], &SCT_HeroInfo::aep));
    EXPECT_FALSE(wasReceived(copy.heroList[0], &SCT_HeroInfo::zz));
}

}  // namespace
}  // namespace kingdom::tolmData
