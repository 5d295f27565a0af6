/*
 * Drives the level page of the hero detail screen: a tap sends a request, the reply changes the
 * hero's record, and the page moves its bar, texts and buttons to match. Heroes, coins and
 * switches are patched before or while the screen is open, and results are read from the nodes,
 * the record or the collected toasts. The suite runs twice, once for each layout that the bool
 * parameter selects.
 */
#include "engine/ui/check_box.h"
#include "engine/ui/progress.h"
#include "engine/ui/text.h"
#include "game/guide/guide_proxy.h"
#include "protocol/in_process_transport.h"
#include "protocol/state_tree.h"
#include "services/commands/guide_command.h"
#include "services/commands/servant_command.h"
#include "services/main_task_proxy.h"
#include "support/game/servant_detail_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;

struct LevelPanelTest : ServantDetailTest {
    double level() const { return screen().servantVo()->level; }
    double percent() const { return node<LoadingBar>("expBar").percent(); }
};

TEST_P(LevelPanelTest, RaisesByTenOrByOneAndRunsTheBarFromTheOldRecord) {
    open(1);
    const HeroLvUpConf costs = screen().servantVo()->heroLvUpConf;
    EXPECT_THAT(text("page1/cost"), testing::EndsWith(" / " + lang("parseNum", costs.tenCost - 120000)));
    EXPECT_EQ(text("expText"), "35/100");
    ASSERT_TRUE(tap("btnTba"));
    settle();
    step(2);
    // The record already holds the new level, 180 + 10, while the bar is still running on from the
    // old 35 percent. The effect waits until the bar is done.
    EXPECT_EQ(level(), 190);
    EXPECT_GT(percent(), 35);
    EXPECT_FALSE(shows("stage/effect"));
    wait(1);
    EXPECT_EQ(text("expText"), "0/100");
    EXPECT_TRUE(shows("stage/effect"));

    // Pressing the box turns ten levels off, so the next tap raises 190 just to 191.
    press("tenBox");
    press("btnTba");
    EXPECT_EQ(level(), 191);
    EXPECT_EQ(text("page1/level"), isFull() ? "Lv. 191" : "191");
}

TEST_P(LevelPanelTest, SendsTheCodeOfWhatIsAffordableAndOnlyLackOfItemsStopsIt) {
    std::vector<int> codes;
    dorv().define(ServantCommand::lvUp, [&](int code, double, const Done& done) {
        codes.push_back(code);
        done();
    });
    open(52);
    press("tenBox");
    const double cost = screen().servantVo()->heroLvUpConf.cost;
    const auto tapWith = [&](double coins, int medals) {
        setCoins(coins);
        hold(77, medals);
        press("btnTba");
    };
    // Four taps give three codes: 1 for ten levels, 2 for one, and 3 for too few coins, which is
    // still sent. The last tap has the coins but no medals and stops at a toast.
    tapWith(cost * 20, 10);
    tapWith(cost, 1);
    EXPECT_NE(node<Text>("page1/cost").textColor(), Color(255, 0, 0));
    EXPECT_EQ(node<Text>("itemOwned").textColor(), Color(50, 197, 5));
    tapWith(cost - 1, 0);
    EXPECT_EQ(node<Text>("page1/cost").textColor(), Color(255, 0, 0));
    EXPECT_EQ(node<Text>("itemOwned").textColor(), Color(208, 38, 35));
    tapWith(cost, 0);
    EXPECT_THAT(codes, ElementsAre(1, 2, 3));
    EXPECT_THAT(toasts, ElementsAre(lang("warHorse.xhbz")));
}

TEST_P(LevelPanelTest, OneRequestAtATimeAndAFailureFreesTheButton) {
    open(1);
    setLine(LineConditions::refusing());
    press("btnTba");
    EXPECT_EQ(level(), 180);
    setLine(LineConditions::late(1));
    // Both taps must land while the first reply is still under way; a second request getting
    // through would give 200 instead of 190.
    ASSERT_TRUE(tap("btnTba") && tap("btnTba"));
    settle();
    EXPECT_EQ(level(), 190);
}

TEST_P(LevelPanelTest, TheTenLevelBoxEndsOnlyTheGuideOfAMainTask) {
    const GuideProxy& guide = dorv().getProxy<GuideProxy>();
    open(1);
    dorv().command(GuideCommand::showGuide, 20001, true);
    node<CheckBox>("tenBox").click();
    EXPECT_TRUE(guide.isGuiding);
    // The first guide survives the click, so it has to be ended by command before the task guide
    // starts.
    dorv().command(GuideCommand::endGuide);

    dorv().command(GuideCommand::showTaskGuide, 6);
    ASSERT_TRUE(guide.isGuiding);
    node<CheckBox>("tenBox").click();
    EXPECT_FALSE(guide.isGuiding);
}

TEST_P(LevelPanelTest, AHeroSwitchStopsTheRunningBar) {
    open(1);
    press("btnList");
    // The rise from 180 to 181 starts the bar, and after three steps it is still running. If the
    // switch did not stop it, it would finish during the wait and show its effect over hero 2.
    patchHero(R"({"id": 1, "level": 181, "exp": 110000})");
    step(3);
    press("heroCell[2]");
    wait(10);
    EXPECT_EQ(servants().detailId, 2);
    EXPECT_EQ(percent(), 0);
    EXPECT_FALSE(shows("stage/effect"));
}

TEST_P(LevelPanelTest, PromotionTheCapAndABlockEachChangeTheButtons) {
    open(2);
    EXPECT_TRUE(shows("btnPromote") && shows("promoteGlow") && shows("upRed") && shows("gBtnAttr/red"));
    EXPECT_FALSE(shows("btnTba"));

    patchHero(R"({"id": 2, "level": 600, "senior": 11})");
    wait(2);
    EXPECT_EQ(text("page1/cost"), "MAX / MAX");
    EXPECT_EQ(percent(), 100);
    EXPECT_FALSE(shows("stage/effect") || shows("itemCost") || shows("gBtnAttr/red"));
    press("rankBtn");

    // Silenced so that no guide opens over the page once the user has dropped to level 1.
    dorv().define(GuideCommand::showGuide, [](int, bool) {});
    patchState(R"({"user": {"user": {"level": 1}}})");
    open(8);
    // The grey button still takes the press, but answers with a tip and leaves the level at 210.
    EXPECT_TRUE(node("btnTba").isGray());
    press("btnTba");
    EXPECT_THAT(toasts, ElementsAre(lang("servent.levelLimit"), lang("liucun.heroLvTip")));
    EXPECT_EQ(level(), 210);
}

TEST_P(LevelPanelTest, TheTenLevelBoxShowsForAnySwitchButFalse) {
    // A switch of 0 counts as on; a literal false is what hides the box.
    patchSwitches(R"({"upLvTen": 0})");
    open(1);
    EXPECT_TRUE(shows("tenBox"));
    patchSwitches(R"({"upLvTen": false})");
    open(1);
    EXPECT_FALSE(shows("tenBox"));
}

TEST_P(LevelPanelTest, TheFirstHeroTaskPointsAtTheButtonAndThenAtTheWayBack) {
    const MainTaskChain chain;
    const int task = chain.mGetMainTaskFirst4Id();
    const ValueView set = chain.getTaskConfById(task)["set"];
    const int heroId = set[std::size_t{0}].intOr(0);
    // One level below the task's goal, so the first press completes it whether it gains one level
    // or ten.
    patchHero(fmt::format(R"({{"id": {}, "level": {}, "exp": 0}})", heroId, set[1].intOr(0) - 1));
    ASSERT_TRUE(dorv().state().set(fmt::format(R"({{"task": {{"tmain": {{"id": {}}}}}}})", task)));
    open(heroId);
    EXPECT_TRUE(shows("taskHand"));
    press("btnTba");
    EXPECT_FALSE(shows("taskHand"));
    EXPECT_TRUE(shows("mFirst4TaskHand"));
    press("btnTba");
    EXPECT_EQ(screen().stu().findChild("mFirst4TaskHand"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LevelPanelTest, testing::Bool(), layoutName);

}  // namespace
}  // namespace kingdom
