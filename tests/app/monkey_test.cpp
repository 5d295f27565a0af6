/*
 * Plays a whole game at random and checks which faults the resulting report lists. One test makes
 * the saves fail and looks for that fault in the report, while another lets saves be edited during
 * the run and expects no fault at all. Between the two, the editor is tried alone on a small save,
 * so that a wrong edit shows up without a game around it.
 */
#include "drive/monkey.h"

#include <filesystem>
#include <set>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/temp_dir.h"
#include "catalog/lang.h"
#include "drive/save_edits.h"
#include "support/app/game.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::Contains;

TEST(Monkey, CountsAFailedSaveAsAFault) {
    Game game({.scenario = "veteran"});
    // A folder in the way of each draft, so that every save fails from here on.
    for (const char* draft : {"server/veteran.json.new", "store.json.new"}) {
        // The folder takes the draft's very name, and the one inside keeps it from being empty, so
        // a plain remove cannot clear it away.
        std::filesystem::create_directories(game.dir.path(draft) + "/in the way");
    }
    const LogCapture log;
    const MonkeyReport report = runMonkey(game, 300, 1);
    EXPECT_THAT(report.faults, Contains("a save failed: " + lang("server.notSaved")));
}

TEST(Monkey, EditsOneNumberOfTheStateOrAStoreToAnImpossibleSize) {
    const Value save = Value::parse(R"({"version": 3, "state": {"user": {"user": {"coin": 5, "name": "Ann"}}},
                                        "store": {"clock": {"day": 20000, "hours": [1, 2]}}})");
    std::set<std::string> places;
    std::set<std::string> values;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        const TempDir folder;
        const std::string path = folder.write("veteran.json", save.dump());
        Random random(seed);
        const std::optional<SaveEdit> edit = editSave(path, random);
        ASSERT_TRUE(edit.has_value());
        const Value edited = Value::parse(readFile(path).value());
        EXPECT_EQ(edited.dump(2), edit->text);

        const Value::json_pointer place(edit->place);
        Value restored = edited;
        // Putting the old value back at the named place must give the whole save again, which
        // proves that nothing else moved: if coin went from 5 to -1, restoring the 5 is enough.
        restored[place] = save[place];
        EXPECT_EQ(restored, save) << "only " << edit->place << " changed";
        EXPECT_NE(edited[place], save[place]);
        EXPECT_EQ(edited[place].dump(), edit->value);
        places.insert(edit->place);
        values.insert(edit->value);
    }
    // The version is a number too but lies outside state and store, and the name is text, so
    // neither may turn up here.
    EXPECT_THAT(places, testing::UnorderedElementsAre("/state/user/user/coin", "/store/clock/day",
                                                      "/store/clock/hours/0", "/store/clock/hours/1"));
    EXPECT_THAT(values, testing::IsSupersetOf(
                            {"0", "-1", "1e-09", "2147483647", "9007199254740992", "1e+308", "-1e+308", "\"NaN\""}));
}

TEST(Monkey, FindsASaveSetAsideAfterAnEditKeptAsItWasLeft) {
    Game game({.scenario = "veteran"});
    const LogCapture log;
    // With this seed some edits are of a kind that the server cannot read, so their saves are set aside.
    const MonkeyReport report = runMonkey(game, 400, 4, 12);
    EXPECT_THAT(report.faults, testing::IsEmpty());
    EXPECT_TRUE(isFile(game.dir.path("server/veteran.json.damaged-1")));
}

}  // namespace
}  // namespace kingdom
