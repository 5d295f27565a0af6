/*
 * Checks how the list of activities sent by the server is filed, counted, timed and retired, and
 * how badges, area switches and redirects are answered from it. A test opens a list, moves the
 * clock or steps the game, then asks activities or a neighbouring proxy for the outcome. Opening a
 * list replaces the one before, while stepping alone can also drop entries whose time is over.
 * Most time checks sit on either side of a boundary second, so an off-by-one change shows up here.
 */
#include "game/activity/activity_ids.h"
#include "game/guide/guide_proxy.h"
#include "services/battle_proxies.h"
#include "services/commands/home_command.h"
#include "services/mark_proxy.h"
#include "support/game/activity_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using RegistryTest = ActivityTest;

TEST_F(RegistryTest, FilesByTypeAndSetsTheHuntAndFilteredOnesApart) {
    // The three hidden ids take different paths: 110 still reaches the hunt proxy, 7 is kept among
    // the filtered ones, and 5 is dropped.
    activities.hideList = {5, 110, 7};
    open(R"({"type": 8, "id": 110}, {"type": 7777777, "id": 7}, {"type": 3, "id": 5, "news": 1},
            {"type": 3, "id": 253, "switch": 1}, {"type": 2, "id": 201}, {"type": 2, "id": 202, "news": 1},
            {"type": 1160, "id": 1161}, {"type": 22, "id": 999}, {"type": 9, "id": 300})");

    EXPECT_EQ(proxy<HuntProxy>().activityInfo()->id, 110);
    EXPECT_FALSE(activities.getActivityType(8));
    EXPECT_TRUE(activities.filterActivities[7777777].contains(7));
    EXPECT_FALSE(activities.getActivityInfo(7));
    EXPECT_FALSE(activities.getActivityInfo(5));
    // Both 5 and 202 carry news, but the hidden 5 is not counted, so the mark is 1.
    EXPECT_EQ(proxy<MarkProxy>().getVal("activity"), 1);
    // The entry with news moves ahead of the one sent before it. Activity 253 is missing because
    // its switch files it under limitActivities.
    EXPECT_THAT(idsOf(activities.sortByRedAct), ElementsAre(202, 201));
    EXPECT_THAT(idsOf(activities.limitActivities), ElementsAre(253));
    EXPECT_THAT(idsOf(activities.getAutoOpenActivityInfo()), ElementsAre(253));
    EXPECT_THAT(idsOf(activities.getAllKuaFu()), ElementsAre(999));
    EXPECT_THAT(idsOf(activities.getHaveKuaFu()), ElementsAre(300));
    EXPECT_FALSE(activities.getNewChristmasVo());

    open("");
    // An empty list still leaves an empty group for type 4, and the mark falls back to 0 with the
    // entries.
    EXPECT_THAT(activities.openActivities, ElementsAre(testing::Pair(4, IsEmpty())));
    EXPECT_THAT(activities.limitActivities, IsEmpty());
    EXPECT_EQ(proxy<MarkProxy>().getVal("activity"), 0);
}

TEST_F(RegistryTest, InstallsPackagedMiniGamesOnlyWhenAskedTo) {
    int installed = 0;
    dorv().define(Command<>{"act4001.script"}, [&] { ++installed; });
    open(running(4000, 4001));
    EXPECT_EQ(installed, 0);

    // The flag is read when a list is opened, so the same list has to be opened again for the
    // install to run.
    Config().littleGameLoacl = true;
    open(running(4000, 4001));
    EXPECT_EQ(installed, 1);
    EXPECT_THAT(activities.littleGameUpdateList, ElementsAre(4001));
}

TEST_F(RegistryTest, ARemovalTakesOneIdOfAType) {
    open(running(3, 250) + "," + running(3, 251) + "," + running(3, 252) + "," + running(9, 300));
    std::set<double> ids{250, 251};
    // The set is passed by reference and loses the id that was used. One of the two ids goes in a
    // call, leaving 2 of 3 entries in type 3, whereas type 9, named in the second argument, goes
    // entirely.
    activities.removeTimeOutActivity(ids, {9});
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(activities.getActivityType(3)->size(), 2u);
    EXPECT_FALSE(activities.getActivityInfo(300));
}

TEST_F(RegistryTest, ActivitiesRetireOnTimeWithoutTheServer) {
    // Activity 252 has no end time, so it must outlive the other two.
    open(running(3, 250) + "," + running(3, 251) + R"(, {"type": 3, "id": 252})");
    step();
    int rebuilds = 0;
    activities.subscribe(canvas(), loadTestLeftAct, [&] { ++rebuilds; });

    skip(1500);
    step(2);
    // The first rebuild announces the end but keeps the three entries; the second, after the next
    // skip, comes with their removal. Two activities ending together cause one rebuild each time,
    // not two.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(activities.getActivityType(3)->size(), 3u);
    skip(500);
    step(2);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_THAT(*activities.getActivityType(3), ElementsAre(testing::Key(252)));
}

TEST(CountdownTextTest, HasThreeForms) {
    const struct {
        double seconds;
        const char *standard, *inHours;
        // Fractions round up before the text is split, so 59.2 reads as a full minute and 86399.5
        // as a full day. For 1000000 seconds, 11 days leave 49600, or 13:46:40, and the hours form
        // gives 264 + 13 = 277. The brief form has no value at zero or below, and from one day on
        // keeps the day part with its trailing space.
        std::optional<std::string> brief;
    } cases[] = {
        {-5, "00:00:00", "00:00:00", std::nullopt},  {0, "00:00:00", "00:00:00", std::nullopt},
        {59.2, "00:01:00", "00:01:00", "00:01:00"},  {86399, "23:59:59", "23:59:59", "23:59:59"},
        {86399.5, "1D 00:00:00", "24:00:00", "1D "}, {1000000, "11D 13:46:40", "277:46:40", "11D "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivityProxy::showTime(c.seconds), c.standard);
        EXPECT_EQ(ActivityProxy::showTime_2(c.seconds), c.inHours);
        EXPECT_EQ(ActivityProxy::showTime_3(c.seconds), c.brief);
    }
}

TEST_F(RegistryTest, TimesEndAtTheirOwnSecond) {
    open(R"({"type": 19, "id": 298, "eTime": @+10, "showTime": @+20, "cd": {"next": @+10}})");
    give(R"({"kuaCLubBattle_new": {"notify_club_battle": {"eTime": @+10}}})");
    EXPECT_EQ(activities.getActTime(19, 1).text, "");
    at(9);
    EXPECT_EQ(activities.getAnyActTime(ActTime::eTime, 19, 298), "00:00:01");
    EXPECT_FALSE(activities.isActivityEndInTime(19, 298));
    at(10);
    // The end second counts as over: with 0 seconds left there is no text. The showing period
    // still has 10 seconds to go.
    EXPECT_FALSE(activities.getAnyActTime(ActTime::eTime, 19, 298));
    EXPECT_FALSE(activities.getOpenActTime(19, 298));
    EXPECT_EQ(activities.getShowActTime(19, 298), "00:00:10");
    // The argument adds a second to the end time, so the same battle still has 1 second here and
    // none in the call without it.
    EXPECT_EQ(activities.getCrossUnionActTime(1), "00:00:01");
    EXPECT_FALSE(activities.getCrossUnionActTime());
    EXPECT_FALSE(activities.getHitMonsterActivityClose());
    at(190);
    // The end was at 10, so this is exactly 180 seconds later, the last second for which the check
    // holds. The text stops at zero while the seconds go on to 10 - 190 = -180.
    EXPECT_TRUE(activities.isActivityEndInTime(19, 298));
    EXPECT_TRUE(activities.getHitMonsterActivityClose());
    EXPECT_EQ(activities.getActTime(19, 298).text, "00:00:00");
    EXPECT_EQ(activities.getActTime(19, 298).seconds, -180);
    at(191);
    EXPECT_FALSE(activities.isActivityEndInTime(19, 298));
}

TEST_F(RegistryTest, BadgesAreKeptPerPlayerAndDailyOnesReturnAtTheDevicesMidnight) {
    // At 23:00 on the device, midnight is 3600 seconds away. The daily badge returns at that
    // second, while the brave heart one stays cleared.
    clocks().offset = 13 * 3600;  // 23:00
    activities.pushBraveHeartRed();
    activities.pushCommonActDayRed("daily");
    at(3599);
    EXPECT_FALSE(activities.isDayRedCommonAct("daily"));
    at(3600);
    EXPECT_TRUE(activities.isDayRedCommonAct("daily"));
    EXPECT_FALSE(activities.isRedBraveHeart());

    give(R"({"user": {"user": {"uid": 7}}})");
    // The cleared state belongs to the earlier player, so a new uid sees the badge again.
    EXPECT_TRUE(activities.isRedBraveHeart());
}

TEST_F(RegistryTest, TheShowingPeriodOf1633HasItsBadgeOnItsFirstDayOnly) {
    // The next day starts at +3600, so the current one began 86400 seconds earlier, at -82800. An
    // activity that ended at that second is on its first day of showing; one that ended a second
    // sooner is on its second.
    give(R"({"system": {"sys": {"time": @+0, "nextTime": @+3600}}})");
    open(R"({"type": 1633, "id": 1633, "eTime": @-82800, "showTime": @+200000})");
    EXPECT_TRUE(activities.mAct1633_GetHomeRed());
    open(R"({"type": 1633, "id": 1633, "eTime": @-82801, "showTime": @+200000})");
    EXPECT_FALSE(activities.mAct1633_GetHomeRed());

    open(running(1633, 1633));
    EXPECT_TRUE(activities.mAct1633_GetHomeRed());
    // While the activity runs, the badge follows this daily key instead, so marking it seen clears
    // the badge.
    activities.pushCommonActDayRed("mAct1633_comDayRed_1");
    EXPECT_FALSE(activities.mAct1633_GetHomeRed());
}

TEST_F(RegistryTest, Gates) {
    // A list may mix single numbers with pairs that give a range, and a bound may be text. A list
    // that does not match, a plain true and a missing key all count as closed.
    switches(R"({"here": [9, ["1", 3]], "upTo": [["", 3]], "there": [[30]], "flag": true})");
    EXPECT_TRUE(activities.getCommonArea("here"));
    EXPECT_TRUE(activities.getCommonArea("upTo"));
    for (const char* key : {"there", "flag", "absent"}) EXPECT_TRUE(activities.getCommonCloseArea(key)) << key;

    proxy<GuideProxy>().isGuiding = false;
    // The home city needs three things at once: no guide running, no lock for a new function, and
    // no other view open.
    EXPECT_TRUE(activities.mCommon_HomeCityCanOpen());
    proxy<GuideProxy>().newFuncGuidLock = true;
    EXPECT_FALSE(activities.mCommon_HomeCityCanOpen());
    proxy<GuideProxy>().newFuncGuidLock = false;
    dorv().show(kElsewhereView, "x");
    EXPECT_FALSE(activities.mCommon_HomeCityCanOpen());
}

TEST_F(RegistryTest, TheWallAndTheSiegesLeadToEachOther) {
    using Route = ActivityProxy::Route;
    // Before yueTime the siege 1080 leads to 1297 and marks the route with toWall; coming back
    // from 1095 with fromGun leads to 1080. Once the clock reaches 10, 1080 leads to 1095 itself.
    open(R"({"type": 1095, "id": 1095, "yueTime": @+10}, {"type": 1095, "id": 1297})");
    const std::pair<Route, Route> cases[] = {
        {{1080, 1080}, {1095, 1297, {.toWall = true}}},
        {{1095, 1095, {.fromGun = true}}, {1080, 1080, {.fromGun = true}}},
        {{1095, 1297, {.fromGun = true}}, {1095, 1297, {.fromGun = true}}},
        {{1095, 1095}, {1095, 1095}},
        {{1222, 1223}, {1221, 1221}},
    };
    for (const auto& [asked, opened] : cases) {
        // The parameters are copied because changeOpenActView writes the new flags into the record
        // it is given, and the table is const.
        OpenActParams params = asked.params;
        EXPECT_EQ(activities.changeOpenActView(asked.type, asked.id, params), opened) << asked.id;
        EXPECT_EQ(params, opened.params) << "the caller's own record, for " << asked.id;
    }
    at(10);
    OpenActParams params;
    EXPECT_EQ(activities.changeOpenActView(1080, 1080, params).id, 1095);
}

}  // namespace
}  // namespace kingdom
