#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/temp_dir.h"
#include "catalog/lang.h"
#include "engine/key_value_store.h"
#include "engine/text/line_break.h"
#include "protocol/records/hero.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "support/app/game.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// A data folder that outlives each client on it, as a device's does, with files edited by hand in between.
struct DamagedData : testing::Test {
    TempDir folder;
    LogCapture log;  // the damage is logged

    ClientOptions options() const { return {.dataDir = folder.path(), .scenario = "veteran"}; }
    std::string savePath() const { return folder.path("server/veteran.json"); }
    std::string storePath() const { return folder.path("store.json"); }
};

TEST_F(DamagedData, ASaveWithValuesOfTheWrongKindIsSetAsideToldOfAndNeverWrittenOver) {
    const struct {
        const char* place;
        const char* value;
    } edits[] = {
        {"/state/user/user/coin", R"("plenty")"},
        {"/state/hero/heroList", "[1, 2, 3]"},
        {"/state/hero/heroList/0/level", R"({"of": 9})"},
        {"/store/mainTask", "[]"},
        // The server's own records of progress, which its rules would start afresh.
        {"/store/clock/day", R"("x")"},
        {"/store/mainTask/1", R"("seven")"},
        {"/store/activities/upcoming/1771/eTime", "[1]"},
        {"/store/chat/sev/0/card", R"({"content": [{"id": 1000101, "total": "a few"}]})"},
        {"/store/guide/storyRewarded", "1"},
        // Numbers of the right kind and an impossible size: a period that cannot move the clock, a day that never
        // ends, a count that would overflow when it is added to.
        {"/store/activities/every/1329", "1e-7"},
        {"/store/clock/day", "1e308"},
        {"/store/gameBox", R"({"failures": {"12": {"2": 2147483648}}})"},
        {"/store/chat/sev/0/card", R"({"key": 1, "num": 5, "total": -1e308})"},
        {"/state/user/user/bmap", "2147483647"},
        {"/state/user/user/smap", "-1e308"},
        {"/state/user/user/level", "1e300"},
        {"/state/user/user/coin", "1e308"},
        {"/state/user/user/cash", "-1e308"},
        // Well-formed, but emptied: the player's record without an id is no player's.
        {"/state/user/user", "{}"},
    };
    { const Game first(options()); }
    const Value written = Value::parse(readFile(savePath()).value());
    const double coins = written["state"]["user"]["user"]["coin"];
    const std::size_t heroes = written["state"]["hero"]["heroList"].size();

    int setAside = 0;
    for (const auto& [place, value] : edits) {
        SCOPED_TRACE(place);
        Value edited = written;
        edited[Value::json_pointer(place)] = Value::parse(value);
        const std::string text = edited.dump(2);
        folder.write("server/veteran.json", text);
        const std::string aside = fmt::format("{}.damaged-{}", savePath(), ++setAside);
        const auto message = [&] { return lang("server.saveDamaged", breakableAfterSlashes(aside)); };
        {
            const Game game(options());
            EXPECT_THAT(message(), HasSubstr(breakableAfterSlashes(aside))) << "it says where the old file lies";
            EXPECT_TRUE(game.showsText(message()));
            EXPECT_EQ(dorv().state().get(sc::user.user).coin, coins);
            EXPECT_EQ(dorv().state().get(sc::hero.heroList).size(), heroes);
        }
        EXPECT_EQ(readFile(aside), text) << "byte for byte";
        const Game again(options());
        EXPECT_FALSE(again.showsText(message())) << "the new game's save loads";
    }
}

TEST_F(DamagedData, AHugeSaveOrSettingsFileIsSetAsideFromItsSizeAndNeverWrittenOver) {
    // As a file system gone bad leaves them: the start as written, then gigabytes of zeros, which no parser should
    // be handed.
    constexpr std::uintmax_t kHuge = 3ull << 30;
    std::string account;
    {
        const Game first(options());
        account = first.director().store().getString("deviceAccount");
    }
    const Value written = Value::parse(readFile(savePath()).value());
    std::filesystem::resize_file(savePath(), kHuge);
    std::filesystem::resize_file(storePath(), kHuge);
    {
        const Game game(options());
        EXPECT_TRUE(game.showsText(lang("server.saveDamaged", breakableAfterSlashes(savePath() + ".damaged-1"))));
        EXPECT_TRUE(game.showsText(lang("settings.damaged")));
        EXPECT_EQ(game.director().store().getString("deviceAccount"), account) << "found in the start of the file";
        EXPECT_EQ(dorv().state().get(sc::user.user).coin, written["state"]["user"]["user"]["coin"].get<double>())
            << "the game begun anew";
    }
    for (const std::string& aside : {savePath() + ".damaged-1", storePath() + ".damaged-1"}) {
        EXPECT_EQ(std::filesystem::file_size(aside), kHuge) << aside;
    }
    EXPECT_THAT(log.lines(), testing::Contains(AllOf(HasSubstr(savePath()), HasSubstr("3221225472 bytes"))));
    EXPECT_THAT(log.lines(), testing::Contains(AllOf(HasSubstr(storePath()), HasSubstr("3221225472 bytes"))));
}

TEST_F(DamagedData, AFolderOrAPipeWhereTheSaveShouldBeIsSetAsideAndTheGameIsSavedAgain) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        std::filesystem::remove_all(folder.path("server"));
        std::filesystem::create_directories(folder.path("server"));
        if (pipe) {
            ASSERT_EQ(mkfifo(savePath().c_str(), 0600), 0);
        } else {
            std::filesystem::create_directories(savePath());
        }
        {
            const Game game(options());
            EXPECT_TRUE(game.showsText(lang("server.saveDamaged", breakableAfterSlashes(savePath() + ".damaged-1"))));
            EXPECT_FALSE(game.showsText(lang("server.notSaved"))) << "the new game is saved";
        }
        EXPECT_TRUE(isFile(savePath()));
        EXPECT_EQ(entryKindOf(savePath() + ".damaged-1"), pipe ? EntryKind::Other : EntryKind::Folder);
    }
}

TEST_F(DamagedData, DamagedSettingsKeepTheDeviceAccountWhereItCanStillBeRead) {
    // Cut short after the account, and with a value that is no setting after it.
    for (const char* damaged :
         {R"({"deviceAccount":"d1ce5eed","isShake":tr)", R"({"deviceAccount":"d1ce5eed","position":{"x":1}})"}) {
        SCOPED_TRACE(damaged);
        const TempDir data;
        const std::string store = data.write("store.json", damaged);
        {
            const Game game({.dataDir = data.path(), .scenario = "veteran"});
            EXPECT_TRUE(game.showsText(lang("settings.damaged")));
            EXPECT_EQ(game.director().store().getString("deviceAccount"), "d1ce5eed");
        }
        EXPECT_EQ(KeyValueStore(store).getString("deviceAccount"), "d1ce5eed") << "the next run finds it";
        EXPECT_EQ(readFile(store + ".damaged-1"), damaged);
    }
}

TEST_F(DamagedData, AnUnreadableDeviceAccountIsToldOfWithWhereTheOldFileLies) {
    // Cut short inside the account, and an account that is a number or empty: that would be sent as one the server
    // never made, or one that every such device shares.
    // So is one longer than any server gives, which would go out with every login.
    const std::string huge = R"({"deviceAccount":")" + std::string(5'000'000, 'a') + R"(","isShake":true})";
    for (const std::string& damaged :
         {std::string(R"({"deviceAccount":"d1ce)"), std::string(R"({"deviceAccount":12345678,"isShake":true})"),
          std::string(R"({"deviceAccount":"","isShake":true})"), std::string(R"({"deviceAccount":"","isShake":tr)"),
          huge}) {
        SCOPED_TRACE(damaged.substr(0, 40));
        const TempDir data;
        const std::string store = data.write("store.json", damaged);
        const Game game({.dataDir = data.path(), .scenario = "veteran"});
        EXPECT_TRUE(game.showsText(lang("settings.accountLost", breakableAfterSlashes(store + ".damaged-1"))));
        EXPECT_FALSE(game.showsText(lang("settings.damaged")));
        EXPECT_THAT(game.director().store().getString("deviceAccount"),
                    testing::AllOf(Not(testing::AnyOf("", "12345678")), testing::SizeIs(32)))
            << "a new one";
        EXPECT_EQ(readFile(store + ".damaged-1"), damaged);
    }
}

}  // namespace
}  // namespace kingdom
