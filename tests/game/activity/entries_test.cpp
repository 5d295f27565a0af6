/*
 * Checks the two lists that the activity code builds from server state, switches and time: the
 * entries of getLeftAct and the tiles of getPermanentPool. A test sets the scene with open, give,
 * switches and at, finds an entry by its weight, and reads its badge, countdown or picture or
 * calls its tap and timer functions. The lookup asks for a fresh list at each call, while an Entry
 * kept in a variable is one handed out earlier, and several tests depend on that difference. The
 * last test runs a whole client instead, because it needs a restart.
 */
#include <algorithm>
#include <cmath>

#include "base/clocks.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/image_view.h"
#include "game/activity/home_column.h"
#include "game/guide/guide_proxy.h"
#include "services/commands/home_command.h"
#include "services/commands/welfare_command.h"
#include "support/game/activity_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using Entry = std::shared_ptr<ActivityEntry>;

// Keeps order and repeats, so one comparison checks which entries there are, how they are sorted
// and how many share a weight.
std::vector<double> weightsOf(const ActivityEntries& entries) {
    std::vector<double> weights;
    for (const Entry& entry : entries) weights.push_back(entry->weightIndex);
    return weights;
}

// Null means that no such entry is offered, which the tests use as an answer. Weights are compared
// exactly, and of several entries with one weight, as with the three of 14 when everything is
// open, the first is returned.
Entry weighing(const ActivityEntries& entries, double weight) {
    const auto found = std::find_if(entries.begin(), entries.end(), [=](auto& e) { return e->weightIndex == weight; });
    return found == entries.end() ? nullptr : *found;
}

struct EntriesTest : ActivityTest {
    EntriesTest() {
        // Counts the requests to rebuild the list. The member initializers have run by now, so
        // widget is already bound and rebuilds is 0.
        activities.subscribe(widget, loadTestLeftAct, [this] { ++rebuilds; });
    }

    Entry entry(double weight) { return weighing(activities.getLeftAct(), weight); }
    Entry tile(double weight) { return weighing(activities.getPermanentPool(), weight); }

    /// Through the server, so that it answers what the entries ask of it.
    void openEverything() {
        std::string list = R"({"type": 4, "id": 894, "eTime": "@now+1h"}, {"type": 4, "id": 260, "showTime": "@now+1h"},
                              {"type": 1, "id": 1066, "showTime": "@now+1h"})";
        // These events have the same number for type and id. Each is added with a leading comma,
        // so the three written out above must come first.
        for (const int id : {1052, 1061, 1064, 1065, 1095, 1134, 1201, 1216, 1329, 1331, 1389, 1490, 1500, 1510, 1692,
                             1713, 1745, 1762, 1771}) {
            const std::string number = std::to_string(id);
            list += R"(, {"eTime": "@now+1h", "showTime": "@now+1h", "news": 1, "type": )" + number + R"(, "id": )" +
                    number + "}";
        }
        patchServer(R"({"state": {"huodonglist": {"all": [)" + list + R"(]}, "yearData": {"info": [{"id": 1}]}}})");
        switches(R"({"isOpenLookAd": true, "isOpenNewLookAd": true, "adSwitch": [2], "openCatchHeartAct": [1],
            "chanWanGiftVer": 2, "pingfen": true, "isOpenSuperWeeklyCard": true, "fourteenDays": [1],
            "isOpenYongVipAreaDay": 0, "isOpenInviteFriends": true, "isOpenRecruitPrivilegeCard": 0,
            "isWeeklyRank": true, "isOpenNewSubscribe": true})");
        // A time such as @+900 stands for the moment 900 seconds after start and is written
        // without quotes, because it is replaced by a number.
        give(R"({"multiGearContinuous2": {"cfg": [{"dc": 1, "icon": 2}]}, "CombinedSevContinuous": {"cfg": [{"dc": 1}]},
            "newAdvertisingPlus": {"info": {"rwdInfo": [{"ver": "3_2", "next": @+900}]}},
            "sevenSign": {"countdown": @+900}, "haveFunGiftBag": {"info": {}}, "task": {"tmain": {"id": 11}},
            "yamen": {"info": {"qhid": 1}}, "wordboss": {"ge2dan": {"state": 2}}, "kuaCLubBattle": {"data": {"type": 2}},
            "surpriseOffer": {"info": [{"shopId": 1, "endTime": @+900}], "cfg": [{"shopId": 1}]},
            "fourteenDaysSignIn": {"info": {"days": 1}}, "totalOnline": {"info": {"isOpenLogin": 1}},
            "yearData": {"info": [{"id": 1}]}, "ConditionalTouchGift": {"info": {"giftStatus": [{"eTime": @+900}]}},
            "giftBagDiscountCard": {"cfg": {"cardGiftCfg": [{"days": 1}]}},
            "limitTimeGift": {"cfg": [{"dc": 1, "maxNum": 1}], "info": [{"id": 1, "endTime": @+900}]},
            "fuli": {"score": {}, "vipWin": {}, "mooncard": [{"id": 3, "freeStatus": 0}],
                     "anniversaryReturn": {"returnRwdStatus": 2, "heroid": 1}}})");
    }

    Node& widget = canvas();
    int rebuilds = 0;
};

TEST_F(EntriesTest, EveryEntryHasItsPlaceItsArtAndADestination) {
    openEverything();
    ActivityEntries all = activities.getLeftAct();
    EXPECT_THAT(weightsOf(all),
                testing::ElementsAreArray<double>({1,  2,  2,  2,  2.1, 2.2, 2.2,  2.3, 3,  4,  5,  6,  7,  8,  9, 10,
                                                   11, 12, 13, 14, 14,  14,  14.2, 15,  16, 17, 18, 19, 20, 21, 22}));
    const ActivityEntries tiles = activities.getPermanentPool();
    EXPECT_THAT(weightsOf(tiles), ElementsAre(1, 1.5, 2, 3, 3.5, 3.6, 4, 5, 7, 8, 9, 10, 10));

    int welfareOpenings = 0;
    // Opening the welfare view is counted, so that the loop can show that a single one of the 44
    // entries and tiles leads there.
    dorv().redirectView(kPermanentView, [&] { ++welfareOpenings; });
    all.insert(all.end(), tiles.begin(), tiles.end());
    for (const Entry& one : all) {
        SCOPED_TRACE(one->bgPath);
        // A picture file may be missing only for an entry that has a heroTag.
        EXPECT_TRUE(one->heroTag || director().files().exists(one->bgPath));
        // Without this the view left open by the entry before would satisfy the check below.
        dorv().hide(kElsewhereView);
        one->jumpFunc(widget);
        settle();
        EXPECT_TRUE(dorv().isActivate(kElsewhereView));
    }
    EXPECT_THAT(toasts, testing::IsEmpty());
    EXPECT_EQ(welfareOpenings, 1);
}

TEST_F(EntriesTest, WhatTheServerHasNotSentIsNotADefault) {
    open(running(1389, 1389) + "," + running(1745, 1745));
    switches(R"({"fourteenDays": [1], "isOpenSuperWeeklyCard": true, "pingfen": true})");
    reachTask(11);
    give(R"({"fuli": {"mooncard": [{"id": 3}], "anniversaryReturn": {"returnRwdStatus": 2}}})");
    // An entry can depend on a field that was never sent. Entry 21 is offered while heroid is
    // absent and goes once heroid is 0. Entry 14.2 needs the sign-in record, is offered while its
    // days are absent, and goes once days is 0.
    EXPECT_THAT(weightsOf(activities.getLeftAct()), ElementsAre(21));
    EXPECT_EQ(entry(21)->heroTag, 1);
    EXPECT_FALSE(tile(10));

    give(
        R"({"fuli": {"anniversaryReturn": {"returnRwdStatus": 2, "heroid": 0}}, "fourteenDaysSignIn": {"info": {"roundId": 1}}})");
    EXPECT_THAT(weightsOf(activities.getLeftAct()), ElementsAre(14.2));
    give(R"({"fourteenDaysSignIn": {"info": {"days": 0}}})");
    EXPECT_FALSE(entry(14.2));
}

TEST_F(EntriesTest, TheRechargeShowsItsTier) {
    open(running(1065, 1065));
    EXPECT_EQ(entry(2)->name, lang("title_10"));
    // Closes the object it is added to, which is why the tier without a face, dc 2, has its own
    // closing brace.
    const std::string face = R"(, "show": [{"type": 2, "id": 35}]})";
    // The id in info picks the tier. Tier 1 has an icon, whose number 3 ends the file name; tier 2
    // has no face and gets act1134; tiers 3 and 4 have equal data but different pictures.
    const std::pair<int, const char*> pictures[] = {
        {1, "act1065_new_3"}, {2, "act1134"}, {3, "act1065_2"}, {4, "act1134"}};
    for (const auto& [tier, picture] : pictures) {
        give(R"({"multiGearContinuous": {"cfg": [{"dc": 1, "icon": 3)" + face + R"(, {"dc": 2}, {"dc": 3)" + face +
             R"(, {"dc": 4)" + face + R"(], "info": [{"id": )" + std::to_string(tier) + "}]}}");
        EXPECT_EQ(entry(2)->bgPath, std::string("assetsRes/res/activity/") + picture + ".png");
    }
}

TEST_F(EntriesTest, SomeEntriesOutlastTheirEvent) {
    open(running(1201, 1201) + "," + running(1329, 1329) + "," + running(1762, 1762) + "," + running(1510, 1510));
    EXPECT_THAT(weightsOf(activities.getLeftAct()), ElementsAre(8, 10, 19));
    EXPECT_EQ(entry(19)->nTime->label, "huodong_1762_ltime");
    // By now entries 8 and 10 have gone with their events, while entry 19 stays without a
    // countdown.
    at(1000);
    EXPECT_THAT(weightsOf(activities.getLeftAct()), ElementsAre(19));
    EXPECT_FALSE(entry(19)->nTime);
    EXPECT_TRUE(tile(4));
}

TEST_F(EntriesTest, ABossIsAnnouncedTwoHoursAheadByTheDevicesClock) {
    // The server's clock is put 5000 seconds ahead. Measured by it, the boss would be 2201 seconds
    // away and already announced. By the device's clock it is 7201 seconds away, one more than two
    // hours, so the entry appears a second later.
    give(R"({"system": {"sys": {"time": @+5000}}, "wordboss": {"ge2dan": {"cd": {"next": @+7201}}}})");
    EXPECT_FALSE(entry(6));
    at(1);
    const Entry boss = entry(6);
    EXPECT_EQ(boss->nTime->next, start + 7201);
    give(R"({"wordboss": {"ge2dan": {"cd": {"next": @+3600}}}})");
    EXPECT_EQ(boss->nTime->next, start + 3600) << "the boss's own countdown, not a copy of it";
    // A boss in state 2 needs no countdown, although the other boss still has one.
    give(R"({"wordboss": {"menggu": {"state": 2}}})");
    EXPECT_FALSE(entry(6)->nTime);
}

TEST_F(EntriesTest, OnlyLeadersSeeASiegeThatIsNotBeingFought) {
    open(R"({"type": 1095, "id": 1297, "yueTime": @+10})");
    give(R"({"club": {"memberInfo": {"post": 2}}})");
    EXPECT_FALSE(entry(7));
    // The second named by yueTime already counts: a member of post 2 sees nothing at 0 and sees
    // the entry at 10.
    at(10);
    EXPECT_TRUE(entry(7));
    give(R"({"club": {"memberInfo": {"post": 3}}, "kuaCLubBattle": {"data": {"type": 2}}})");
    EXPECT_FALSE(entry(7));
}

TEST_F(EntriesTest, AnUnboughtPlayFunGiftRetiresWithTheServersAge) {
    open(running(1389, 1389));
    switches(R"({"changWanGiftOpenDay": 3})");
    give(R"({"haveFunGiftBag": {"info": {}}})");
    const Entry gift = entry(14);
    EXPECT_TRUE(gift->red);
    gift->jumpFunc(widget);
    EXPECT_FALSE(entry(14)->red);

    // An unbought gift ends three days, or 259200 seconds, after the server opened, not when its
    // event ends.
    EXPECT_EQ(gift->nTime->next, dorv().serverinfo.openTime + 3 * 86400);
    // The end is an absolute time while at counts from start, hence the subtraction. The clock
    // must stand at the end before nTimeEnd is called.
    at(gift->nTime->next - start);
    gift->nTimeEnd(widget);
    EXPECT_TRUE(gift->nBtnHide);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(entry(14));
    // Once paid for, the gift is offered again past that age and has a badge of its own, whatever
    // was tapped before.
    give(R"({"haveFunGiftBag": {"info": {"isRecharge": 1, "rwd": 2}}})");
    EXPECT_TRUE(entry(14)->red);
}

TEST_F(EntriesTest, ThePlayFunGiftsBadgeReturnsOneSecondIntoEachDay) {
    // The event must outlast both midnights below; the second comes at most 172800 seconds after
    // start.
    open(R"({"type": 1389, "id": 1389, "eTime": @+900000, "showTime": @+900000})");
    give(R"({"haveFunGiftBag": {"info": {"isRecharge": 1}}})");
    // The first midnight after start. Adding 1 after rounding down gives the next one even if
    // start falls on a midnight itself.
    const double midnight = (std::floor(start / kSecondsPerDay) + 1) * kSecondsPerDay;
    const auto tapAt = [&](double time) {
        at(time - start);
        entry(14)->jumpFunc(widget);
    };
    const auto redAt = [&](double time) {
        at(time - start);
        return entry(14)->red;
    };
    // A tap at midnight exactly still belongs to the day before, so the badge is back a second
    // later. A tap one second after midnight lasts through the next midnight.
    tapAt(midnight);
    EXPECT_TRUE(redAt(midnight + 1));
    tapAt(midnight + 1);
    EXPECT_FALSE(redAt(midnight + kSecondsPerDay));
    EXPECT_TRUE(redAt(midnight + kSecondsPerDay + 1));
}

TEST_F(EntriesTest, TriggeredGiftsCountToTheFirstEndThenToTheLastAndRetireOnce) {
    // Type 5 ends first but has been bought, so it is passed over. Types 2 and 3 both end at 10,
    // and the one listed first is opened.
    give(R"({"ConditionalTouchGift": {"info": {"giftStatus": [{"type": 1, "eTime": @+30}, {"type": 2, "eTime": @+10},
        {"type": 3, "eTime": @+10}, {"type": 4, "eTime": @+20}, {"type": 5, "eTime": @+5, "is_buy": 1}]}}})");
    double openedType = 0;
    dorv().define(ActivityCommand::openCTouchGift, [&](double type, auto&&...) { openedType = type; });
    const Entry gifts = entry(12);
    gifts->jumpFunc(widget);
    EXPECT_EQ(openedType, 2);
    EXPECT_EQ(gifts->nTime->next, start + 10);

    at(10);
    gifts->nTimeEnd(widget);
    // After the first end the countdown goes straight to the last, 30, and skips the end at 20.
    EXPECT_EQ(gifts->nTime->next, start + 30);
    EXPECT_FALSE(gifts->nBtnHide);
    at(30);
    gifts->nTimeEnd(widget);
    EXPECT_TRUE(gifts->nBtnHide);
    EXPECT_EQ(rebuilds, 1);

    // The state still holds the ended gifts, so an entry is built for them even now. Its timer
    // must hide it without asking for a rebuild, which would only bring the same dead entry back.
    const Entry dead = entry(12);
    dead->jumpFunc(widget);
    EXPECT_THAT(toasts, ElementsAre(lang("little.game.time.out")));
    dead->nTimeEnd(widget);
    EXPECT_TRUE(dead->nBtnHide);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(EntriesTest, SurpriseOffersAddTheirPositionsToTheWeightBefore) {
    give(R"({"surpriseOffer": {"cfg": [{"shopId": 1}, {"shopId": 2}, {"shopId": 3}, {"shopId": 4, "vip": 9}], "info": [
        {"shopId": 1, "endTime": @+9}, {"shopId": 2, "startTime": @+0, "endTime": @+9}, {"shopId": 3, "endTime": @+9},
        {"shopId": 4, "endTime": @+9}, {"shopId": 5, "endTime": @+9}]}})");
    // Each weight is the one before plus the offer's position in the list. Positions 1 and 3 give
    // 0 + 1 = 1 and 1 + 3 = 4, and behind the event of weight 10 they give 11 and 14. Left out are
    // shop 2, which starts in this very second, shop 4, which asks for a VIP level, and shop 5,
    // which has no configuration.
    EXPECT_THAT(weightsOf(activities.getLeftAct()), ElementsAre(1, 4));
    open(running(1329, 1329));
    // A switch of 0 leaves the offers on; false takes them away.
    switches(R"({"surpriseOffer": 0})");
    EXPECT_THAT(weightsOf(activities.getLeftAct()), ElementsAre(10, 11, 14));

    const Entry offer = entry(11);
    switches(R"({"surpriseOffer": false})");
    EXPECT_FALSE(entry(11));
    // The entry kept from before still opens in its last second, 9, and answers with a message
    // from 10 on.
    at(9);
    offer->jumpFunc(widget);
    EXPECT_THAT(toasts, testing::IsEmpty());
    at(10);
    offer->jumpFunc(widget);
    EXPECT_THAT(toasts, ElementsAre(lang("juediyamen.lengque")));
}

TEST_F(EntriesTest, TheOnlineRewardTurnsIntoAnHourglassWhenItIsDue) {
    const auto child = [&](const char* name) -> Node& {
        Node& node = widget.addChild(std::make_unique<ImageView>());
        node.setName(name);
        return node;
    };
    Node &button = child("Button_pf"), &effect = child("eff"), &badge = child("red");
    give(R"({"totalOnline": {"info": {"isOpenOnline": 1, "onlineNextTime": @+60}}})");
    const Entry online = entry(15);
    online->createFunc(widget);
    EXPECT_EQ(online->nTime->next, start + 60);
    EXPECT_FALSE(badge.isVisible());

    at(60);
    online->nTimeEnd(widget);
    EXPECT_TRUE(online->red2);
    EXPECT_EQ(button.opacity(), 0);
    EXPECT_EQ(effect.children().size(), 1u);

    // Goes through the refresher attached to the widget rather than a new list, so the entry held
    // since the beginning must change: its countdown is set to -1 and the hourglass makes way for
    // the button.
    give(R"({"totalOnline": {"info": {"loginStatus": [{"id": 1, "status": 1}]}}})");
    widget.attachment<EntryRefresher>()->upRed(widget);
    EXPECT_EQ(online->nTime->next, -1);
    EXPECT_TRUE(badge.isVisible());
    EXPECT_EQ(button.opacity(), 255);
    EXPECT_EQ(effect.children().size(), 0u);
}

TEST_F(EntriesTest, TheVipGiftsOpenByThemselvesOnce) {
    proxy<GuideProxy>().isGuiding = false;
    switches(R"({"isOpenYongVipAreaDay": 0})");
    // The list is asked for twice in both rounds. Of these four calls the first alone may open the
    // view and send the request.
    for (const bool opens : {true, false}) {
        dorv().hide(kElsewhereView);
        activities.getLeftAct();
        activities.getLeftAct();
        wait(1.5);
        EXPECT_EQ(dorv().isActivate(kElsewhereView), opens);
    }
    EXPECT_THAT(requests, testing::Contains(testing::HasSubstr("permanentVipEventInfo")).Times(1));
}

TEST_F(EntriesTest, AFeatureThatOpensWithTheServersAgeAsksForARebuild) {
    // The server is 100 seconds short of one day old, the age at which the switch's value of 1
    // opens the feature.
    dorv().serverinfo.openTime = start + 100 - kSecondsPerDay;
    switches(R"({"isOpenRecruitPrivilegeCard": 1})");
    // Lets rebuilds that are already due happen first, so that the difference below counts the new
    // one alone.
    step(3);
    const int before = rebuilds;
    skip(100);
    step(3);
    EXPECT_EQ(rebuilds, before + 1);
}

TEST_F(EntriesTest, WelfareBadges) {
    open(running(4, 260) + "," + running(1052, 1052) + "," + running(1064, 1064));
    // Tier 2 is claimed, so tier 3 is next and needs 10 where 9 has been spent. Tier 4 needs just
    // 1, but it gives no badge while tier 3 is open.
    give(R"({"order": {"rshop": [{"type": 2}]}, "czhuodong": {"total": {"cons": 9, "rwd": 2,
                "cfg": {"rwd": [{"id": 2, "need": 1}, {"id": 3, "need": 10}, {"id": 4, "need": 1}]}}},
            "fuli": {"qiandao": {"qiandao": 1},
                     "zerogift": {"list": [{"is_buy": 1}, {"is_buy": 1}, {"is_buy": 1}, {"is_buy": 0}]}},
            "user": {"user": {"level": 2}}})");
    EXPECT_THAT(weightsOf(activities.getPermanentPool()), ElementsAre(1, 6, 8, 9));
    EXPECT_FALSE(activities.getPermanentRed());

    dorv().state().update(R"({"czhuodong": {"total": {"cons": 10}}})");
    EXPECT_TRUE(tile(8)->red);
    EXPECT_TRUE(activities.getPermanentRed());
    // Below level 2 the common badge stays off even with a reached tier.
    give(R"({"user": {"user": {"level": 1}}})");
    EXPECT_FALSE(activities.getPermanentRed());
    switches(R"({"purchased": [1]})");
    EXPECT_FALSE(tile(8));

    // The countdown runs to eTime, yet the tile leaves at showTime, 90 seconds sooner.
    open(R"({"type": 1, "id": 1066, "showTime": @+10, "eTime": @+100})");
    EXPECT_EQ(tile(2)->endTime, start + 100);
    at(10);
    EXPECT_FALSE(tile(2));
}

struct VeteranEntriesTest : ClientTest {
    VeteranEntriesTest() : ClientTest({.scenario = "veteran"}) {}
};

TEST_F(VeteranEntriesTest, LookingClearsABadgeForGood) {
    // Looks the proxy up at each call, because the restart below replaces the client.
    const auto entry = [](double weight) { return weighing(proxy<ActivityProxy>().getLeftAct(), weight); };
    for (const double weight : {1, 10, 17, 19}) {
        ASSERT_TRUE(entry(weight)->red) << weight;
        entry(weight)->jumpFunc(canvas());
        settle();
    }
    restart();
    for (const double weight : {1, 10, 17, 19}) EXPECT_FALSE(entry(weight)->red) << weight;
}

}  // namespace
}  // namespace kingdom
