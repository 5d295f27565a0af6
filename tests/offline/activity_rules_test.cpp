/*
 * Steps the device clock and claims rewards to check when activities are listed and what a card
 * pays, reading the results from the client's state after each request.
 */
#include "base/clocks.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/activity_requests_2.h"
#include "protocol/records/triggered_gifts.h"
#include "protocol/records/user.h"
#include "protocol/records/welfare.h"
#include "support/offline/server_test.h"

namespace kingdom::offline {
namespace {

struct ActivityRulesTest : ServerTest {
    // Seconds count from the default start, not from the last call. The pointer leads into the
    // state's list, so read it before the next request.
    const SCT_Shdallinfo* listedAfter(double seconds, double id) {
        clocks.device = SteppedClocks::kDefaultStart + seconds;
        EXPECT_EQ(ask(cs::user::adok), kDone);
        return state.get(sc::huodonglist.all).find(id);
    }
};

TEST_F(ActivityRulesTest, ActivitiesOpenAndEndOnTimeAndComeRoundAgain) {
    start("veteran");
    ASSERT_TRUE(listedAfter(119, 1329));
    EXPECT_FALSE(listedAfter(120, 1329));
    EXPECT_EQ(ask(cs::huodong2::hd1329Info), "activity.end");
    EXPECT_FALSE(listedAfter(239, 1771));
    ASSERT_TRUE(listedAfter(240, 1771));
    EXPECT_EQ(state.get(sc::ConditionalTouchGift.info).giftStatus.size(), 1u);

    const SCT_Shdallinfo* again = listedAfter(40 * kSecondsPerDay, 1329);
    ASSERT_TRUE(again);
    // Day 40 falls on the start of a round, so the full 120 seconds are left.
    EXPECT_EQ(again->cd.next, clocks.device + 120);
    EXPECT_EQ(again->cd.label, "huodong_1329_ltime");
    EXPECT_EQ(again->news, 1);
}

TEST_F(ActivityRulesTest, TheWeeklyCardPaysWhatItHasEarnedOnce) {
    start("new", R"({"state": {"fuli": {"mooncard_over_list": [{"id": 1, "count": 50}]}}})");
    const double before = state.get(sc::user.user).cash;
    // The first claim pays 50 and leaves one entry listed; the second empties the list and pays
    // nothing, so both passes expect the same cash.
    for (const std::size_t shown : {1u, 0u}) {
        EXPECT_EQ(ask(cs::fuli::weekRwd, {.id = 3}), kDone);
        EXPECT_EQ(state.get(sc::fuli.mooncard_over_list).size(), shown);
        EXPECT_EQ(state.get(sc::user.user).cash, before + 50);
    }
}

}  // namespace
}  // namespace kingdom::offline
