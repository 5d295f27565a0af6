/*
 * Checks how server records become what the activity pages read: badges for reached tiers, summed
 * rewards, ranked votes and notices of a changed rank. Some tests send state through give and look
 * at the result; others hand records straight to a load method, which lets them repeat a load and
 * see what is kept and what is replaced. The tips come last: they are gathered by race, filtered
 * by the main quest and taken out when handed over.
 */
#include "game/activity/event_state.h"

#include "catalog/lang.h"
#include "catalog/things.h"
#include "game/activity/rank_tips.h"
#include "protocol/records/christmas_guardian.h"
#include "services/commands/popup_command.h"
#include "support/game/activity_test.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Key;
using testing::SizeIs;

struct EventStateTest : ActivityTest {
    EventState& events = activities.events();
};

TEST_F(EventStateTest, ARaceHasItsBadgeWhileAReachedTierIsUnclaimed) {
    // A score of 20 reaches the target of 20 but not that of 21, so claiming task 1 is enough to
    // put the badge out.
    give(R"({"cbhuodong": {"shili": {"cfg": {"info": {"id": 252}}}, "myshiliRid": {"score": 20},
        "cbTask": [{"id": 253}, {"id": 252, "task": [{"id": 1, "target": 20}, {"id": 2, "target": 21}]}]}})");
    EXPECT_TRUE(events.getProcessRed(252));
    EXPECT_FALSE(events.getChongBangRewardStatus(252));
    EXPECT_FALSE(events.getChongBangTaskList(253)->task);

    give(R"({"cbhuodong": {"cbTaskStatus": [{"id": 252, "taskStatus": [{"id": 1}]}]}})");
    EXPECT_FALSE(events.getProcessRed(252));
}

TEST_F(EventStateTest, GroupBuyStagesAreClaimedByPosition) {
    give(R"({"kuafuGroupBuy": {"cfg": [{"type": 1, "dc": 9, "endTime": @+10,
        "stageTarget": [{"id": 7, "num": 5}, {"id": 8, "num": 10}]}], "info": [{"dc": 9, "totalNum": 10}]}})");
    // The result is optional, so it is compared with false: EXPECT_FALSE would ask whether there
    // is a value at all.
    EXPECT_EQ(events.getJinduRed(1), false);
    EXPECT_EQ(events.getJinduRed(2), std::nullopt);

    // The claimed stage is named by its position, 1, not by its id, 7. With 9 bought the second
    // stage, at 10, is not reached, so nothing is left to claim; one more purchase brings the
    // badge, and it goes in the very second of endTime.
    give(R"({"kuafuGroupBuy": {"info": [{"dc": 9, "totalNum": 9, "buyStatus": 1, "status": [{"id": 1}]}]}})");
    EXPECT_FALSE(events.getGroupBuyAllRed());
    give(R"({"kuafuGroupBuy": {"info": [{"dc": 9, "totalNum": 10, "buyStatus": 1, "status": [{"id": 1}]}]}})");
    EXPECT_TRUE(events.getGroupBuyAllRed());
    at(10);
    EXPECT_FALSE(events.getGroupBuyAllRed());
}

TEST_F(EventStateTest, LanternRewardsAreSummedAndLaidOutInFours) {
    // Spending 20 reaches the tiers at 10 and 20, not the one at 21. Item 5 is in both and is
    // summed to 2 + 3 = 5, which leaves five different items, laid out as a row of four and a row
    // of one.
    give(R"({"yxhuodong": {"yuanxiao": {"cons": 20, "cfg": {"crwd": [
        {"id": 1, "jifen": 10, "items": [{"id": 5, "count": 2}, {"id": 1}, {"id": 2}]},
        {"id": 2, "jifen": 20, "items": [{"id": 5, "count": 3}, {"id": 3}, {"id": 4}]},
        {"id": 3, "jifen": 21, "items": [{"id": 9}]}]}}}})");
    ASSERT_THAT(events.preRwd, ElementsAre(SizeIs(4), SizeIs(1)));
    EXPECT_EQ(events.preRwd[0][0].id, 5);
    EXPECT_EQ(events.preRwd[0][0].count, 5);

    // A value of 9 reaches no tier, so the rows are emptied, while the previews are still there.
    events.loadYxRwd(9);
    EXPECT_THAT(events.preRwd, IsEmpty());
    const auto preview = [](double id) {
        return AllOf(Field(&SCT_ItemInfo::kind, ThingKind::eventItem), Field(&SCT_ItemInfo::id, id));
    };
    EXPECT_THAT(events.proList, ElementsAre(preview(346), preview(347)));
}

TEST_F(EventStateTest, VotesAreRankedOnlyOnceTheVoteIsOver) {
    const auto id = [](double value) { return Field(&SCT_Sjrlist::id, value); };
    const RecordList<SCT_Sjrlist> votes{{.id = 8, .count = 4, .time = 9}, {.id = 9, .count = 4, .time = 2}};
    // The vote ends at start, and that second still belongs to it: the heroes are sorted by id and
    // the total stays 0.
    give(R"({"jrtphuodong": {"jiarentoupiao": {"cfg": {"heroId": [9, 7, 8], "info": {"eTime": @+0}}}}})");
    events.loadNewTicket(votes);
    EXPECT_THAT(events.newJrlist, ElementsAre(id(7), id(8), id(9)));
    EXPECT_EQ(events.totalTnum, 0);
    at(1);
    events.loadNewTicket(votes);
    // With 4 votes each, hero 9 comes before 8 because its time is earlier. Hero 7 is listed last
    // although no vote names it.
    EXPECT_THAT(events.newJrlist, ElementsAre(id(9), id(8), id(7)));
    EXPECT_EQ(events.totalTnum, 8);
}

TEST_F(EventStateTest, LoadersSkipWhatTheyCannotUse) {
    events.loadThingList({{.id = 987654}, {.id = 51, .count = 3}});
    // The empty first list leaves the things loaded before in place; the second list goes to
    // qixiThingList3.
    events.loadThingList({}, {{.id = 54}});
    ASSERT_THAT(events.qixiThingList, ElementsAre(Field(&FestivalReward::count, 3)));
    EXPECT_EQ(events.qixiThingList[0].icon, "assetsRes/res/package/itemicon/51.png");
    EXPECT_THAT(events.qixiThingList3, SizeIs(1));

    // A task key that is not a number is skipped. Text that cannot be parsed leaves no earlier
    // unlock behind, so task 120 is unknown afterwards.
    events.loadUnlockCfg(R"({"main_task": {"120": 3, "soon": 4}, "level": {"7": 1}})");
    EXPECT_THAT(events.act1490unlockCfg, ElementsAre(120));
    events.loadUnlockCfg("{");
    EXPECT_FALSE(events.checkPop1490ByTaskId(120));

    give(R"({"zphuodong": {"zplog": [{"id": 1, "time": 5}, {"id": 2, "time": 9}]}})");
    // The record kept is the first in the list, although the second has the later time.
    EXPECT_EQ(events.lastZpLog->record->id, 1);
    EXPECT_EQ(events.lastZpLog->index, 2);
    give(R"({"zphuodong": {"zplog": []}})");
    EXPECT_FALSE(events.lastZpLog);
}

TEST_F(EventStateTest, FollowsTheMoneyTreeTheFestivalAndTheFrozenTree) {
    give(R"({"zchuodong": {"zhaocai": {"cfg": {"rwd": {"list": [{"id": 4, "items": {"id": 51, "count": 6}}]}}}},
             "qxhuodong": {"cfg": {"rand_get": [{"id": 51}, {"id": 54}], "shenmi": [{"id": 54}]},
                           "win": {"items": [{"id": 51, "count": 2}]}},
             "christmasGuardian": {"itemTime": [{"id": 7, "time": 10}, {"id": 7, "time": 20}]}})");

    EXPECT_EQ(events.cashCowInfo.rewards.at(4)->items.count, 6);
    EXPECT_THAT(events.qixiThingList, SizeIs(2));
    EXPECT_THAT(events.qixiThingList3, ElementsAre(Field(&FestivalReward::id, 54)));
    EXPECT_THAT(events.qixiThingList2, ElementsAre(Field(&FestivalReward::count, 2)));
    // Of two records with the same id the first is found.
    EXPECT_THAT(events.getAct1433ItemTime(7), testing::Pointee(Field(&SCT_SC_christmasGuardian_itemTime::time, 10)));
    EXPECT_EQ(events.getAct1433ItemTime(8), nullptr);
}

TEST_F(EventStateTest, RisesAndDropsAreAnnouncedOnce) {
    open(running(3, 252) + "," + running(1095, 1095));
    reachTask(31);
    give(
        R"({"Clashing": {"tips": [{"id": "1095", "oldRank": 2, "rank": 5}, {"id": "252", "oldRank": 9, "rank": 3}]}})");
    dorv().command(PopupCommand::showRankNum);
    // A smaller number is a better rank, so 9 to 3 is a rise and 2 to 5 a drop. The rise is told
    // first although it was sent second.
    EXPECT_THAT(toasts, ElementsAre(lang("activity.rankRise", lang("challenge.title_252"), 3),
                                    lang("activity.rankDrop", lang("crossUnion.title"), 5)));
}

struct RankTipsTest : ActivityTest {
    // Replaces the announcing command with an empty one, so that the tips stay in the map for the
    // tests to look at.
    RankTipsTest() {
        dorv().define(PopupCommand::showRankNum, [] {});
    }

    RankTips& tips = activities.rankTips();
};

TEST_F(RankTipsTest, TheMainQuestDecidesWhichTipsAreKept) {
    switches(R"({"rankingTipTaskId": 10})");
    // By task 10 neither tip is kept, at 30 only that of race 253, and from 31 on both.
    const RecordList<SCT_SC_Clashing_tips> changes{{.id = "252", .oldRank = 5, .rank = 8}, {.id = "253", .rank = 40}};
    reachTask(10);
    tips.loadClashingTips(changes);
    EXPECT_THAT(tips.clashingTipsMap, IsEmpty());
    reachTask(30);
    tips.loadClashingTips(changes);
    EXPECT_THAT(tips.clashingTipsMap, ElementsAre(Key(253)));
    reachTask(31);
    tips.loadClashingTips(changes);
    tips.loadClashingTips({{.id = "252", .oldRank = 8, .rank = 6}});
    // Two changes of one race are joined: 5 to 8 and then 8 to 6 become 5 to 6, with the oldest
    // old rank and the newest rank.
    EXPECT_EQ(tips.clashingTipsMap[252].oldRank, 5);
    EXPECT_EQ(tips.clashingTipsMap[252].rank, 6);
}

TEST_F(RankTipsTest, HandsOutTheFirstOfARunningRace) {
    open(running(1095, 1095) + "," + running(22, 313) + "," + running(22, 314));
    reachTask(31);
    give(R"({"Clashing": {"tips": [{"id": "1095", "rank": 3}, {"id": "253", "rank": 3},
        {"id": "314", "oldRank": 1, "rank": 2}, {"id": "313", "oldRank": 1, "rank": 2}]}})");

    // Race 253 is not running, so asking for a drop on the own server finds nothing.
    EXPECT_FALSE(tips.getRankTips(RankTips::Kind::Drop, RankTips::Entry::OwnServer));
    const auto rise = tips.getRankTips(RankTips::Kind::Rise);
    EXPECT_EQ(std::pair(rise->id, rise->rankType), std::pair(1095.0, 2));
    const auto drop = tips.getRankTips(RankTips::Kind::Drop, RankTips::Entry::CrossServer);
    // Race 313 comes before 314 although it was sent later, because the map is sorted by id.
    // Handing it out also clears the tips that were not chosen.
    EXPECT_EQ(std::pair(drop->id, drop->type), std::pair(313.0, 22.0));
    EXPECT_THAT(tips.clashingTipsMap, IsEmpty());

    // A tip that has been told does not come again with the next.
    dorv().state().update(R"({"Clashing": {"tips": [{"id": "252", "rank": 3}]}})");
    EXPECT_THAT(tips.clashingTipsMap, ElementsAre(Key(252)));
}

}  // namespace
}  // namespace kingdom
