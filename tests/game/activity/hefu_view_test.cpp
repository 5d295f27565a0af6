/*
 * Drives a whole client through the tabbed event screen, with its ranking, wheel, shop, login,
 * recharge, gem and toast pages. A test lays state over the server's with open, plays taps and
 * waits with run, and then reads the nodes on the screen, the requests sent or the stored keys.
 * Much of what is checked happens between a request and its answer or at the turn of a day, so
 * line conditions, waits and clock skips belong to the cases. Tests that set the client's state
 * directly do so to bypass the server and its defaults.
 */
#include <algorithm>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "engine/scheduler.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/merge_state.h"
#include "game/chat/chat_message.h"
#include "gameui/kit/rich_label.h"
#include "gameui/kit/ui_tools.h"
#include "protocol/in_process_transport.h"
#include "protocol/records/rank_race.h"
#include "protocol/records/spending_rewards.h"
#include "services/bag_proxy.h"
#include "services/commands/login_command.h"
#include "services/commands/merge_command.h"
#include "services/shortcuts.h"
#include "services/universe_proxy.h"
#include "support/app/client_test.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using UITools::getChild;

/// The veteran has drunk all his goblets.
constexpr std::string_view kFiveGoblets = R"("item": {"itemList": [{"id": 1448, "count": 5}]})";

class HeFuTest : public ClientTest {
protected:
    HeFuTest() : ClientTest({.scenario = "veteran"}) {}

    /// Opens the event with these tabs, after laying `state` over the server's.
    void open(std::initializer_list<int> tabs, std::string_view state = "") {
        // The state is spliced in as further members of an object, so it is passed without outer
        // braces. With no tabs the list is empty but still sent.
        std::string ids;
        for (const int id : tabs) ids += fmt::format(R"({}{{"id": {}}})", ids.empty() ? "" : ",", id);
        patchServer(fmt::format(R"({{"state": {{"CombinedSev": {{"info": {{"actID": [{}]}}}}{}{}}}}})", ids,
                                state.empty() ? "" : ",", state));
        reopen();
    }

    // Also used alone, to open the screen again on the state as it stands.
    void reopen() {
        dorv().command(ActivityCommand::openActView, MergeId::event, MergeId::event);
        settle();
        step();
    }

    // Finds the screen anew at each call, so it reads the one that is open now. A screen must be
    // open, since the result is used without a check.
    template <class T = Node>
    T& node(std::string_view path) {
        return getChild<T>(dorv().views().find(kHeFuView.path)->root(), path);
    }
    std::string text(std::string_view path) { return node<Text>(path).string(); }

    /// The text at `path` in each row of a list.
    std::vector<std::string> column(std::string_view list, std::string_view path) {
        std::vector<std::string> texts;
        for (Node* row : node(list).children()) {
            auto& cell = getChild<Text>(*row, path);
            // A hidden cell is given as a dash, so that a row without its button still holds its
            // place in the comparison.
            texts.push_back(cell.isShown() ? cell.string() : "-");
        }
        return texts;
    }

    // Compares beginnings, because a request line carries its arguments behind the name.
    std::ptrdiff_t sent(std::string_view name) const {
        return std::count_if(requests.begin(), requests.end(),
                             [name](const auto& line) { return line.starts_with(name); });
    }

    MergeState& merge() { return proxy<ActivityProxy>().merge(); }

    /// The cells of the visible rings in one of the wheel's holders.
    std::vector<int> rings(std::string_view holder) {
        std::vector<int> cells;
        for (const Node* ring : node(holder).children()) {
            // A ring is placed on its cell without naming it, so the cell is found by comparing
            // positions. A hidden ring fails the loop's condition and adds nothing.
            for (int cell = 1; cell <= 22 && ring->isVisible(); ++cell) {
                if (node(fmt::format("Node_{}", cell)).position() == ring->position()) cells.push_back(cell);
            }
        }
        return cells;
    }

    // Starts a run with chosen results and without a request, so the target is known beforehand.
    void runWheelTo(std::string_view results) {
        dorv().state().set(fmt::format(R"({{"CombinedSevZP": {{"msg_win": [{}]}}}})", results));
        proxy<ActivityProxy>().update(testWin);
    }
};

TEST_F(HeFuTest, TabsFollowTheServersListAndEachPageIsBuiltOnceOnSelection) {
    // 9999 has no page and gets no tab; the other two keep the server's order.
    open({1114, 9999, 1108});
    EXPECT_THAT(column("btnList", "txt"), ElementsAre(lang("hefu.xiangouBtn"), lang("hefutitle.shili")));
    EXPECT_FALSE(node("tab1114/red").isVisible());
    EXPECT_TRUE(node("tab1108/red").isVisible());
    EXPECT_FALSE(node("btnR").isVisible());
    EXPECT_EQ(node("chongBangPanel/box2").childCount(), 0);

    // If the page were built again on the way back, this row would be gone and the weak reference
    // empty.
    const Weak<Node> gift = &node("xianGouPanel/listView1").childAt(0);
    run("tap tab1108/icon\ntap tab1114/icon");
    EXPECT_TRUE(gift);
    EXPECT_EQ(node("chongBangPanel/box2").childCount(), 5);

    open({});
    EXPECT_EQ(node("btnList").childCount(), 0);
}

TEST_F(HeFuTest, NoTimerOrAnswerOutlivesTheScreen) {
    // The count is taken once the client has come to rest, so that it holds the timers that run
    // without the screen.
    wait(1);
    const std::size_t timers = director().scheduler().timerCount();
    open({1112, 1108});
    wait(2);
    // The answer comes a second late, when the screen has already been left. It must still end the
    // draw's state but float no prize.
    setLine(LineConditions::late(1));
    run("tap btnBuyOne\ntap btnBack\nwait 8");
    EXPECT_EQ(director().scheduler().timerCount(), timers);
    EXPECT_EQ(merge().hefudoubleTwelveState, 0);
    EXPECT_FALSE(find("awards/name"));
}

TEST_F(HeFuTest, RechargeTiersAreClaimedInOrderAndGrowWithTheirRewards) {
    const std::string nine =
        R"([{"id":51},{"id":51},{"id":51},{"id":51},{"id":51},{"id":51},{"id":51},{"id":51},{"id":51}])";
    open({1109}, fmt::format(R"("czhuodong": {{
        "combinedSevday": {{"cons": 350, "cfg": {{"rwd": [{{"id": 2, "items": []}}, {{"id": 3, "items": {0}}}]}}}},
        "combinedSevtotal": {{"cfg": {{"rwd": [{{"id": 2, "items": {0}}}]}}}}}})",
                             nine));
    const std::string claim = lang("activity.geting");
    const std::string recharge = lang("activity.noget");
    // Tier 2 is reached as well, but it is offered only when tier 1 has been claimed, as the tap
    // below shows.
    EXPECT_THAT(column("chongZhiPanel/listView1", "Button/Text"), ElementsAre(claim, recharge, recharge));
    const float height = node("chongZhiPanel/listView1").childAt(0).height();
    EXPECT_EQ(node("chongZhiPanel/listView1").childAt(1).height(), height);
    // Nine rewards take two more lines of 128 here, but in listView3 the same nine add one.
    EXPECT_EQ(node("chongZhiPanel/listView1").childAt(2).height(), height + 256);
    EXPECT_EQ(node("chongZhiPanel/listView3").childAt(1).height(), height + 128);

    run("tap listView1/Button\nwait 0.2");
    EXPECT_THAT(column("chongZhiPanel/listView1", "Button/Text"), ElementsAre("-", claim, recharge));

    run("tap btn2\ntap listView3/Button\nwait 0.2");
    EXPECT_THAT(requests, Contains(R"(huodong.hd1110Rwd {"id":1110})"));
    EXPECT_TRUE(node("chongZhiPanel/btn2_se").isVisible());
    EXPECT_EQ(node("chongZhiPanel/imgLight").childCount(), 1);
}

// The server has granted a claim whose answer was lost; the page must not go on offering it.
TEST_F(HeFuTest, AClaimWhoseAnswerWasLostShowsAsMadeOnceTheEventHasBeenFetchedAgain) {
    open({1109, 1117}, R"("czhuodong": {"combinedSevday": {"cons": 350,
        "cfg": {"rwd": [{"id": 1, "need": 100, "items": []}, {"id": 2, "need": 500, "items": []}]}}})");
    const std::string claim = lang("activity.geting");
    const std::string recharge = lang("activity.noget");

    // Lost, then fetched afresh over a sound line.
    run("tap tab1117/icon\nwait 1");
    setLine(LineConditions::losingAnswers());
    run("tap baoxiang\nwait 1");
    setLine({});
    // Leaves time for the claim to be given up and the event to be fetched over the restored line.
    run("wait 12");
    EXPECT_TRUE(node("useGemPanel/baoxiang/imgBoxEmpty").isVisible());
    EXPECT_EQ(sent("huodong.hd1107Info"), 2);

    // Lost twice, then refused when asked again.
    setLine(LineConditions::losingAnswers());
    run("tap tab1109/icon\ntap listView1/Button\nwait 25");
    // Still on offer, since no answer over this line can tell the page that the claim was granted.
    EXPECT_EQ(column("chongZhiPanel/listView1", "Button/Text").at(0), claim);
    setLine({});
    run("tap listView1/Button\nwait 1");
    EXPECT_THAT(column("chongZhiPanel/listView1", "Button/Text"), ElementsAre("-", recharge, recharge));
    EXPECT_EQ(sent("huodong.hd1107Info"), 4);
}

TEST_F(HeFuTest, ANewSessionShowsTheEventAsItIsThenOrClosesTheScreenOnOneThatHasEnded) {
    open({1114, 1108});
    // Logs in again as a new session, which takes over whatever the server has been patched to
    // say.
    const auto renew = [this] {
        dorv().command(LoginCommand::enter, Done{});
        settle();
        step();
    };
    patchServer(R"({"state": {"CombinedSev": {"info": {"actID": [{"id": 1114}]}}}})");
    // A dialog of the event goes with the screen below it.
    constexpr std::string_view chest = "game.activity.RewardsPromptView";
    // The chest of the first phase is opened below, so there must be one.
    ASSERT_FALSE(merge().heFuZhuanPanCfg().phases_rewards.empty());
    dorv().command(ActivityCommand::showZPBoxPreView, merge().heFuZhuanPanCfg().phases_rewards[0].id, false, false);
    ASSERT_TRUE(dorv().isActivate(chest));
    renew();
    EXPECT_THAT(column("btnList", "txt"), ElementsAre(lang("hefu.xiangouBtn")));
    EXPECT_FALSE(dorv().isActivate(chest));

    // Takes away the event itself, not one of its tabs, so the screen has to close.
    patchServer(R"({"state": {"huodonglist": {"all": {"remove": [{"id": 1107}]}}}})");
    renew();
    EXPECT_FALSE(dorv().isActivate(kHeFuView));
}

TEST_F(HeFuTest, TheChestsClaimRebuildsThePageFloatsItsRewardsAndPutsOutTheBadge) {
    open({1117}, R"("CombinedSevXH": {"CombinedSevXHtotal": {"rwd": 1}, "CombinedSevXHleitian": {"rwd": 1}})");
    const double medals = proxy<BagProxy>().getItemCountById(77);
    EXPECT_TRUE(node("tab1117/red").isVisible());
    // The second list is chosen before the chest is opened, because the rebuilt page must come
    // back with that list showing.
    run("tap btn2\ntap baoxiang\nexpect-node imgBoxEmpty\nexpect-node awards/name");
    EXPECT_EQ(sent("huodong.hd1117GetBox"), 1);
    EXPECT_EQ(proxy<BagProxy>().getItemCountById(77), medals + 3);
    EXPECT_FALSE(node("tab1117/red").isVisible());
    EXPECT_EQ(node("useGemPanel/imgLight").childCount(), 0);
    EXPECT_TRUE(node("useGemPanel/listView2").isVisible());

    // The clock shows up to 23:30:00, which is 84600 seconds. With a second more, or with the time
    // already past, it stands at zero.
    for (const auto& [left, clock] : {std::pair(84600, "23:30:00"), {84601, "00:00:00"}, {-5, "00:00:00"}}) {
        dorv().state().get(sc::CombinedSevXH.CombinedSevXHDay).resetTime = serverTime() + left;
        proxy<ActivityProxy>().update(loadUseGemBtns);
        EXPECT_EQ(text("useGemPanel/txtPoint"), clock);
    }
}

TEST_F(HeFuTest, TheDailyRefreshIsAskedForOnceADayAndAgainAfterAFailure) {
    open({1114});
    wait(3);
    // Opening the screen again on the same day must not ask a second time.
    reopen();
    wait(3);
    EXPECT_EQ(sent("huodong.hd1109Info"), 1);
    EXPECT_EQ(sent("huodong.hd1117Info"), 1);

    // The day turns while the server refuses, so the second request fails. It must not be noted as
    // done, or the third, after 30 seconds, would not be sent.
    setLine(LineConditions::refusing());
    skip(kSecondsPerDay);
    wait(5);
    EXPECT_EQ(sent("huodong.hd1117Info"), 2);
    const std::string clock = text("useGemPanel/txtPoint");
    setLine({});
    skip(30);
    wait(2);
    EXPECT_EQ(sent("huodong.hd1117Info"), 3);
    EXPECT_NE(text("useGemPanel/txtPoint"), clock);
    EXPECT_EQ(deviceStore().getString("zuanshixiaohao"), "2026-01-08");
    EXPECT_EQ(deviceStore().getString("chongzhibaoxiang"), "2026-01-08");
}

TEST_F(HeFuTest, UntilTheServerSaysWhenTheDayEndsNeitherChestClockShowsNorRefreshesNorRunsThePageClocks) {
    // Set in the client directly and shown without the opening command, so that no server answer
    // can supply the missing reset times.
    dorv().state().set(R"({"CombinedSev": {"info": {"actID": [{"id": 1448}, {"id": 1109}, {"id": 1117}]}},
                           "czhuodong": {"combinedSevday": {"hasGetBox": 1}},
                           "CombinedSevXH": {"CombinedSevXHDay": {"hasGetBox": 1}}})");
    dorv().show(kHeFuView);
    const std::string_view clocks[] = {"chongZhiPanel/txtPoint", "useGemPanel/txtPoint", "beautyToastPanel/timeBg/txt"};
    // Marks the clocks, so that any clock that ran would be seen to overwrite its dash.
    for (const auto path : clocks) node<Text>(path).setString("-");
    run("tap tab1109/icon\ntap tab1117/icon\nwait 2");
    for (const auto path : clocks) EXPECT_EQ(text(path), "-") << path;
    EXPECT_TRUE(node("useGemPanel/txtPoint").isVisible());
    for (const auto request : {"huodong.hd1109Info", "huodong.hd1117Info"}) EXPECT_EQ(sent(request), 0) << request;
    for (const auto key : {"chongzhibaoxiang", "zuanshixiaohao"}) EXPECT_EQ(deviceStore().getString(key), "") << key;
}

TEST_F(HeFuTest, TheRankingShowsTasksPrizesAndARecycledBoard) {
    // Task 2 is claimed; 77 names no task and must do no harm.
    open({1108}, R"("cbhuodong": {"cbTaskStatus": [{"id": 1108, "taskStatus": [{"id": 2}, {"id": 77}]}]})");
    EXPECT_THAT(column("box2", "mRank/txt"),
                ElementsAre("No. 1", "No. 2", "No. 3", "No. 4 ~ No. 10", "No. 11 ~ No. 100"));
    EXPECT_EQ(node("box2").childAt(0).height(), 14 + 2 * 120 + 10 + 130 + 65 + 42);
    EXPECT_EQ(text("topBg/tn"), lang("activity.cbTip2", 100));
    EXPECT_THAT(text("rankNode/txt"), HasSubstr("No. 7"));
    EXPECT_LT(node("tNode/txt").scaleX(), 0);

    run("tap btnMe[1]");
    // The claimed task, with its target of 300000, has moved behind the open ones.
    EXPECT_THAT(column("chongBangPanel/box1", "Text_11"),
                ElementsAre(lang("parseNum", 100000), lang("parseNum", 600000), lang("parseNum", 1500000),
                            lang("parseNum", 300000)));

    run("tap btnMe[3]");
    auto& board = node<ListView>("box3/listView");
    EXPECT_EQ(board.itemCount(), 13);
    // The board counts 13 rows but builds only those near the visible part, so the last has no
    // node yet.
    EXPECT_EQ(board.itemAt(12), nullptr);
    // The player is seventh, so the row at index 6 is the one that is marked.
    EXPECT_TRUE(getChild(*board.itemAt(6), "imgBg5").isVisible());
    EXPECT_FALSE(getChild(*board.itemAt(5), "imgBg5").isVisible());

    // A rank of 0 is shown like one beyond 1000, and 1000 is the last given as a number.
    for (const auto& [rid, shown] : {std::pair(0.0, "1000+"), {1001.0, "1000+"}, {1000.0, "No. 1000"}}) {
        dorv().state().get(sc::cbhuodong.myCombinedSevRid).rid = rid;
        proxy<ActivityProxy>().update(upActPopView3NewPage);
        EXPECT_EQ(text("rankNode/txt"), lang("boss.rankIndex1") + shown) << rid;
    }
}

TEST_F(HeFuTest, AProgressRowGrowsUpwardsWithItsTargetAndButtonWhileTheStampStays) {
    // Claiming task 4 puts it last, at index 3, where the test expects it.
    open({1108}, R"("cbhuodong": {"cbTaskStatus": [{"id": 1108, "taskStatus": [{"id": 4}]}]})");
    run("tap btnMe[1]");
    Node& oneLine = node("chongBangPanel/box1").childAt(0);
    Node& twoLines = node("chongBangPanel/box1").childAt(3);  // four rewards, claimed
    constexpr float kLine = 128;
    EXPECT_EQ(twoLines.height(), oneLine.height() + kLine);
    // Heights count from the lower edge, so what belongs at the top must rise by the line that was
    // added, while the stamp keeps its height.
    for (const auto& [name, lift] : {std::pair("Image_22", kLine), {"btn", kLine}, {"getedImg", 0.f}}) {
        EXPECT_EQ(getChild(twoLines, name).y(), getChild(oneLine, name).y() + lift) << name;
    }
    EXPECT_TRUE(getChild(twoLines, "getedImg").isVisible());
}

TEST_F(HeFuTest, TheBoardShowsANameAsOtherNamesAreShown) {
    // Holds a mark that reverses the direction of text, a zero byte, a code without a glyph and
    // far too many letters. The zero byte is built by itself because it would end a literal.
    const std::string name = "\u202E" + std::string(1, '\0') + "Ada\uFFFF" + std::string(10'000, 'n');
    // With no tasks the screen opens on the board, so its rows are there without a tap.
    open({1108}, R"("cbhuodong": {"cbTask": [], "combinedSevlist": [{"rid": 4, "score": 9, "uid": 7, "name": )" +
                     AnyValue(name).json() + "}]}");
    Node* row = node<ListView>("box3/listView").itemAt(0);
    ASSERT_NE(row, nullptr);
    const std::string shown = getChild<Text>(*row, "t2").string();
    EXPECT_EQ(shown, shownName(name));
    EXPECT_THAT(shown, StartsWith("Adan")) << "without what steers it or has no glyph";
}

TEST_F(HeFuTest, APrizeTitleThatNamesNoPictureShowsNone) {
    // Zero, a negative number, the largest 32-bit integer and a fraction. The row must appear all
    // the same, without a request for a picture that does not exist.
    for (const char* id : {"0", "-1", "2147483647", "1e-9"}) {
        SCOPED_TRACE(id);
        open({1108}, fmt::format(R"("cbhuodong": {{"combinedSev": {{"cfg": {{"rwd": [
            {{"rand": {{"rs": 1, "re": 1}}, "member": [{{"kind": 10, "id": {}, "count": 1}}, {{"id": 77}}]}}]}}}}}})",
                                 id));
        EXPECT_THAT(column("box2", "mRank/txt"), ElementsAre("No. 1"));
        EXPECT_THAT(log.missing(), testing::IsEmpty());
    }
}

TEST_F(HeFuTest, WithoutTasksTheRankingOpensOnTheBoardAndItsEndFetchesTheResultOnce) {
    open({1108}, R"("huodonglist": {"all": [{"id": 1108, "eTime": "@now+5s"}]},
                    "cbhuodong": {"cbTask": [], "combinedSev": {"cfg": {"info": {"eTime": "@now+5s"}}}})");
    EXPECT_EQ(node("chongBangPanel/btnList").childCount(), 2);
    EXPECT_TRUE(node("box3").isShown());
    // Read before the end, since the fetched result is what brings the extra seal.
    const double seals = proxy<BagProxy>().getItemCountById(129);
    wait(12);
    EXPECT_EQ(text("topBg/t1"), lang("activity.end"));
    EXPECT_EQ(sent("huodong.hd1108Info"), 1);
    EXPECT_EQ(proxy<BagProxy>().getItemCountById(129), seals + 1);
}

TEST_F(HeFuTest, ThePointerRunsWithItsTrailWhichThenCatchesUp) {
    // The wheel starts from the cell stored on the device.
    deviceStore().setInteger("heFuZhuanPos", 20);
    open({1112});
    EXPECT_THAT(rings("quan"), ElementsAre(20));
    // The pointer runs to the first result. There is no cell 23, so that result is left out of the
    // rings that mark what was won.
    runWheelTo(R"({"id": 7}, {"id": 23}, {"id": 9}, {"id": 7})");
    ASSERT_TRUE(waitUntil([this] { return rings("quan").size() == 3; }));
    EXPECT_THAT(rings("quan"), ElementsAre(22, 21, 20));
    ASSERT_TRUE(waitUntil([this] { return rings("quan").front() == 2; }));
    // The newest ring comes first. The trail has grown to five and runs over the seam from 22 to
    // 1.
    EXPECT_THAT(rings("quan"), ElementsAre(2, 1, 22, 21, 20));

    ASSERT_TRUE(waitUntil([this] { return !rings("quanCopy").empty(); }, 6));
    EXPECT_THAT(rings("quanCopy"), ElementsAre(7, 9, 7));
    EXPECT_THAT(rings("quan"), ElementsAre(7, 6, 5, 4, 3));
    // The pointer has stopped and the trail moves up behind it, until only rings on cell 7 are
    // left.
    wait(0.25);
    EXPECT_THAT(rings("quan"), ElementsAre(7, 7, 6, 5));
    wait(0.3);
    EXPECT_THAT(rings("quan"), ElementsAre(7, 7));
}

TEST_F(HeFuTest, ADrawIsOneRunUnderTheCoverAndARefusedOneIsNone) {
    open({1112});
    run("tap btnBuyTen\nwait 3");
    EXPECT_TRUE(node("cover").isVisible());
    // The answer is already here, but the prizes wait until the wheel stands still.
    EXPECT_FALSE(find("awards/name"));
    EXPECT_THAT(text("chouTime/Text"), StartsWith("19 "));
    ASSERT_TRUE(waitUntil([this] { return !node("cover").isVisible(); }, 3.1));
    EXPECT_EQ(merge().hefudoubleTwelveState, 0);
    EXPECT_EQ(rings("quan").front(), merge().heFuZhuanPanMsgWin()[0].id);

    setLine(LineConditions::refusing());
    run("expect-node awards/name\ntap btnBuyOne\nwait 0.5");
    EXPECT_FALSE(node("cover").isVisible());
    // The ten marks of the draw before stay, because a refused draw starts no run.
    EXPECT_EQ(rings("quanCopy").size(), 10);
}

TEST_F(HeFuTest, ADrawWithoutResultsEndsAtOnceAndReplaysNoOldOnes) {
    open({1112});
    runWheelTo(R"({"id": 7})");
    wait(7);
    // Covers the screen by hand as a draw would, then begins and ends one that brought nothing.
    // The earlier result 7 is still known and must not be run again.
    node("cover").setVisible(true);
    merge().beginDraw();
    merge().endDraw();
    proxy<ActivityProxy>().update(testWin);
    wait(1);
    EXPECT_FALSE(node("cover").isVisible());
    EXPECT_THAT(rings("quanCopy"), IsEmpty());
    EXPECT_EQ(rings("quan").front(), 7);
}

TEST_F(HeFuTest, ClosingInMidSpinKeepsTheTargetForTheNextOpening) {
    open({1112});
    run("tap btnBuyOne\nwait 1\nback");
    reopen();
    // The pointer stands on the won cell at once, alone and without finishing the run.
    EXPECT_THAT(rings("quan"), ElementsAre(merge().heFuZhuanPanMsgWin()[0].id));
    EXPECT_FALSE(node("cover").isVisible());
}

TEST_F(HeFuTest, TheWheelAndAToastThatOverlapEachShowTheirOwnPrizes) {
    open({1112, 1448}, kFiveGoblets);
    run("tap btnBuyOne\nwait 0.2");
    // Remembered before the toast's draw is asked for, so that the floating text can be matched to
    // the wheel's own prize.
    const Reward prize = toReward(merge().heFuZhuanPanMsgWin()[0].items);
    run("tap tab1448/icon");
    // The marks appear when the wheel stops. The toast is tapped in the short time before the
    // wheel shows its prizes, which makes the two overlap.
    ASSERT_TRUE(waitUntil([this] { return !rings("quanCopy").empty(); }, 6));

    run("tap beautyToastPanel/btn1");
    ASSERT_TRUE(waitUntil([this] { return !node("cover").isVisible(); }, 1));
    // The toast's dialog must not be open yet, or it could be taken for the wheel's prizes.
    ASSERT_FALSE(dorv().isActivate("game.activity.RewardsPromptView"));
    run("expect-node awards/name\nexpect-text " + proxy<UniverseProxy>().thingOf(prize).name);
    run("expect-view game.activity.RewardsPromptView\nwait 0.4\nexpect-node Layer/icon");
}

TEST_F(HeFuTest, PrizesOfASpinThatWasCutShortDoNotFloatOnALaterOccasion) {
    open({1112});
    run("tap btnBuyOne\nwait 1\nback");
    // Sets off whatever prizes are still waiting; those of the spin that was cut short must not be
    // among them.
    floatAwards();
    wait(0.5);
    EXPECT_FALSE(find("awards/name"));
}

TEST_F(HeFuTest, TheMarqueeReusesItsLabelsAndShowsNamesAsTheyAre) {
    // The first name is written as markup that would close a block and load a picture, and it must
    // be shown letter by letter.
    open({1112}, R"("CombinedSevZP": {"zmd": [{"name": "</div><img src='x.png'/>", "item": {"id": 51}},
                                              {"name": "Two", "item": {"id": 51}}, {"name": "Three", "item": {"id": 51}}]})");
    EXPECT_EQ(deviceStore().getInteger("HeFuAct_run_text"), 3);
    Node& slot = node("racePanel/Panel_1");
    const Weak label = &dynamic_cast<RichLabel&>(slot.childAt(0));
    EXPECT_THAT(label->shownText(), StartsWith("</div><img src='x.png'/>"));

    // The same label must live until the third name comes round, or the weak reference would be
    // empty.
    ASSERT_TRUE(waitUntil([&] { return label->shownText().starts_with("Three"); }, 8));
    EXPECT_EQ(slot.childCount(), 1);
    EXPECT_LE(slot.y(), -50);

    open({1112}, R"("CombinedSevZP": {"zmd": [], "cfg": {"phases_rewards": []}})");
    EXPECT_FALSE(node("racePanel").isVisible());
    EXPECT_FALSE(node("rtag").isVisible());
}

TEST_F(HeFuTest, TheShopCountsWhatIsLeftAndAsksOnlyForWhatThePlayerCanPay) {
    // The cash is enough for one gift: the second tap on it gets the message. The records for gift
    // 3 go past its limit of 2, which is shown as 0 left, and its button sends nothing.
    open({1114}, R"("user": {"user": {"cash": 200}},
        "CombinedSevXG": {"info": {"giftStatus": [{"id": 3, "num": 1}, {"id": 3, "num": 5}]}})");
    run("tap btn2[1]\nwait 0.2\ntap btn2[1]\ntap btn2[3]\nwait 0.2");
    EXPECT_THAT(column("xianGouPanel/listView1", "text4"), ElementsAre("2/3", "2/2", "0/2", "1/1"));
    EXPECT_EQ(sent("huodong.hd1114BuyGift"), 1);
    EXPECT_THAT(toasts, ElementsAre(lang("union.nogold")));
}

TEST_F(HeFuTest, TheLoginListOpensAtTheNextTierAndItsClaimNamesTheActivity) {
    // Two tiers are claimed, so the list opens with the third, index 2, at its top. The fourth is
    // reached with 5 days but stays shut until the third is claimed.
    open({1115}, R"("xshuodong": {"CombinedSevDL": {"rwd": 2, "cons": 5, "cfg": {"info": {"id": 61115}}}})");
    wait(1.1);
    auto& list = node<ListView>("dengLuPanel/listView1");
    EXPECT_NEAR(list.itemAt(2)->worldBox().top(), list.worldBox().top(), 1);
    EXPECT_FALSE(getChild<Widget>(*list.itemAt(3), "receiveBtn").isTouchEnabled());

    // Clicks the widget itself, so the row need not be found by a path.
    getChild<Widget>(*list.itemAt(2), "receiveBtn").click();
    wait(1.2);
    EXPECT_THAT(requests, Contains(R"(huodong.hd1115Rwd {"id":61115})"));
    EXPECT_TRUE(getChild<Widget>(*list.itemAt(3), "receiveBtn").isTouchEnabled());
}

TEST_F(HeFuTest, MidnightOpensTheNextLoginTierOnThePageThatIsShown) {
    // Three days and three claims: the fourth tier lacks a day, not a claim, so midnight alone
    // must open it while the page stays up.
    open({1115}, R"("xshuodong": {"CombinedSevDL": {"rwd": 3, "cons": 3}})");
    wait(1.1);
    auto& list = node<ListView>("dengLuPanel/listView1");
    EXPECT_FALSE(getChild<Widget>(*list.itemAt(3), "receiveBtn").isTouchEnabled());
    skip(kSecondsPerDay);
    wait(3);
    EXPECT_TRUE(getChild<Widget>(*list.itemAt(3), "receiveBtn").isTouchEnabled());
}

TEST_F(HeFuTest, OnlyTheGemLaddersDrawAProgressTooWideForItsRowSmaller) {
    const std::string tooWide(60, 'W');
    for (const auto& [tab, list, shrinks] :
         {std::tuple(1115, "dengLuPanel/listView1", false), {1117, "useGemPanel/listView1", true}}) {
        open({tab});
        // The text is replaced on a finished row, so the shrinking has to come from the label's
        // own setting and not from the way the page fills it in.
        auto& progress = getChild<Text>(*node<ListView>(list).itemAt(0), "con");
        progress.setString(tooWide);
        EXPECT_EQ(progress.drawnFontSize() < progress.fontSize(), shrinks) << list;
    }
}

TEST_F(HeFuTest, AGemLadderIsClaimedByItsOwnRequestWhateverIdItsConfigurationBears) {
    // The request is named after the ladder, 1118, while the id it carries is the one configured,
    // 1117.
    open({1117}, R"("CombinedSevXH": {"CombinedSevXHtotal": {"cfg": {"info": {"id": 1117}}}})");
    run("tap btn2\ntap listView2/receiveBtn\nexpect-node awards/name");
    EXPECT_THAT(requests, Contains(R"(huodong.hd1118Rwd {"id":1117})"));
}

TEST_F(HeFuTest, TheToastsBringTheirOwnBarsAndShowADrawOnlyAfterTheToast) {
    open({1448}, kFiveGoblets);
    EXPECT_FALSE(node("gTop").isVisible());
    // Kept for the last line, which shows that the clock runs on while the toast is played.
    const std::string clock = text("beautyToastPanel/timeBg/txt");
    run("tap btn1\nwait 0.5");
    // The draw has been sent, but score and dialog wait for the toast; afterwards the score goes
    // from 4 to 5.
    EXPECT_EQ(text("gt1"), lang("newrank.jifeng") + ":4");
    EXPECT_FALSE(dorv().isActivate("game.activity.RewardsPromptView"));

    run("expect-view game.activity.RewardsPromptView");
    EXPECT_EQ(text("gt1"), lang("newrank.jifeng") + ":5");
    EXPECT_EQ(text("dxVal"), "4");
    // One toast short of nothing: a score of 5 fills the bar to 110, the place of the first chest.
    EXPECT_EQ(node("barNode/m2").width(), 110);
    EXPECT_TRUE(node("barScroll/eff").isVisible());
    EXPECT_NE(text("beautyToastPanel/timeBg/txt"), clock);
}

TEST_F(HeFuTest, WithoutGobletsEachDrawOffersWhatItNeedsAndABoughtDrawGoesAhead) {
    open({1448});
    const auto offered = [] {
        return getChild<Text>(dorv().views().find("game.beautyToast.PropBuyView")->root(), "count").string();
    };
    // Drops the character before the number, so that it can be compared with the count on offer.
    const std::string tenCost = text("beautyToastPanel/btn2/bt2").substr(1);
    run("tap btn1\nexpect-view game.beautyToast.PropBuyView");
    EXPECT_EQ(offered(), "1");
    run("back\nexpect-no-view game.beautyToast.PropBuyView\ntap btn2\nexpect-view game.beautyToast.PropBuyView");
    EXPECT_EQ(offered(), tenCost);
    run("tap buy\nexpect-no-view game.beautyToast.PropBuyView");
    EXPECT_EQ(text("dxVal"), tenCost);
    // Buying fills up the goblets and draws nothing yet; the draw takes another tap, which then
    // uses up all ten and adds 10 to the score of 4.
    EXPECT_EQ(sent("huodong.hd1448Play"), 0);

    run("tap btn2\nexpect-view game.activity.RewardsPromptView");
    EXPECT_EQ(text("dxVal"), "0");
    EXPECT_EQ(text("gt1"), lang("newrank.jifeng") + ":14");
}

TEST_F(HeFuTest, EveryPageOpensWithoutItsState) {
    // Holds the list of tabs and nothing else, so each page has to open on missing records: its
    // list stays empty and its text falls back to a fixed one.
    dorv().state().set(R"({"CombinedSev": {"info": {"actID": [{"id": 1448}, {"id": 1112}, {"id": 1114}, {"id": 1115},
                                                              {"id": 1117}]}}})");
    dorv().show(kHeFuView);
    run("tap tab1112/icon\ntap tab1114/icon\ntap tab1115/icon\ntap tab1117/icon\nwait 2");
    EXPECT_EQ(node("useGemPanel/listView1").childCount(), 0);
    EXPECT_EQ(text("dengLuPanel/text_1"), lang("hefu.chongzhi"));
}

}  // namespace
}  // namespace kingdom
