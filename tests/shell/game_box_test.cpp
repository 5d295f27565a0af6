/*
 * Checks the mini-game box from both ends: where its screen puts the things a guide points at, and
 * what the server grants for levels, chests and the other rewards. Most tests first call stand to
 * set how many levels are cleared and which main task is current, then show the list or send a
 * command and let the answer arrive. Places are compared in the guide's coordinates, with the
 * extra height of the tall screen added where a thing hangs from the top.
 */
#include "shell/game_box/game_box.h"

#include <fmt/core.h>

#include "game/guide/guide_proxy.h"
#include "protocol/records/mini_games.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/game_box_proxy.h"
#include "support/app/client_test.h"

namespace kingdom {
namespace {

/// On a tall screen with insets, where the guide's places are hardest to meet.
struct GameBox : ClientTest {
    GameBox() : ClientTest({.screen = {750, 1624}, .insets = {44, 34}, .scenario = "veteran"}) {}

    // The cleared levels are patched on the server, while the quest version and task go straight
    // into the client's state. With n levels cleared, level n + 1 is the current one.
    void stand(int questVersion, int task, int cleared) {
        patchServer(fmt::format(R"({{"state": {{"smallGame": {{"MatchManInfo": {{"floor": {}}}}}}}}})", cleared));
        dorv().state().update(
            fmt::format(R"({{"task": {{"taskType": {{"type": {}}}, "tmain": {{"id": {}}}}}}})", questVersion, task));
    }

    /// In the guide's coordinates.
    Rect placeOf(std::string_view path) {
        // A path that finds no node makes value() throw, which fails the test. Only the position
        // is shifted; the size stays as it is on screen.
        const Rect rect = find(path).value().rect;
        return {rect.origin() - Vec2(0, Config().LIUDI), rect.size()};
    }

    template <class Command, class... Args>
    bool succeeds(Command command, Args... args) {
        // The callback writes to this local, so settle has to bring the answer in before the
        // method returns. A refused command leaves the flag false.
        bool succeeded = false;
        dorv().command(command, args..., Done([&] { succeeded = true; }));
        settle();
        return succeeded;
    }

    // The screen has 1546 between its insets, which is 212 more than 1334.
    static constexpr float dh = 1624 - 44 - 34 - 1334;
};

TEST_F(GameBox, TheCurrentLevelStandsWhereTheGuidePoints) {
    // Each level lowers the button by 95 until level 5, where 655 - 4 * 95 = 275; from there it
    // stays, as levels 7 and 21 show. With dh added, level 1 is expected at 867.
    for (const auto& [level, y] : {std::pair{1, 655}, {2, 560}, {5, 275}, {7, 275}, {21, 275}}) {
        stand(3, 30, level - 1);
        dorv().show(kGameBoxListView);
        EXPECT_EQ(placeOf("btnPlay"), Rect(520, y + dh, 156, 63)) << level;
    }
    EXPECT_EQ(placeOf("progressBox[3]"), Rect(386, 5, 129, 160));
    EXPECT_EQ(placeOf("gTop/btnBack").center(), Rect(13, 1197 + dh, 85, 85).center());

    // Quest version 4 shows a map. The button follows its building up to (1334 + 212 - 318) / 2 =
    // 614 and then stays, so a building at 900 would have its button at 96 + 614 = 710.
    for (int level : {1, 2, 3, 16}) {
        stand(4, 30, level - 1);
        dorv().show(kGameBoxListView);
        const Vec2 building = GameBoxList2Map::positionOf(level);
        EXPECT_EQ(placeOf("btnPlay"),
                  Rect(building.x - 110, 96 + std::min(building.y, (1334 + dh - 318) / 2), 220, 200));
    }
    EXPECT_EQ(placeOf("wifeBox/rbm"), Rect(35, 210, 129, 160));
}

TEST_F(GameBox, AFloorPastTheTableIsAllClearedAndOneThatIsNoCountIsNoneWon) {
    const GameBoxProxy& box = dorv().getProxy<GameBoxProxy>();
    // The floors are text because several of them fit no int. The first is a valid count, so it
    // means that everything is cleared and the current level is one past the last; adding one to
    // the count itself would overflow. The others are no counts and leave the player at level 1.
    const struct {
        const char* floor;
        int current;
    } cases[] = {{"2147483647", box.lastGuan() + 1},
                 {"9007199254740992", 1},
                 {"1e308", 1},
                 {"-1", 1},
                 {"1e-9", 1},
                 {"-1e308", 1}};
    for (const auto& [floor, current] : cases) {
        SCOPED_TRACE(floor);
        patchServer(fmt::format(R"({{"state": {{"smallGame": {{"MatchManInfo": {{"floor": {}}}}}}}}})", floor));
        EXPECT_EQ(box.getCurGuan(GameBoxProxy::kStickman), current);
    }
    log.clear();  // each told of
}

TEST_F(GameBox, ALevelWaitsForItsMainTask) {
    // Four cleared levels make 5 the current one. Skipping it leads to level 6, which task 1 holds
    // back: first there is no button to go on, then playing from the list names the task.
    stand(3, 1, 4);
    run(R"(open game.gameBox.GameBoxListView
           tap btnPlay
           tap btnSkip
           expect-key gameBox.nextLocked
           expect-no-node btnNext
           tap btnLeave
           tap btnPlay
           expect-key gameBox.needTask 1
           tap btn2
           expect-no-view game.gameBox.GameBoxListView)");

    const auto& box = dorv().getProxy<GameBoxProxy>();
    stand(3, 2, 5);
    EXPECT_EQ(box.lockingTask(6), std::nullopt);
    EXPECT_EQ(box.lockingTask(21), 4);
    // The same level 6 at the same task 1 was held back under quest version 3 but is free under
    // version 2.
    stand(2, 1, 5);
    EXPECT_EQ(box.lockingTask(6), std::nullopt);
}

TEST_F(GameBox, AChestTellsTheGuideOnceItIsClaimed) {
    auto& guide = dorv().getProxy<GuideProxy>();
    const double cash = dorv().state().get(sc::user.user).cash;
    std::optional<double> cashWhenTold;
    // The cash is read inside the callback, so the comparison below also proves that the reward is
    // in the state before the guide is told. If the guide is not told, the optional stays empty
    // and the test fails.
    guide.arm(GuideSlot::mNewGuide_GameGetBarCb, [&] { cashWhenTold = dorv().state().get(sc::user.user).cash; });
    stand(3, 30, 5);
    dorv().show(kGameBoxListView);

    // Chest 2 is not yet earned and gives the one toast. Chest 1 pays 5, and asking for it again
    // pays nothing and says nothing.
    for (int box : {2, 1, 1}) guide.update(upNewGuide_GameListBarBtnEvent, box);
    settle();
    EXPECT_EQ(cashWhenTold, cash + 5);
    EXPECT_THAT(toasts, testing::ElementsAre("Clear puzzle level 8"));
}

TEST_F(GameBox, TheServerGivesEachRewardOnceAndInOrder) {
    const auto passes = [this](int level, int add, int skip) {
        bool passed = false;
        dorv().command(GameBoxCommand::getGameLvRwd, 3, level, add, Done([&] { passed = true; }), skip);
        settle();
        return passed;
    };
    stand(3, 30, 3);
    const double coin = dorv().state().get(sc::user.user).coin;
    // With three levels cleared, level 3 is already won, level 5 is out of turn with or without a
    // skip, and level 4 is refused for an add of 9.
    EXPECT_FALSE(passes(3, 1, 0) || passes(5, 1, 0) || passes(5, 1, 1) || passes(4, 9, 1));
    EXPECT_FALSE(succeeds(GameBoxCommand::getBoxRwd, 1));
    // The same level 4 passes with an add of 1, which also makes the first chest due.
    EXPECT_TRUE(passes(4, 1, 0));
    EXPECT_EQ(dorv().state().get(sc::user.user).coin, coin + 4000);

    EXPECT_TRUE(succeeds(GameBoxCommand::getBoxRwd, 1));
    EXPECT_FALSE(succeeds(GameBoxCommand::getBoxRwd, 1) || succeeds(GameBoxCommand::getWifeRwd, 1));
    // The operands run in order: level 5 has to pass before the wife's reward, refused just above,
    // is asked for.
    EXPECT_TRUE(passes(5, 1, 1) && succeeds(GameBoxCommand::getWifeRwd, 1));

    stand(3, 30, 64);
    // Level 65 is next in order and is still refused.
    EXPECT_FALSE(passes(65, 1, 0));
}

TEST_F(GameBox, TheServerTakesTheGuidesLogs) {
    dorv().command(GameBoxCommand::log_guideSaveOut, 4);
    // The x of 598.4 is expected to go out as the text "598", without its fraction.
    dorv().command(GameBoxCommand::log_guideSaveUI, "intoPlay", Vec2(598.4, 686));
    settle();
    EXPECT_THAT(requests, testing::Contains(testing::HasSubstr(R"("element":"intoPlay","x":"598")")));
    EXPECT_THAT(toasts, testing::IsEmpty());
}

}  // namespace
}  // namespace kingdom
