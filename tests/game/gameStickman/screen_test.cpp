/*
 * Plays the stickman screen inside the whole client, with touches, passing time and a server that
 * answers in process. The fixture puts the server at a level, optionally swaps in a small map,
 * opens the screen and swipes lines; the tests then look at nodes, toasts, notes of commands and
 * the requests sent. Many cases change the connection with setLine before a win or a skip and
 * restore it afterwards, to show when a reward is claimed, how often, and what the player sees if
 * the answer is refused, late or lost.
 */
#include <algorithm>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/input/input.h"
#include "engine/ui/scroll_view.h"
#include "game/gameStickman/game_stickman_main_view.h"
#include "game/gameStickman/level_skip.h"
#include "game/guide/guide_proxy.h"
#include "gameui/kit/ui_tools.h"
#include "protocol/in_process_transport.h"
#include "protocol/state_tree.h"
#include "services/commands/game_box_command.h"
#include "services/game_box_proxy.h"
#include "support/allocation/allocation_count.h"
#include "support/app/client_test.h"
#include "support/game/stickman_gestures.h"
#include "support/game/stickman_solver.h"
#include "tolmmvc/game_key.h"

namespace kingdom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using enum LineSide;

constexpr std::string_view kResultView = "game.gameBox.GameResultView";

struct StickmanScreen : ClientTest {
    StickmanScreen() : ClientTest({.scenario = "veteran"}) {}

    void reach(int level) {
        // The server holds the level before the one to be played, so reach(2) sends floor 1.
        // Doubled braces are fmt's escape for the braces of the JSON.
        patchServer(fmt::format(R"({{"state": {{"smallGame": {{"MatchManInfo": {{"floor": {}}}}}}}}})", level - 1));
    }
    void open(int level) {
        // The server has to be at the level before the screen is shown, since the screen opens at
        // the level it finds.
        reach(level);
        dorv().show(kGameStickmanMainView);
        step();
    }
    /// As the guide opens level 2, keeping the player in until level 3.
    void openInTheGuide() {
        auto& box = dorv().getProxy<GameBoxProxy>();
        box.mPlayCloseLock = 1;
        box.mPlayLastGuan = 3;
        open(2);
    }
    /// Presses skip and lets whatever answers it come.
    bool skip() {
        if (!tap("btnSkip")) return false;
        settle();
        return true;
    }
    /// As level 2.
    void openMap(const std::string& grid) {
        // This replaces the whole set of levels, so it has to come before open. Level 2 is then
        // the only one with a map.
        dorv().getProxy<GameStickmanProxy>().setLevels(StickmanLevels("level 2\n" + grid));
        open(2);
    }

    GameStickmanMainView& view() {
        // Call this only while the screen is open, as what find returns is dereferenced at once. A
        // view of another type makes the cast throw.
        return dynamic_cast<GameStickmanMainView&>(*dorv().views().find(kGameStickmanMainView.path));
    }
    template <class T = Node>
    T& node(std::string_view path) {
        return UITools::getChild<T>(view().root(), path);
    }
    Node& content() { return node<ScrollView>("ScrollView_1").inner(); }
    std::string_view animation(std::string_view path) { return dynamic_cast<StickmanFigure&>(node(path)).animation(); }
    bool blocked() { return director().input().isTouchBlocked(); }
    long claims() {
        // Requests are counted when they are sent, so a claim that is refused or gets no answer
        // counts too. Clearing requests starts the count again.
        return std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
            return request.find("getMatchManRwd") != std::string::npos ||
                   request.find("getTargetRwd") != std::string::npos;
        });
    }

    void dragMap(Vec2 offset, bool fling = false) { dragStickmanMap(*this, offset, fling); }
    void swipe(LineData line) { swipeStickmanLine(*this, line); }
    void turn(LineData line) {
        swipe(line);
        // Input stays blocked while a turn is acted out, so a swipe made earlier could be lost. A
        // failed ASSERT leaves this method but not the test that called it.
        ASSERT_TRUE(waitUntil([this] { return !blocked(); }, 30));
    }
};

TEST_F(StickmanScreen, ActsOutAPickupAWalkAndAFight) {
    std::vector<std::string> sounds;
    dorv().define(GameKey::sound, [&](const std::string& path) { sounds.push_back(path); });
    // The role at {2, 1} goes left to g*3 for 4 * 3 = 12, then up to B9 for 12 + 9 = 21. R1 is
    // left standing so that the level does not end.
    openMap("B9 . . R1\ng*3 @4 . .");
    EXPECT_EQ(dorv().getProxy<GameStickmanProxy>().getAllEnemyCount(), 2);
    const float step = view().play().geometry().step;
    const Vec2 start = node("role").position();

    swipe({{2, 1}, Left});
    EXPECT_TRUE(blocked());
    EXPECT_FALSE(find("box_2_1/linex_1"));
    EXPECT_FALSE(find("box_1_1/linex_2")) << "dashed before the walk has ended";
    // About half of the walk: the role is near the middle between two boxes, and a negative scale
    // turns it to the left.
    wait(0.45);
    EXPECT_NEAR(node("role").x(), start.x - step / 2, step / 10);
    EXPECT_EQ(animation("role/main"), "walk_1");
    EXPECT_EQ(node("role/main").scaleX(), -1);
    // Going back in the middle of a walk must neither close the screen nor stop the turn; the
    // pickup below still takes place.
    dorv().views().goBack();
    wait(0.3);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(animation("role/main"), "pickWeapon_4");
    EXPECT_TRUE(find("box_1_1/linex_2") && find("role/line_gray"));
    EXPECT_FALSE(find("box_1_1/node_enemy"));
    // The number is still counting up from 4 at this point, and reaches 12 during the next wait.
    EXPECT_NE(node("role/txt_num").shownText(), "12");
    wait(0.4);
    EXPECT_EQ(node("role/txt_num").shownText(), "12");

    swipe({{1, 1}, Top});
    wait(0.4);
    // A vertical walk swaps the figure: role/run stands in for role/main, which is back for the
    // fight.
    EXPECT_TRUE(find("role/run") && !find("role/main"));
    EXPECT_EQ(animation("role/run"), "up_4");
    wait(0.5);
    EXPECT_TRUE(blocked());
    EXPECT_EQ(animation("role/main"), "attack_4");
    EXPECT_EQ(animation("box_1_2/thing"), "beHit_4");
    // For the fight the role stands 50 to the left of the box's middle and the enemy is shifted 50
    // to the right. Afterwards the role returns to the middle.
    EXPECT_NEAR(node("role").x(), start.x - step - 50, 0.01);
    EXPECT_EQ(node("box_1_2/node_enemy").x(), 80 + 50);
    wait(2);
    EXPECT_FALSE(blocked() || find("box_1_2/node_enemy"));
    EXPECT_NEAR(node("role").x(), start.x - step, 0.01);
    EXPECT_EQ(node("role/txt_num").shownText(), "21");
    EXPECT_THAT(sounds, ElementsAre(HasSubstr("pickup"), HasSubstr("attack_4")));

    // The line lies between {3, 1} and {4, 1}, neither of which has been opened. The single toast
    // also shows that the earlier swipes were accepted.
    swipe({{3, 1}, Right});
    EXPECT_THAT(toasts, ElementsAre("That line cannot be erased now."));
}

TEST_F(StickmanScreen, AnEnemyWithoutItsFigureLosesAtOnceAndBlocksNothing) {
    // A figure of one's own that stands but has no fights: one that cannot be read would give way to the packaged one.
    const std::string path = GameStickmanProxy::Img("spine/redStick.json");
    nlohmann::json figure = nlohmann::json::parse(director().files().read(path, FileKind::Animation).value());
    auto& clips = figure["animations"];
    // Clips whose names begin with standby stay, so the figure loads and stands but has nothing to
    // play in a fight.
    clips.erase(std::remove_if(
                    clips.begin(), clips.end(),
                    [](const nlohmann::json& clip) { return !clip["name"].get<std::string>().starts_with("standby"); }),
                clips.end());
    ASSERT_TRUE(director().files().write(path, figure.dump()));
    std::vector<double> blocks;
    dorv().define(GameKey::ka, [&](double seconds) { blocks.push_back(seconds); });
    openMap("@4 R3 . R1");
    log.clear();

    // Opening the screen may block input as well, so the list starts empty just before the swipe.
    // Expected are then one positive time for the walk and a closing 0; a fight would add more.
    blocks.clear();
    swipe({{1, 1}, Right});
    wait(1);
    EXPECT_FALSE(find("box_2_1/node_enemy"));
    EXPECT_THAT(blocks, ElementsAre(testing::Gt(0), 0)) << "the walk's block alone";
}

TEST_F(StickmanScreen, ClaimsAfterTheCheerAndTellsTheGuideBeforeThePopup) {
    auto& guide = dorv().getProxy<GuideProxy>();
    std::vector<std::string> told;
    // The callback looks whether the result is already on the screen, which tells a call before
    // the popup from one after it.
    guide.arm(GuideSlot::mNewGuide_GamePlayWinCb1,
              [&] { told.push_back(dorv().isActivate(kResultView) ? "late" : "won"); });
    guide.arm(GuideSlot::mNewGuide_GamePlayWinCb2, [&] { told.push_back("closed"); });
    openMap("@4 R3 . .");

    swipe({{1, 1}, Right});
    ASSERT_TRUE(waitUntil([this] { return find("role/cheer").has_value(); }, 3));
    wait(1);
    EXPECT_TRUE(node("streamers").isVisible());
    // One second into the cheer nothing has been claimed yet; the claim goes out before btnLeave
    // can be pressed.
    EXPECT_EQ(claims(), 0);
    ASSERT_TRUE(tap("btnLeave"));
    EXPECT_THAT(told, ElementsAre("won", "closed"));
    EXPECT_EQ(claims(), 1);
}

TEST_F(StickmanScreen, ARefusedClaimIsNoWin) {
    openMap("@4 R3 . .");
    setLine(LineConditions::refusing());
    turn({{1, 1}, Right});
    wait(1);
    EXPECT_FALSE(dorv().isActivate(kResultView));

    setLine({});
    ASSERT_TRUE(tap("btnRestart"));
    turn({{1, 1}, Right});
    run("expect-key gameBox.levelCleared 2");
    EXPECT_THAT(requests, Contains(HasSubstr(R"("FailureMode":2)")));
}

TEST_F(StickmanScreen, AWinWhoseAnswerWasLostIsShownOnceTheServerConfirmsIt) {
    openMap("@4 R3 . .");
    setLine(LineConditions::losingAnswers());
    turn({{1, 1}, Right});
    settle();
    EXPECT_FALSE(dorv().isActivate(kResultView));

    setLine({});
    // The server has booked the win although its answer was lost. The restart finds the level
    // cleared and shows the result without a second claim, so the count stays at 1.
    ASSERT_TRUE(tap("btnRestart"));
    run("expect-key gameBox.levelCleared 2");
    EXPECT_EQ(claims(), 1);
}

TEST_F(StickmanScreen, NothingElseIsClaimedWhileAnAnswerIsPending) {
    openMap("@4 R3 . .");
    setLine(LineConditions::late(8));
    turn({{1, 1}, Right});
    // Restart, skip and a second win all fall into the time in which the first claim is
    // unanswered, and none of them may send another.
    ASSERT_TRUE(tap("btnRestart") && tap("btnSkip"));
    turn({{1, 1}, Right});
    setLine({});
    settle();
    EXPECT_EQ(claims(), 1);
    run("expect-key gameBox.levelCleared 2");
}

TEST_F(StickmanScreen, ALateAnswerLeavesAClosedScreenAlone) {
    open(2);
    setLine(LineConditions::late(2));
    // The second tap on skip sends nothing more, and the screen is closed before the answer
    // arrives. The answer still moves the player on to level 3, but opens no popup.
    ASSERT_TRUE(tap("btnSkip") && tap("btnSkip") && tap("btnBack"));
    settle();
    EXPECT_EQ(claims(), 1);
    EXPECT_FALSE(dorv().isActivate(kResultView));
    EXPECT_EQ(dorv().getProxy<GameStickmanProxy>().getNowLevel(), 3);
}

TEST_F(StickmanScreen, ASkipThatEndsBadlyIsNotOfferedAgainUntilTheScreenOpensAgain) {
    const struct {
        const char* name;
        int level;
        LineConditions line;
        bool closesAdvert;
        long claims;
    } cases[] = {
        {"refused", 2, LineConditions::refusing(), false, 1},
        {"never answered", 2, LineConditions::silent(), false, 1},
        {"advert closed early", 11, {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.level);
        requests.clear();
        setLine(c.line);
        ASSERT_TRUE(tap("btnSkip"));
        if (c.closesAdvert) {
            ASSERT_TRUE(tap("AdvertView/close"));
        }
        settle();
        setLine({});

        // The button can still be pressed but does nothing, neither right after the failure nor
        // after a restart, which does not lift the lock.
        ASSERT_TRUE(skip());
        EXPECT_FALSE(find("AdvertView") || dorv().isActivate(kResultView));
        ASSERT_TRUE(tap("btnRestart"));
        ASSERT_TRUE(skip());
        EXPECT_FALSE(find("AdvertView") || dorv().isActivate(kResultView));
        EXPECT_EQ(claims(), c.claims);
        // The restart's failure log is all that goes out besides the one claim.
        EXPECT_THAT(requests,
                    testing::Each(testing::AnyOf(HasSubstr("getTargetRwd"), HasSubstr(R"("FailureMode":2)"))));
        // The restart adds one request to the claims: 1 + 1 for the first two cases and 0 + 1 for
        // the advert.
        EXPECT_THAT(requests, testing::SizeIs(c.claims + 1));

        back();
        step();
        ASSERT_FALSE(dorv().isActivate(kGameStickmanMainView.path));
        open(c.level);
        ASSERT_TRUE(tap("btnSkip"));
        // This time the advert runs to its end, which is what earns the skip.
        if (c.closesAdvert) wait(4);
        settle();
        EXPECT_TRUE(dorv().isActivate(kResultView));
        // Both views are closed so that the next case opens a new screen, with the skip unlocked.
        dorv().hide(kResultView);
        dorv().hide(kGameStickmanMainView.path);
        step();
    }
}

TEST_F(StickmanScreen, ALevelWonInPlayAfterAFailedSkipLeavesTheSkipLocked) {
    dorv().getProxy<GameStickmanProxy>().setLevels(StickmanLevels("level 2\n@4 R3 . .\nlevel 3\n@4 R3 . ."));
    open(2);
    setLine(LineConditions::refusing());
    ASSERT_TRUE(skip());
    setLine({});
    turn({{1, 1}, Right});
    // btnNext goes on to level 3 within the same screen, so the lock set on level 2 still holds
    // there.
    run("expect-key gameBox.levelCleared 2\ntap btnNext");
    ASSERT_EQ(dorv().getProxy<GameStickmanProxy>().getNowLevel(), 3);

    requests.clear();
    ASSERT_TRUE(skip());
    EXPECT_EQ(claims(), 0);
    EXPECT_FALSE(dorv().isActivate(kResultView));
}

TEST_F(StickmanScreen, WhileTheGuideKeepsThePlayerInAFailedSkipMayBeTriedAgain) {
    openInTheGuide();
    setLine(LineConditions::refusing());
    ASSERT_TRUE(skip());
    setLine({});
    // Elsewhere the screen has to be opened again to unlock the skip. Here the guide keeps the
    // player from leaving it, so a second claim is allowed.
    ASSERT_TRUE(skip());
    EXPECT_EQ(claims(), 2);
    EXPECT_TRUE(dorv().isActivate(kResultView));
}

TEST_F(StickmanScreen, TheGuidesLockKeepsThePlayerInUntilItsLastLevel) {
    openInTheGuide();
    // Level 2 lies before the last level of the lock: back does nothing and the result offers
    // btnNext alone. Level 3 is the last, so its result offers btnLeave alone.
    run(R"(expect-no-node GameStickmanMainView/btnBack
           back
           tap btnSkip
           expect-node btnNext
           expect-no-node btnLeave
           back
           tap btnNext
           tap btnSkip
           expect-node btnLeave
           expect-no-node btnNext
           tap btnLeave
           expect-no-view game.gameStickman.GameStickmanMainView)");
}

TEST_F(StickmanScreen, ARebuildStartsTheTutorialAgainAndAnotherLevelEndsIt) {
    const auto rebuild = [] { dorv().getProxy<GameStickmanProxy>().update(upGameStickMan_restartLevel); };
    open(1);
    run("tap 375 640\nexpect-node guideErase");
    rebuild();
    run("expect-key gameStickman.firstLev.guide1\nexpect-no-node guideErase\ntap 375 640\nexpect-node guideErase");

    // With the server at level 2, the same rebuild opens a level without a tutorial, and its hints
    // have to go.
    reach(2);
    rebuild();
    run("expect-no-node guideErase\nexpect-no-text Swipe along\ntap btnBack");
    EXPECT_FALSE(dorv().isActivate(kGameStickmanMainView));
}

TEST_F(StickmanScreen, ALevelWithoutAMapOnlyToasts) {
    open(65);
    // The drag must find no map to move: the content stays at the origin.
    drag({100, 700}, {600, 700}, 0.1);
    EXPECT_THAT(toasts, Contains("This level could not be loaded."));
    EXPECT_EQ(content().position(), Vec2());
    EXPECT_FALSE(find("btnSkip") || blocked());
}

TEST_F(StickmanScreen, TheSkipFollowsTheGuideSetAndNeedsItsAdvert) {
    EXPECT_EQ(getFail_SkipState(2), SkipState::Direct);
    EXPECT_EQ(getFail_SkipState(11), SkipState::AfterAdvert);
    Config().showAd = false;
    // Without adverts level 11 has no skip at all, rather than one for free.
    EXPECT_EQ(getFail_SkipState(11), SkipState::None);
    dorv().state().update(R"({"task": {"taskType": {"type": 4}}})");
    EXPECT_EQ(getFail_SkipState(2), SkipState::None);
}

TEST_F(StickmanScreen, TheLastLevelIsWonBySwipesAndNothingFollowsIt) {
    open(64);
    EXPECT_EQ(dorv().getProxy<GameBoxProxy>().lastGuan(), StickmanLevels::packaged().lastLevel());
    const StickmanMoves moves = solveStickman(dorv().getProxy<GameStickmanProxy>().getCfgMapData(64)).value();
    for (const LineData& line : moves) {
        turn(line);
        // The map has to follow the role, whose middle is inside the visible part after each turn.
        EXPECT_TRUE(view().play().geometry().rectScroll.contains(node("role").worldBox().center()));
    }
    run("expect-key gameBox.allCleared\nexpect-no-node btnNext\ntap btnLeave");
    dorv().command(GameBoxCommand::enterGame);
    EXPECT_FALSE(dorv().isActivate(kGameStickmanMainView));
}

TEST_F(StickmanScreen, FlingAndFollowAllocateNothing) {
    openMap(". . . . @4 . . . . R1");
    const auto expectFreeMovement = [this] {
        // The position is taken before counting starts, so the lookup of the node is not counted.
        // The check for more than 50 of movement ensures that the frames had work to do.
        const Vec2 from = content().position();
        const std::size_t before = allocationCount();
        for (int frame = 0; frame < 20; ++frame) view().play().updateThings();
        EXPECT_EQ(allocationCount(), before);
        EXPECT_LT(content().x(), from.x - 50);
    };
    dragMap({-60, 0}, true);
    expectFreeMovement();

    // Dragging the map away from the role gives the follow a distance to cover on its way back.
    dragMap({300, 0});
    view().play().changeViewBackAndClick(true);
    expectFreeMovement();
}

TEST_F(StickmanScreen, VibratesOnlyWhenSwitchedOn) {
    int pulses = 0;
    PhoneVibrance vibrance{.phoneVibrator = [&](int) { ++pulses; }};
    vibrance.playFight(canvas(), true, WeaponImgNum::Weapon_4);
    EXPECT_EQ(pulses, 0);

    vibrance.canVibrance = true;
    vibrance.playFight(canvas(), true, WeaponImgNum::Weapon_4);
    wait(1);
    // The pulses are spread over time, three within the first wait and the fourth in the second.
    // The call made while switched off adds none later either.
    EXPECT_EQ(pulses, 3);
    wait(1);
    EXPECT_EQ(pulses, 4);
}

}  // namespace
}  // namespace kingdom
