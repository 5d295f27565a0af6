/*
 * Covers turns that refill with time, the limits of the campaign's arithmetic, and the requests
 * for levies, summons and fights. The first two are tested as plain functions without a server;
 * the others start a scenario and compare the player's figures before and after each request.
 */
#include "catalog/realm.h"

#include <limits>

#include "offline/refusal.h"
#include "protocol/records/management.h"
#include "protocol/records/task.h"
#include "protocol/records/user.h"
#include "protocol/records/wife.h"
#include "support/offline/server_test.h"

namespace kingdom::offline {
namespace {

struct RealmRules : ServerTest {
    const SCT_UserInfo& user() { return state.get(sc::user.user); }
    const SCT_Stmain& task() { return state.get(sc::task.tmain); }
};

TEST(Stock, RegainsATurnEachPeriodUpToItsMaximum) {
    // The count starts with the first turn spent, at 1000, and is not restarted by the later ones.
    // Turns return at 1060, 1120 and 1180, so 1130 has two with the third due at 1180. A full
    // stock has nothing due, shown as 0.
    const Stock stock = Stock{.num = 3, .max = 3, .period = 60}.spent(1000).spent(1010).spent(1020);
    EXPECT_EQ(stock.at(1059).num, 0);
    EXPECT_EQ(stock.at(1060).num, 1);
    EXPECT_EQ(stock.at(1130).num, 2);
    EXPECT_EQ(stock.at(1130).next, 1180);
    EXPECT_EQ(stock.at(9000).num, 3);
    EXPECT_EQ(stock.at(9000).next, 0);
}

TEST(Campaign, StopsHoldWhatTheyAreGivenWithoutOverflowing) {
    using namespace campaign;
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    EXPECT_EQ(stopsTaken(kMost, kMost), kStops);
    EXPECT_EQ(stopsTaken(kLeast, kMost), kStops);
    EXPECT_EQ(stopsTaken(1, kLeast), 0);
    // The stage is brought into range before a stop is added, since adding to the largest int
    // would overflow. The smallest int is treated as stage 0 in the same way.
    EXPECT_EQ(endOfStop(kMost), kMostStages + kStagesPerStop);
    EXPECT_EQ(endOfStop(kLeast), kStagesPerStop);
    EXPECT_EQ(chargeLosses(kMost, 0), 0) << "no such chapter";
}

TEST_F(RealmRules, ALevyUsesATurnAndFinishesTheFirstTaskWhichIsClaimedOnce) {
    // Leaves one coin turn and sets the next a minute away, so the second levy finds none.
    start("new", R"({"state": {"jingYing": {"coin": {"num": 1, "next": "@now+1m"}}}})");
    const double coin = user().coin;
    EXPECT_EQ(ask(cs::task::taskdo, {.id = 1}), kNotAllowed);
    EXPECT_EQ(ask(cs::user::jingYing, {.jyid = 1}), kNotAllowed);
    // This levy succeeds but does not count towards the first task, which the one with `jyid` 2
    // finishes.
    EXPECT_EQ(ask(cs::user::jingYing, {.jyid = 3}), kDone);
    EXPECT_EQ(task().num, 0);

    EXPECT_EQ(ask(cs::user::jingYing, {.jyid = 2}), kDone);
    EXPECT_GT(user().coin, coin);
    EXPECT_EQ(ask(cs::user::jingYing, {.jyid = 2}), "realm.noTurns");

    const double cash = user().cash;
    EXPECT_EQ(ask(cs::task::taskdo, {.id = 1}), kDone);
    EXPECT_EQ(ask(cs::task::taskdo, {.id = 1}), kAlreadyClaimed);
    EXPECT_EQ(user().cash, cash + 100);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    // Claiming moves on to task 2, which already stands at 1 of 10.
    EXPECT_EQ((std::vector{task().id, task().num, task().max}), (std::vector<double>{2, 1, 10}));
}

TEST_F(RealmRules, TheFirstSummonsBringsAMaiden) {
    start();
    EXPECT_EQ(ask(cs::wife::sjxo), kDone);
    ASSERT_EQ(state.get(sc::wife.wifeList).size(), 1u);
    EXPECT_EQ(state.get(sc::wife.win).ooxx.id, 1);
    EXPECT_EQ(state.get(sc::wife.wifeList).find(1)->love, 2);
}

TEST_F(RealmRules, AnAttackGoesAsFarAsTheSoldiersLast) {
    start("new", R"({"state": {"user": {"user": {"army": 200}}}})");
    EXPECT_EQ(ask(cs::user::pvb), kNotAllowed);
    EXPECT_EQ(ask(cs::user::pve), kDone);
    EXPECT_GT(user().smap, 0);
    EXPECT_LT(user().smap, campaign::kStagesPerStop);
    // The loss reported to the player must be the loss taken from the army.
    EXPECT_EQ(user().army, 200 - state.get(sc::user.win).pvewin.deil);
    EXPECT_EQ(ask(cs::user::pve), "realm.noSoldiers");
}

TEST_F(RealmRules, TheGuidesFightsWinTheFirstChapterAndNoMore) {
    start("new", R"({"state": {"user": {"user": {"army": 0}}}})");
    const double cash = user().cash;
    // The second round repeats the guide's fights, and the figures must stay at 40, 2 and 20 gems
    // gained, so a replay pays nothing more.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ask(cs::user::pve, {.is_guide = 1}), kDone);
        EXPECT_EQ(ask(cs::user::pvb, {.is_guide = 1}), kDone);
        EXPECT_EQ((std::vector{user().smap, user().bmap, user().cash}), (std::vector<double>{40, 2, cash + 20}));
    }
}

TEST_F(RealmRules, ABossKeepsItsWoundsAndBarsTheWay) {
    // A chapter has 40 stages, so 400 stages bring the player to the boss of chapter 10, and `pve`
    // is refused until it falls.
    start("new", R"({"state": {"user": {"user": {"bmap": 10, "smap": 400, "army": 1000000}}}})");
    EXPECT_EQ(ask(cs::user::pve), kNotAllowed);
    EXPECT_EQ(ask(cs::user::pvb), kDone);
    EXPECT_EQ(ask(cs::user::pvb), kDone);
    EXPECT_EQ(user().bmap, 10);
    // Both attacks deal the same damage, and the wounds add up across requests.
    EXPECT_EQ(user().mkill, 2 * state.get(sc::user.win).pvbwin.damage);
}

}  // namespace
}  // namespace kingdom::offline
