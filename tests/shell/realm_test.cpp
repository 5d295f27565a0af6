/*
 * Plays tasks, levies and stage fights through their screens with short scripts, changing the line
 * between taps to delay or refuse replies. The results are read from views, from keys such as
 * realm.turns, and from the recorded requests.
 */
#include <fmt/core.h>

#include "protocol/state_tree.h"
#include "shell/realm/campaign_state.h"
#include "support/app/client_test.h"

namespace kingdom {
namespace {

using RealmTest = ClientTest;

TEST_F(RealmTest, EachKindOfTaskLeadsToItsScreen) {
    const struct {
        int version;
        int task;
        const char* view;
    } cases[] = {{2, 1, "game.huaan.HuaanView"},       {2, 2, "game.servant.ServantDetailView"},
                 {2, 3, "game.fight.FightView"},       {2, 4, "game.huaan.ShiyeView"},
                 {2, 4149, "game.home.ElsewhereView"}, {3, 5, "game.gameBox.GameBoxListView"}};
    for (const auto& [version, task, view] : cases) {
        SCOPED_TRACE(view);
        // Doubled braces are literal ones for fmt; only the two single pairs take the version and
        // the task.
        patchServer(fmt::format(R"({{"state": {{"task": {{"taskType": {{"type": {}}}, "tmain": {{"id": {}}}}}}}}})",
                                version, task));
        run("open game.mainTask.MainTaskView\ntap btnGo\nexpect-no-view game.mainTask.MainTaskView");
        EXPECT_TRUE(dorv().isActivate(view));
        // Closed so that the next case cannot pass on a view left open by this one.
        dorv().hide(view);
    }
}

TEST_F(RealmTest, ALevyIsAskedForOnceAtATimeAndAgainAfterARefusal) {
    // The reply is late, so the second tap falls while the first is pending: one request, one turn
    // spent.
    run("open game.huaan.HuaanView\nline late 1\ntap tradeBtn1\ntap tradeBtn1\nwait 2\nexpect-key realm.turns 4 5");
    EXPECT_THAT(requests, testing::Contains(testing::HasSubstr("jingYing")).Times(1));
    // The refused tap costs nothing, so the next one goes from 4 to 3; the skip below then
    // restores one turn.
    run("line refusing\ntap tradeBtn1\nwait 1\nline ok\ntap tradeBtn1\nexpect-key realm.turns 3 5");
    run("skip 61\nexpect-key realm.turns 4 5");
}

TEST_F(RealmTest, AFailedAttackReturnsToTheStageWindow) {
    run("open game.fight.FightView\ntap build1\nline refusing\ntap Button_2\nwait 1");
    run("expect-no-view game.fight.FightStageView\nline ok\ntap Button_2\nexpect-key realm.victory");
    run("tap btnContinue\nexpect-no-view game.fight.FightProView\nexpect-node build1/flag\nexpect-node build2/here");
}

TEST_F(RealmTest, AStopOpensWhateverNumberOfStagesTheServerSaysWereWon) {
    // Impossible sizes as a broken server sends them: the walk to the end of the stop stays within the tables.
    for (const char* won : {"-1e308", "-1", "2147483647", "9007199254740992", "1e308"}) {
        SCOPED_TRACE(won);
        dorv().state().set(fmt::format(R"({{"user": {{"user": {{"smap": {}}}}}}})", won));
        run("open game.fight.FightProView\nexpect-node enemies/value");
        dorv().hide(kFightProView);
    }
}

}  // namespace
}  // namespace kingdom
