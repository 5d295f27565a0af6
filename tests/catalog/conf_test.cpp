/*
 * Checks how rows of game tables are found, edited and replaced, using small JSON modules written
 * into temporary folders. The free look-up functions take no registry: they answer from the
 * current one, which the fixture's catalog provides. The player's own folder comes before the
 * packaged one. Modules are read when a table is first asked for, so a test has to write its files
 * before its first look-up. The log capture shows which faults were reported, and how often.
 */
#include "catalog/conf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/temp_dir.h"
#include "catalog/catalog.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The table's loader adds `_id`, the row's position counted from 0. A missing row gives -1, so a
// failed look-up cannot pass for row 0.
int positionOf(ValueView row) {
    return row["_id"].intOr(-1);
}

// Members are built in the order they are declared: the folders come first because the catalog
// takes their paths, and the log before the catalog so that it also catches what is reported while
// that is built.
class Conf : public testing::Test {
protected:
    Conf() {
        // The index is uneven on purpose: two rows share id 1 but the entry names position 1,
        // `id_9` points past the three rows, and an event is keyed by both its id and its star.
        packaged.write("conf/a.json", R"({
            "tiers": [{"id": 1, "rid": 1}, {"id": 1, "rid": 2}, {"id": 1.2E11, "cell": "a_1", "info": [1, 2, 3]}],
            "tiers_index": {"id_1": 1, "id_120000000000": 2, "id_9": 7},
            "events": [{"id": 8, "star": 5}, {"id": 8, "star": 6}],
            "events_index": {"id_8_5": 0, "id_8_6": 1},
            "prices": [{"dc": 3}],
            "prices_index": {"dc_3": 0}})");
    }

    TempDir own, packaged;
    LogCapture log;
    Catalog catalog{*findLocale("en"), {own.path(), packaged.path()}};
};

TEST_F(Conf, FindsRowsByTheIndexAndByOtherFieldsOnlyRowByRow) {
    EXPECT_EQ(getConf("tiers").size(), 3u);
    EXPECT_EQ(positionOf(getConf("tiers", "id", 1)), 1);
    // The number is spelled out in full for the key, as `id_120000000000`, however the JSON wrote
    // it.
    EXPECT_EQ(positionOf(getConf("tiers", "id", 1.2e11)), 2);
    EXPECT_EQ(positionOf(getConf("events", "id", 8, 5)), 0);
    EXPECT_THAT(getConfRowsWith("tiers", "rid", 2), ElementsAre(testing::ResultOf(positionOf, 1)));
    EXPECT_THAT(getConfRowsWith("tiers", "cell", "a_1"), ElementsAre(testing::ResultOf(positionOf, 2)));
    // Going row by row finds both rows with id 1, where the index leads to just one.
    EXPECT_THAT(getConfRowsWith("tiers", "id", 1), testing::SizeIs(2));
    EXPECT_THAT(getConfRowsWith("none", "id", 1), IsEmpty());
    // The run also holds row 0, although the index entry names row 1.
    EXPECT_THAT(getConfRun("tiers", "id", 1),
                ElementsAre(testing::ResultOf(positionOf, 0), testing::ResultOf(positionOf, 1)));

    // In turn: a name in the wrong case, an index asked for as a table, an unknown table, a
    // fraction, an entry that points past the end, a key with its second field left out, and
    // extreme numbers.
    for (const ValueView nothing : {getConf("Tiers"), getConf("tiers_index"), getConf("none", "id", 1),
                                    getConf("tiers", "id", 1.5), getConf("tiers", "id", 9), getConf("events", "id", 8),
                                    getConf("tiers", "id", -1e308, -1.2345678901234567e-300)}) {
        EXPECT_FALSE(nothing.exists()) << nothing.json();
    }
    // Rows hold these values, but no index entry leads to them.
    for (const ValueView nothing :
         {getConf("tiers", "rid", 1), getConf("tiers", "cell", "a_1"), getConf("events", "star", 5)}) {
        EXPECT_FALSE(nothing.exists()) << nothing.json();
    }
    EXPECT_THAT(getConfRun("tiers", "id", 2), IsEmpty());
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(Conf, ChangesAreSharedWithinOneRegistryOnly) {
    // A clone, because the row itself loses an element of `info` further down, and the last step
    // needs the list as it was.
    const auto before = clone(getConf("tiers", "id", 1.2e11));
    editConf("tiers", "id", 1).set("bought", 4);
    // Setting a field to nothing removes it, so `rid` is missing from the JSON expected below.
    editConf("tiers", "id", 1).set("rid", ValueView());
    editConf("tiers", "id", 1.2e11)["info"].erase(1);
    // No row has id 77. The edit goes nowhere and neither fails nor adds a row.
    editConf("tiers", "id", 77)["info"].set("ignored", "text");
    EXPECT_EQ(getConf("tiers")[1].json(), R"({"_id":1,"bought":4.0,"id":1})");
    EXPECT_EQ(getConf("tiers")[2]["info"].json(), "[1,3]");
    {
        ConfRegistry serverTables({packaged.path()});
        // Makes the second registry the current one until the block ends. It reads the same file
        // afresh and so lacks the edit, and the edit after the block reaches the catalog's tables
        // again.
        const Current<ConfRegistry> use(serverTables);
        EXPECT_FALSE(getConf("tiers")[1]["bought"].exists());
    }

    editConf("tiers")[1].assign(*before);
    // Row 1 now holds the other row's content, its id included, yet `id_1` still leads to position
    // 1: the index is not worked out again after an edit.
    EXPECT_EQ(getConf("tiers", "id", 1)["info"].json(), "[1,2,3]");
}

TEST_F(Conf, RowsWithAValueFollowEveryChangeThroughAnEditor) {
    packaged.write("conf/b.json", R"({"skills": [{"wid": 2}, {"wid": "2"}, {"wid": 3, "name": ""}, {"wid": 2}]})");
    const auto positions = [](const std::vector<ValueView>& rows) {
        std::vector<int> found;
        for (const ValueView row : rows) found.push_back(positionOf(row));
        return found;
    };
    // A number and a text that spell one key are told apart; an empty text is found too.
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 2)), ElementsAre(0, 3));
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", "2")), ElementsAre(1));
    EXPECT_THAT(positions(getConfRowsWith("skills", "name", "")), ElementsAre(2));

    // One row leaves the value and another takes it, so both the old and the new result have to
    // change.
    editConf("skills")[0].set("wid", 3);
    editConf("skills")[2].set("wid", 2);
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 2)), ElementsAre(2, 3));
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 3)), ElementsAre(0));
    // An editor taken before the look-up still takes a row out of what it finds.
    const ValueEditor all = editConf("skills");
    const ValueEditor row = all[3];
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 2)), ElementsAre(2, 3));
    row.set("wid", 4);
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 2)), ElementsAre(2));
    // Every later change through it is found too: a row that takes the value, rows that move up, a row added through
    // the pointer.
    row.set("wid", 3);
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 3)), ElementsAre(0, 3));
    // Erasing moves the later rows up but leaves their `_id` alone: the row now in place 2 still
    // reports 3.
    all.erase(0);
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 3)), ElementsAre(3));
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 2)), ElementsAre(2));
    // This goes straight to the JSON array, past the editor's own methods, so the row brings its
    // `_id` along.
    all.get()->push_back({{"_id", 4}, {"wid", 3}});
    EXPECT_THAT(positions(getConfRowsWith("skills", "wid", 3)), ElementsAre(3, 4));
}

TEST_F(Conf, ThePlayersOwnTableReplacesThePackagedOneAndIsKeyedAsItIs) {
    // The own table is keyed by the fields that the packaged index uses: prices by `dc` and not by
    // `id`. The event has no star, so its key is made of the id alone.
    own.write("conf/mine.json",
              R"({"events": [{"id": 3}], "prices": [{"dc": 5, "id": 1}, {"dc": 7, "id": 2}, {"dc": 5, "id": 3}]})");
    EXPECT_EQ(positionOf(getConf("events", "id", 3)), 0);
    // The own file has no such table, so the packaged one still answers.
    EXPECT_EQ(getConf("tiers").size(), 3u);
    EXPECT_EQ(positionOf(getConf("prices", "dc", 7)), 1);
    // Rows 0 and 2 both have `dc` 5, and the later one wins.
    EXPECT_EQ(positionOf(getConf("prices", "dc", 5)), 2);
    EXPECT_FALSE(getConf("prices", "dc", 3).exists());
    EXPECT_FALSE(getConf("prices", "id", 1).exists());
}

TEST_F(Conf, AnOwnTableWhoseRowsHoldTheWrongKindsGivesWayToThePackagedOne) {
    // The packaged `rid` is a number, so the text "two" rules out the whole own table. The null
    // star counts as left out, and the packaged events have no `colour` to compare with.
    own.write("conf/mine.json", R"({
        "tiers": [{"id": 1, "rid": "two"}],
        "events": [{"id": 9, "star": null, "colour": "red"}]})");
    // Asked twice, because the fault may be logged only once.
    for (int time = 0; time < 2; ++time) EXPECT_EQ(getConf("tiers").size(), 3u);
    EXPECT_THAT(log.lines(), ElementsAre(AllOf(HasSubstr("mine.json"), HasSubstr("\"tiers\""), HasSubstr("position 0"),
                                               HasSubstr("string in \"rid\""))));
    // A field left out or the packaged table's lacks is no fault.
    EXPECT_EQ(getConf("events", "id", 9)["colour"].text(), "red");
}

TEST_F(Conf, AModuleIsReadOnFirstUseAndAMalformedOneIsReportedOnce) {
    // The list names the module that holds each table. Two tables share module c, so a fault in
    // one can be told from a fault in the file.
    packaged.write("conf/tables.list", R"({"tiers": "a", "broken": "b", "odd": "c", "sound": "c"})");
    packaged.write("conf/b.json", "{\"broken\": [\n{\"id\": }]}");
    packaged.write("conf/c.json", R"({"odd": [{}, 5], "sound": [{}]})");
    EXPECT_TRUE(getConf("tiers").exists());
    // Module b is broken, but nothing has asked for its table yet. A line here would mean that it
    // was read too early.
    EXPECT_THAT(log.lines(), IsEmpty());

    for (const char* table : {"broken", "broken", "odd"}) EXPECT_FALSE(getConf(table).exists());
    // A row that is no object costs only its own table: the other one in the same module still
    // loads.
    EXPECT_TRUE(getConf("sound").exists());
    EXPECT_THAT(log.lines(), ElementsAre(AllOf(HasSubstr("b.json"), HasSubstr("line 2")),
                                         AllOf(HasSubstr("c.json"), HasSubstr("odd"), HasSubstr("position 1"))));
}

}  // namespace
}  // namespace kingdom
