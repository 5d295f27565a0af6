/*
 * Plays the rules of the server merge event: recharges, daily counters, shop, wheel, toasts, and
 * the race with its board. `begin` starts the veteran scenario and asks for the event's
 * information, after which each test sends requests and reads the results from `state`. Time moves
 * by adding to `clocks.device`, which is how daily resets and the end of the race and of the event
 * are reached. Later steps depend on what earlier ones spent or claimed.
 */
#include "catalog/merge_event.h"
#include "offline/goods.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/hero.h"
#include "protocol/records/payment.h"
#include "protocol/records/popups.h"
#include "protocol/records/rank_race.h"
#include "protocol/records/recharge_events.h"
#include "protocol/records/rush_events.h"
#include "protocol/records/server_merge.h"
#include "protocol/records/spending_rewards.h"
#include "protocol/records/user.h"
#include "support/offline/server_test.h"

namespace kingdom::offline {
namespace {

using namespace cs::huodong;

class MergeRulesTest : public ServerTest {
protected:
    void begin(std::string_view patch = "{}") {
        start("veteran", patch);
        ASSERT_EQ(ask(hd1107Info), kDone);
    }

    double cash() { return state.get(sc::user.user).cash; }
    // The event must be in the list, because the result of `find` is used unchecked.
    bool badge(double id) { return state.get(sc::huodonglist.all).find(id)->news == 1; }
    // Completes whichever order `state` holds last, so calling it twice sends the same order id
    // again. The test of single crediting relies on this.
    std::string completeOrder() { return ask(cs::order::orderBack, {.id = state.get(sc::order.rorder).id}); }

    // `getOrderId` must come first: it puts the order into `state` that `completeOrder` then
    // names.
    void recharge(int dc) {
        ASSERT_EQ(ask(cs::order::getOrderId, {.id = dc}), kDone);
        ASSERT_EQ(completeOrder(), kDone);
    }
};

TEST_F(MergeRulesTest, AnOrderIsCreditedOnceAndItsTiersAreClaimedInOrder) {
    begin();
    const double before = cash();
    EXPECT_EQ(ask(hd1109Rwd, {.id = 1109}), kNotAllowed);
    EXPECT_EQ(ask(cs::order::getOrderId, {.id = 2}), kNotAvailable);
    recharge(3);
    EXPECT_EQ(completeOrder(), kNotAllowed);
    recharge(1);
    EXPECT_EQ(cash(), before + 360);
    EXPECT_EQ(state.get(sc::czhuodong.combinedSevtotal).cons, 660);
    EXPECT_EQ(state.get(sc::czhuodong.combinedSevleitian).cons, 2);

    EXPECT_EQ(ask(hd1109Rwd, {.id = 1110}), kNotAllowed);
    // The request names no tier, so the same id gives the next one each time: item 51 first, then
    // 77. A third claim is refused.
    for (const double firstItem : {51, 77}) {
        EXPECT_EQ(ask(hd1109Rwd, {.id = 1109}), kDone);
        EXPECT_EQ(state.get(sc::msgwin.items)[0].id, firstItem);
    }
    EXPECT_EQ(ask(hd1109Rwd, {.id = 1109}), kNotAllowed);
}

TEST_F(MergeRulesTest, MidnightResetsTheDailyLaddersAndChestsAndCountsALogin) {
    begin();
    EXPECT_EQ(ask(hd1114BuyGift, {.id = 1}), kDone);
    EXPECT_EQ(ask(hd1117Rwd, {.id = 1117}), kDone);
    EXPECT_EQ(ask(hd1117GetBox), kDone);
    EXPECT_EQ(ask(hd1117GetBox), kAlreadyClaimed);
    // A reference, so the checks after midnight read the new figures through it, while `reset`
    // keeps the old time as a number.
    const SCT_SC_CombinedSevXH& gems = state.get(sc::CombinedSevXH);
    const double reset = gems.CombinedSevXHDay.resetTime;

    clocks.device += kSecondsPerDay;
    EXPECT_EQ(ask(hd1117GetBox), kDone);
    EXPECT_EQ(gems.CombinedSevXHDay.cons + gems.CombinedSevXHDay.rwd, 0);
    EXPECT_EQ(gems.CombinedSevXHDay.resetTime, reset + kSecondsPerDay);
    // The running total is not reset with the day: it keeps its 900 and the 188 spent before
    // midnight.
    EXPECT_EQ(gems.CombinedSevXHtotal.cons, 900 + 188);
    EXPECT_EQ(state.get(sc::xshuodong.CombinedSevDL).cons, 4);
}

TEST_F(MergeRulesTest, TheShopAndTheWheelTakeTheirPriceAndKeepTheirLimits) {
    begin(R"({"state": {"user": {"user": {"cash": 6000}}}})");
    EXPECT_EQ(ask(hd1114BuyGift, {.id = 4}), kDone);
    // The gift cost 4888 and left 1112, too little for another, yet the answer is that it is sold
    // out: the limit is checked before the price.
    EXPECT_EQ(ask(hd1114BuyGift, {.id = 4}), "hefu.soldOut");
    EXPECT_EQ(ask(hd1114BuyGift, {.id = 3}), "union.nogold");
    EXPECT_EQ(ask(hd1112PhasesRwd, {.id = 1}), kNotAllowed);
    // Draws come in fixed numbers, so 2 is refused just as 0 and -1 are.
    for (const double draws : {0.0, -1.0, 2.0}) EXPECT_EQ(ask(hd1112turnRwd, {.num = draws}), kNotAllowed);

    EXPECT_EQ(ask(hd1112turnRwd, {.num = 10}), kDone);
    // Ten draws cost 1000, which leaves 112 and makes the next ten unaffordable.
    EXPECT_EQ(cash(), 6000 - 4888 - 1000);
    const SCT_SC_CombinedSevZP& wheel = state.get(sc::CombinedSevZP);
    ASSERT_EQ(wheel.msg_win.size(), 10);
    // Each draw records the id of a reward in the wheel's table. The items shown to the player
    // must match those rewards one by one, in the order drawn.
    for (std::size_t draw = 0; draw < 10; ++draw) {
        EXPECT_EQ(state.get(sc::msgwin.items)[draw].id, wheel.cfg.rewards.find(wheel.msg_win[draw].id)->items.id);
    }
    EXPECT_EQ(ask(hd1112turnRwd, {.num = 10}), "union.nogold");
    // The badge stays lit while a reward waits and goes out once it is claimed.
    EXPECT_TRUE(badge(MergeId::wheel));
    EXPECT_EQ(ask(hd1112PhasesRwd, {.id = 1}), kDone);
    EXPECT_EQ(ask(hd1112PhasesRwd, {.id = 1}), kAlreadyClaimed);
    EXPECT_FALSE(badge(MergeId::wheel));
}

TEST_F(MergeRulesTest, ToastsTakeGobletsWhichComeFromTasksOrGems) {
    begin(R"({"state": {"item": {"itemList": [{"id": 1448, "count": 5}]}}})");
    const SCT_SC_CombinedSevDrinkInfo& info = state.get(sc::CombinedSevDrink.info);
    EXPECT_EQ(ask(hd1448Play, {.num = 10}), kNotEnough);
    EXPECT_EQ(ask(hd1448Buy, {.num = -3}), kNotAllowed);
    EXPECT_EQ(ask(hd1448GetRwd, {.type = 1, .is_personal = 1}), kNotAllowed);
    EXPECT_EQ(ask(hd1448GetRwd, {.type = 1}), kDone);
    const double before = cash();
    EXPECT_EQ(ask(hd1448Buy, {.num = 2}), kDone);
    EXPECT_EQ(cash(), before - 240);
    // 5 from the patch, 2 from the task and 2 bought at 120 gems each.
    EXPECT_EQ(info.goblet, 9);

    // Ten toasts take nine goblets, so this succeeds with 9 and leaves 0, while the same request
    // failed above with 5.
    EXPECT_EQ(ask(hd1448Play, {.num = 10}), kDone);
    EXPECT_EQ(info.goblet, 0);
    EXPECT_EQ(ask(hd1448OneTapGetRwd), kDone);
    EXPECT_EQ(info.goblet, 1 + 1 + 2);
    EXPECT_EQ(ask(hd1448OneTapGetRwd), kNotAllowed);
    EXPECT_EQ(ask(hd1448GetPhaseRwd, {.id = 2}), kNotAllowed);
    EXPECT_EQ(ask(hd1448GetPhaseRwd, {.id = 1}), kDone);
    EXPECT_FALSE(badge(MergeId::toast));
}

TEST_F(MergeRulesTest, GainsMoveThePlayerUpTheBoardUntilTheRaceEndsAndPaysOnce) {
    // An equal score does not overtake: the player stands seventh until a gain lifts the score
    // past the sixth.
    begin(R"({"state": {"cbhuodong": {"myCombinedSevRid": {"score": 455000}}}})");  // level with the sixth
    const SCT_Scbrid& own = state.get(sc::cbhuodong.myCombinedSevRid);
    EXPECT_EQ(own.rid, 7);
    EXPECT_EQ(own.score, 455000);
    EXPECT_EQ(ask(hdCbGetRwd, {.huodongId = 1108, .id = 3}), kNotAllowed);
    EXPECT_EQ(ask(hdCbGetRwd, {.huodongId = 1108, .id = 2}), kDone);
    EXPECT_EQ(ask(hdCbGetRwd, {.huodongId = 1108, .id = 2}), kNotAllowed);
    EXPECT_EQ(ask(hd1108Rwd), kNotAllowed);

    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 1}), kDone);
    EXPECT_EQ(own.rid, 6);
    const auto& board = state.get(sc::cbhuodong.combinedSevlist);
    EXPECT_EQ(board.size(), 13);
    // Ranks count from 1 and the board from 0, hence the subtraction.
    EXPECT_EQ(board[toInt(own.rid) - 1].name, "Aldric");

    const double finalScore = own.score;
    clocks.device += 3 * kSecondsPerDay;
    // The hero can still be upgraded after the race, but the gain must no longer reach the score.
    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 1}), kDone);
    EXPECT_EQ(ask(hd1108Rwd), kDone);
    EXPECT_EQ(ask(hd1108Rwd), kAlreadyClaimed);
    EXPECT_EQ(own.score, finalScore);
}

TEST_F(MergeRulesTest, AfterItsEndOnlyClaimsAreLeftAndThenNothing) {
    begin();
    clocks.device += 7 * kSecondsPerDay;
    // The requests in the braces are sent from left to right before the loop starts. Playing and
    // buying are refused by now, while the claim below still goes through for one more day.
    for (const std::string& outcome : {ask(hd1112turnRwd, {.num = 1}), ask(hd1114BuyGift, {.id = 1}), ask(hd1109GetBox),
                                       ask(hd1448Play, {.num = 1})}) {
        EXPECT_EQ(outcome, "activity.end");
    }
    EXPECT_EQ(ask(hd1115Rwd, {.id = 1115}), kDone);
    clocks.device += kSecondsPerDay;
    EXPECT_EQ(ask(hd1115Rwd, {.id = 1115}), "activity.end");
    EXPECT_EQ(ask(hd1107Info), "activity.end");
}

}  // namespace
}  // namespace kingdom::offline
