#include "drive/monkey.h"

#include <filesystem>

#include <gmock/gmock.h>

#include "catalog/lang.h"
#include "support/app/game.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using testing::Contains;

TEST(Monkey, CountsAFailedSaveAsAFault) {
    Game game({.scenario = "veteran"});
    // A folder in the way of each draft, so that every save fails from here on.
    for (const char* draft : {"server/veteran.json.new", "store.json.new"}) {
        std::filesystem::create_directories(game.dir.path(draft) + "/in the way");
    }
    const LogCapture log;
    const MonkeyReport report = runMonkey(game, 300, 1);
    EXPECT_THAT(report.faults, Contains("a save failed: " + lang("server.notSaved")));
}

}  // namespace
}  // namespace kingdom
