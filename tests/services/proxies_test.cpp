/*
 * Runs the game's services in the client fixture and checks what they make of server data. Most
 * tests merge a JSON message straight into the state tree and then read a proxy or the tree
 * itself; only the one about late answers sends a request over the line. Waiting moves the clock
 * on, which drives the countdowns and alarms. Several tests share a pattern: a sound value, then
 * impossible ones, then proof that the sound one still holds.
 */
#include <cmath>

#include "base/clocks.h"
#include "catalog/catalog.h"
#include "engine/director.h"
#include "protocol/in_process_transport.h"
#include "protocol/network.h"
#include "protocol/records/arena.h"
#include "protocol/records/basics.h"
#include "protocol/records/hero.h"
#include "protocol/records/system.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/huaan_proxy.h"
#include "services/mark_proxy.h"
#include "services/player_proxy.h"
#include "services/switch_proxy.h"
#include "services/time_proxy.h"
#include "support/app/client_test.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using ServicesTest = ClientTest;

// Goes past the network, so the stamp counts as received at once, with no travel time. Doubled
// braces are literal ones to the formatter.
void receiveServerTime(double time) {
    dorv().state().update(fmt::format(R"({{"system": {{"sys": {{"time": {}}}}}}})", time));
}

TEST_F(ServicesTest, TheClockFollowsTheServerButNotItsRounding) {
    auto& time = dorv().getProxy<TimeProxy>();
    receiveServerTime(5000);
    wait(3);
    EXPECT_EQ(time.getTime(), 5003);
    // One second behind the running clock is within the rounding of whole-second stamps, so the
    // clock does not step back. The later 5004 is ahead and is taken at once, leaving 5010 - 5004
    // = 6 seconds.
    receiveServerTime(5002);
    EXPECT_EQ(time.getTime(), 5003);
    receiveServerTime(5004);
    EXPECT_EQ(time.getLong({.next = 5010}), 6);
}

TEST_F(ServicesTest, ACountdownReadsAsOnTheActivityPagesInEveryLocale) {
    auto& time = dorv().getProxy<TimeProxy>();
    const struct {
        double left;
        // Two days less 7 seconds is one day and 86393 seconds, hence 23:59:53. The half second of
        // 3661.5 is rounded up, and a time already past reads as zero.
        const char* text;
    } cases[] = {{2 * 86400 - 7, "1D 23:59:53"}, {3661.5, "01:01:02"}, {0, "00:00:00"}, {-5, "00:00:00"}};
    for (const char* locale : {"en", "ru", "zh_cn"}) {
        Current<TextCatalog>::get()->setLocale(*findLocale(locale));
        for (const auto& c : cases) EXPECT_EQ(time.showTime({.next = time.getTime() + c.left}), c.text) << locale;
    }
}

TEST_F(ServicesTest, ALateAnswerSetsTheClockBackOnlyByWhatItsTravelLeavesOver) {
    auto& time = dorv().getProxy<TimeProxy>();
    const auto serversClock = [this] { return std::floor(director().clocks().deviceTime()); };
    setLine(LineConditions::late(8));
    // With 0 the clock is right, and an answer 8 seconds late must not pull it back. With 100 it
    // is far ahead, more than the travel explains, and must return. The tolerance of 1 leaves room
    // for the fraction that `floor` drops.
    for (const double ahead : {0, 100}) {
        receiveServerTime(serversClock() + ahead);
        dorv().network().send(cs::user::adok, {});
        wait(9);
        EXPECT_NEAR(time.getTime(), serversClock(), 1) << "a clock " << ahead << " s ahead";
    }
}

TEST_F(ServicesTest, AServerClockOffTheCalendarLeavesTheClockAsItWas) {
    auto& time = dorv().getProxy<TimeProxy>();
    const double before = time.getTime();
    for (const double broken : {-1.0, 1e-9, 9007199254740992.0, 1e308, -1e308}) {
        receiveServerTime(broken);
        EXPECT_NEAR(time.getTime(), before, 1) << broken;
    }
    // A refused stamp must not block the next sound one, which is taken exactly.
    receiveServerTime(before + 100);
    EXPECT_EQ(time.getTime(), before + 100);
    EXPECT_THAT(log.lines(), testing::Contains(testing::HasSubstr("\"system.sys.time\" is no time stamp")));
    log.clear();
}

TEST_F(ServicesTest, APlayerLevelThatIsNoRankLeavesTheOneBeforeToOpenAndYield) {
    const auto& huaan = dorv().getProxy<HuaanProxy>();
    const double before = dorv().getProxy<PlayerProxy>().level();
    // The levels are texts so that they reach the JSON spelled as here. The last is a whole
    // positive number and is refused only for its size, while 10000 below is accepted.
    for (const char* level : {"-1", "1e-9", "9007199254740992", "1e308", "-1e308", "2147483647"}) {
        dorv().state().update(fmt::format(R"({{"user": {{"user": {{"level": {}}}}}}})", level));
        EXPECT_EQ(dorv().getProxy<PlayerProxy>().level(), before) << level;
        // The yield is worked out from the level, so it is compared with one computed from the
        // level before; a bad level must not slip through there either.
        EXPECT_EQ(huaan.yield(ItemId::coin),
                  levyYield(ItemId::coin, before, attributesOf(dorv().state().get(sc::user.ep))))
            << level;
    }
    dorv().state().update(R"({"user": {"user": {"level": 10000}}})");
    EXPECT_EQ(dorv().getProxy<PlayerProxy>().level(), 10000);
    log.clear();  // told of
}

TEST_F(ServicesTest, AHerosNumberThatNoHeroCanHaveLeavesTheOneBefore) {
    // Looks the hero up on each call, so the checks read the row as it is after the update and not
    // through a pointer taken before it.
    const auto hero = [] { return dorv().state().get(sc::hero.heroList).find(1); };
    ASSERT_NE(hero(), nullptr);
    // The next line reads the first skill, which an empty list does not have.
    ASSERT_FALSE(hero()->epskill.empty());
    const double skill = hero()->epskill.begin()->id;
    const auto skillLevel = [&] { return hero()->epskill.find(skill)->level; };
    // Holds copies of the numbers, which the update cannot change.
    const std::vector before{hero()->aep.e1, hero()->zz.e2, skillLevel()};
    dorv().state().update(fmt::format(R"({{"hero": {{"heroList": [{{"id": 1, "aep": {{"e1": 1e308, "e2": 7}},
        "zz": {{"e2": -5}}, "epskill": [{{"id": {}, "level": 1e-9}}]}}]}}}})",
                                      skill));
    // Refusal is number by number: e1, the negative e2 of `zz` and the skill level stay, while the
    // 7 sent in the same row is taken.
    EXPECT_EQ((std::vector{hero()->aep.e1, hero()->zz.e2, skillLevel()}), before);
    EXPECT_EQ(hero()->aep.e2, 7) << "the sound numbers of the row are taken";
    log.clear();  // told of
}

TEST_F(ServicesTest, ABoardShowsNoPlaceOrScoreThatNoBoardHas) {
    // Gives the player's own row sound numbers first, so that the refused ones have something to
    // fall back on.
    dorv().state().update(R"({"arena": {"myUser": {"rid": 12, "score": 340}}})");
    dorv().state().update(R"({"arena": {"myUser": {"rid": -1, "score": 1e308},
                                         "listUser": [{"rid": 1e308, "score": 2.5, "uid": -7, "name": "Ann"},
                                                      {"rid": 2, "score": -90, "uid": 8, "name": "Bo"}]}})");
    const SCT_SC_arena& arena = dorv().state().get(sc::arena);
    EXPECT_EQ((std::vector{arena.myUser.rid, arena.myUser.score}), (std::vector{12.0, 340.0}));
    ASSERT_EQ(arena.listUser.size(), 2);
    const SCT_Scblist& first = *arena.listUser.begin();
    // Ann's refused numbers read 0, but her row and name stay. The score 2.5 is refused for its
    // fraction, not for its size.
    EXPECT_EQ((std::vector{first.rid, first.score, first.uid}), (std::vector{0.0, 0.0, 0.0}));
    EXPECT_EQ(first.name, "Ann");
    EXPECT_EQ(arena.listUser.back().score, -90) << "a score may fall below zero";
    log.clear();  // told of
}

TEST_F(ServicesTest, CountdownsTickOnceASecondAndAnAlarmRingsOnce) {
    auto& time = dorv().getProxy<TimeProxy>();
    int ticks = 0;
    int rings = 0;
    time.track({.label = "feast"});
    // Tracking the same label again must not double the ticks: five seconds give 5, not 10.
    time.track({.label = "feast"});
    time.subscribe(time, Event<>{"upTime_feast"}, [&] { ++ticks; });
    time.checkTime({time.getTime() + 1, "alarm", [&] { rings += 100; }});
    // The same label replaces the earlier alarm. Had both rung, `rings` would be 101; had only the
    // first, 100.
    time.checkTime({time.getTime() + 2, "alarm", [&] { ++rings; }});
    wait(5);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(rings, 1);
}

TEST_F(ServicesTest, SwitchesResolveByServerAndBrokenOnesAreKept) {
    auto& switches = dorv().getProxy<GobalSwitchProxy>();
    // The server is number 12 and opened three days ago, which the checks by area and by opening
    // day depend on.
    dorv().serverinfo = {12, dorv().getProxy<TimeProxy>().getTime() - 3 * kSecondsPerDay};
    // The switches are JSON inside a JSON string. For "style", the flat list [1, "13"] names
    // single servers, so 12 is not among them; the nested pair from "10" to 12 is a range that
    // includes its end, which gives 3. Numbers may be written as texts.
    dorv().state().update(R"({"derail": {"list": {"switch":
        "{\"style\": {\"2\": [1, \"13\"], \"3\": [[\"10\", 12]]}, \"plain\": 2, \"soon\": 4, \"open\": 3}"}}})");
    // This text cannot be parsed, so the checks below see the switches received before it.
    dorv().state().update(R"({"derail": {"list": {"switch": "{broken"}}})");

    EXPECT_EQ(switches.getSwitchAreaToNum("style", 1), 3);
    EXPECT_EQ(switches.getSwitchAreaToNum("plain", 1), 2);
    EXPECT_EQ(switches.getSwitchAreaToNum("absent", 1), 1);
    // The value is the day from which the switch is open: 3 has been reached after three days, 4
    // has not. An absent switch is off.
    EXPECT_EQ(switches.getSwitchAreaByOpenDay("open"), GobalSwitchProxy::Open);
    EXPECT_EQ(switches.getSwitchAreaByOpenDay("soon"), GobalSwitchProxy::NotYet);
    EXPECT_EQ(switches.getSwitchAreaByOpenDay("absent"), GobalSwitchProxy::Off);
}

TEST_F(ServicesTest, ABadgeSumsThoseBelowIt) {
    // The values 1, 2 and 4 are distinct powers of two, so a sum tells which badges went into it.
    dorv().command(GameKey::mark, 1, markPath("test", 2, 253));
    dorv().command(GameKey::mark, 2, markPath("test", 2, 254));
    dorv().command(GameKey::mark, 4, markPath("test", 22, 1));
    // Replaces the 1 set above instead of adding to it.
    dorv().command(GameKey::mark, 0, markPath("test", 2, 253));

    const auto& marks = dorv().getProxy<MarkProxy>();
    // Branch 2 holds 0 + 2. The 4 under 22 must stay out, so paths are matched by whole steps and
    // not by their leading characters; it counts only towards the 6 of "test".
    EXPECT_EQ(marks.getVal("test", 2), 2);
    EXPECT_EQ(marks.getVal("test"), 6);
    // Sums run upwards only: a path below a badge does not inherit its value.
    EXPECT_EQ(marks.getVal("test", 2, 254, "deeper"), 0);
}

}  // namespace
}  // namespace kingdom
