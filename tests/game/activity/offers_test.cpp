/*
 * Checks what the game offers a player for sale or as a gift: which offer is picked, how many
 * purchases remain, what it costs and whether it is shown. A test feeds server-shaped JSON through
 * give, moves the clock with at or sets flags with switches, then queries one of the four parts of
 * activities that the fixture refers to. Records build up during a test, so a later step can rely
 * on configuration given earlier. Several parts write derived values into their records, so those
 * have to be recomputed after the clock or data changes.
 */
#include "catalog/lang.h"
#include "game/activity/gift_packs.h"
#include "game/activity/personal_shop.h"
#include "game/activity/timed_offers.h"
#include "game/activity/vip_gifts.h"
#include "protocol/records/payment.h"
#include "services/commands/popup_command.h"
#include "services/switch_proxy.h"
#include "support/game/activity_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct OffersTest : ActivityTest {
    // Builds one pack, id 7 with a limit of 2, on a page running from 500 seconds before the start
    // to 9000 after it. The fields argument is spliced into the pack's object, so it must be a
    // list of members without braces.
    void givePack(const std::string& fields) {
        give(R"({"newczlbhuodong": {
            "typeInfo": [{"type": 3, "page_name": [{"id": 2, "sTime": @-500, "eTime": @+9000}]}],
            "list": [{"id": 7, "type": 3, "pid": 2, "limit": 2, "items": [{"id": 51}], )" +
             fields + "}]}}");
    }
    // The derived fields are written into the stored record, so the clock has to move before the
    // recalculation. The result refers to that same record, which the next call changes again;
    // givePack must have run first so that id 7 exists.
    const GiftPack& packAt(double seconds) {
        at(seconds);
        packs.mExcAct1601GiftData(*packs.new_czlbDataMap.at(7));
        return *packs.new_czlbDataMap.at(7);
    }

    // These are references into activities, so locks and ids that a test sets through them are
    // seen by activities too.
    TimedOffers& offers = activities.offers();
    GiftPacks& packs = activities.giftPacks();
    VipGifts& vip = activities.vipGifts();
    PersonalShop& shop = activities.personalShop();
};

TEST_F(OffersTest, TheLimitedGiftOnSaleThatEndsFirstCounts) {
    open(running(1064, 1064));
    // Gift 3 ends soonest but has used its single purchase, and gift 2 has no end time in info.
    // That leaves 5 and 4, which end together, and the tie goes to 4.
    give(R"({"limitTimeGift": {
        "cfg": [{"dc": 5, "maxNum": 1, "type": 1, "showArr": [{"id": 33}]}, {"dc": 4, "maxNum": 1},
                {"dc": 3, "maxNum": 1}, {"dc": 2, "maxNum": 1}],
        "info": [{"id": 5, "endTime": @+5000}, {"id": 4, "endTime": @+5000}, {"id": 3, "endTime": @+9, "hasNum": 1}]}})");
    EXPECT_EQ(offers.getLimitGiftTime()->dc, 4);
    EXPECT_EQ(offers.getLimitGiftEndTime(), start + 5000);
    // Item 33 belongs to gift 5, whose 5000 remaining seconds read as 1 hour, 23 minutes and 20
    // seconds.
    EXPECT_EQ(activities.getLimitGiftTimeByData(1, 33)->text, "01:23:20");
    EXPECT_FALSE(activities.getLimitGiftTimeByData(1, 34));

    switches(R"({"isOpenWeeklyCard": true})");
    const std::vector<NewOffer> news = offers.getNewActivitys();
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].activity->id, 1064);
    EXPECT_EQ(news[1].type, "zhouKa");

    at(1000);
    // Gift 5 still has 4000 seconds of its own left, so this lookup depends on more than the
    // gift's end time, while the list below keeps both unsold gifts.
    EXPECT_FALSE(activities.getLimitGiftTimeByData(1, 33));
    EXPECT_EQ(offers.getLimitGiftList().size(), 2u);
}

TEST_F(OffersTest, ARechargeMovesOnOnceItsTierIsPaidAndClaimed) {
    // A state holds the tier's position counted from 1, its dc, then the paid and claimed flags.
    // Either flag alone keeps tier 1 current; both together move on to tier 2. Finishing the last
    // tier leaves nothing to show, even with tier 10 unfinished, and so does an id missing from
    // cfg.
    const std::pair<std::string, std::optional<RechargeState>> cases[] = {
        {"", RechargeState{1, 10}},
        {R"({"id": 10, "isRec": 1})", RechargeState{1, 10, 1, 0}},
        {R"({"id": 10, "isRwd": 1})", RechargeState{1, 10, 0, 1}},
        {R"({"id": 10, "isRec": 1, "isRwd": 1})", RechargeState{2, 20}},
        {R"({"id": 10}, {"id": 20, "isRec": 1, "isRwd": 1})", std::nullopt},
        {R"({"id": 99})", std::nullopt},
    };
    EXPECT_FALSE(offers.getRepeatedlyShowState_1134());
    for (const auto& [progress, state] : cases) {
        give(R"({"CombinedSevContinuous": {"cfg": [{"dc": 10}, {"dc": 20}], "info": [)" + progress + "]}}");
        EXPECT_EQ(offers.getRepeatedlyShowState_1134(), state) << progress;
    }
    EXPECT_FALSE(offers.getRepeatedlyShowState_1500());

    give(R"({"order": {"rshop": [{"dc": 20, "rmb": 5}]}})");
    EXPECT_EQ(offers.getRepeatedlyDataDc_1134(2)->rmb, 5);
    // Tiers 0 and 3 lie outside the two configured ones. Tier 1 exists, but its dc of 10 has no
    // product in rshop.
    for (const int tier : {0, 1, 3}) EXPECT_FALSE(offers.getRepeatedlyDataDc_1134(tier));
}

TEST_F(OffersTest, WarHorseProgressAddsUp) {
    give(R"({"warHorseGift": {"cfg": [{"id": 1}, {"id": 2}], "info": [{"id": 1, "isRwd": 1}]}})");
    EXPECT_FALSE(offers.isWarHorseGiftAllAwd());
    // This update names horse 2 alone, yet the result turns true, so progress is merged by id with
    // the claim already held for horse 1.
    give(R"({"warHorseGift": {"info": [{"id": 2, "isRwd": 1}]}})");
    EXPECT_TRUE(offers.isWarHorseGiftAllAwd());
}

TEST_F(OffersTest, APacksAllowanceReturnsWithEachPeriodOfItsPage) {
    givePack(R"("cd": 3600, "alreadybuy": 2)");
    // With a cd of 3600 the first period runs from -500 to 3100. The text shows one second less
    // than the distance to the boundary: 3601 seconds away gives 01:00:00, 1 gives 00:00:00 and
    // 3600 gives 00:59:59.
    EXPECT_EQ(packAt(-501).cdStr, "01:00:00");
    EXPECT_EQ(packAt(3099).depNum, 0);
    EXPECT_EQ(packAt(3099).cdStr, "00:00:00");
    EXPECT_EQ(packAt(3100).depNum, 2);
    EXPECT_EQ(packAt(3100).cdStr, "00:59:59");
    // A period's end is capped at the end of the page, so cTime stays at 9000 long afterwards.
    EXPECT_EQ(packAt(50000).cTime, start + 9000);

    at(0);
    // A cd of 0 means there are no periods, so the two purchases stay counted for the whole page.
    givePack(R"("cd": 0, "alreadybuy": 2)");
    EXPECT_EQ(packAt(8000).depNum, 0);
    EXPECT_EQ(packAt(8000).cdStr, "00:00:00");
}

TEST_F(OffersTest, NewPacksComeBeforeOldOnesWhileAPageRuns) {
    open(R"({"type": 4, "id": 1601, "eTime": @+90000}, {"type": 4, "id": 894, "eTime": @+90000})");
    givePack(R"("cd": 3600)");
    give(R"({"czlbhuodong": {"list": [{"id": 1}, {"id": 2, "limit": 3, "alreadybuy": 1}]}})");
    EXPECT_EQ(offers.getHaveLiBao(), 1601);
    EXPECT_EQ(std::get<GiftPacks::Pack>(packs.mGetGiftBagPopup())->record.id, 7);
    // The lookup goes by an item inside the pack, here 51, and not by the pack's own id 7.
    EXPECT_TRUE(packs.mAct1601_GetGiftBagByItemId(51));
    EXPECT_FALSE(packs.mAct1601_GetGiftBagByItemId(52));

    // The page ended at 9000, so pack 7 no longer counts. The switch must be a real true to keep
    // 1601 in front; the number 1 leaves 894 there. Even then the popup falls back to old pack 2,
    // which has 2 of its 3 purchases left.
    at(9001);
    switches(R"({"mAct1601NoTimeOutOpen": 1})");
    EXPECT_EQ(offers.getHaveLiBao(), 894);
    switches(R"({"mAct1601NoTimeOutOpen": true})");
    EXPECT_EQ(offers.getHaveLiBao(), 1601);
    EXPECT_EQ(std::get<GiftPacks::OldPack>(packs.mGetGiftBagPopup())->id, 2);
}

TEST_F(OffersTest, OnlyTheFirstOutcomeOfAPurchaseIsTold) {
    int floated = 0;
    dorv().define(AwardCommand::float_, [&] { ++floated; });
    int closed = 0;
    activities.subscribe(canvas(), upAct1601BuyOver, [&] { ++closed; });
    // Puts the pack part in the state of a purchase in progress, remembering 2 left. A result
    // counts as success when the refreshed pack has fewer left than that.
    const auto buyPack = [&](const std::string& refreshed) {
        packs.mAct1601BuyLock = true;
        packs.mAct1601BuyDc = 7;
        packs.mAct1601BuyDepNum = 2;
        givePack(refreshed);
        packs.mAct1601_CheckBuyResult();
    };
    // No purchase is recorded, so 2 are still left and nothing is told.
    buyPack(R"("cd": 3600)");
    EXPECT_THAT(toasts, IsEmpty());
    buyPack(R"("cd": 3600, "alreadybuy": 1, "biaohao": "Squire's pack")");
    // The purchase was already settled by the check inside buyPack, so neither a repeated result
    // nor a late failure adds a toast.
    packs.mAct1601_CheckBuyResult();
    packs.mAct1601_CheckBuyFailed();
    EXPECT_EQ(closed, 3);
    EXPECT_TRUE(waitUntil([&] { return showsText("Squire's pack"); }));

    vip.mYongVipBuyLock = true;
    vip.mYongVipBuyId = 1;
    give(R"({"permanentVipEvent": {"info": {"todayBuyData": [{"id": 1, "num": 1}]}}})");
    vip.mYongVip_CheckBuyResult();
    // Settling the purchase clears the remembered id.
    EXPECT_EQ(vip.mYongVipBuyId, 0);

    shop.mAct1692BuyLock = true;
    shop.mAct1692_CheckBuyFailed();
    // The failure came first and ended the purchase, so this result stays silent and the last
    // toast is the failure.
    shop.mAct1692_CheckBuyResult();
    EXPECT_EQ(floated, 5);
    EXPECT_THAT(toasts, ElementsAre(lang("union.buy_success"), lang("union.buy_success"), lang("act1156.buy.fail")));
}

TEST_F(OffersTest, AVipGiftTurnsFreeTheDayAfterItsLastPurchase) {
    using enum VipGift::State;
    // The total in buyData decides when the gift becomes free, and todayBuyData whether today's
    // purchase is used up. A total of 2 is still buyable and 3 is claimable, but a purchase made
    // today holds the gift at SoldOut until tomorrow. A list left out counts as empty and is not
    // carried over from the row before.
    const std::pair<std::string, VipGift::State> cases[] = {
        {R"("buyData": [{"id": 1, "num": 2}])", Buyable},
        {R"("buyData": [{"id": 1, "num": 2}], "todayBuyData": [{"id": 1, "num": 1}])", SoldOut},
        {R"("buyData": [{"id": 1, "num": 3}], "todayBuyData": [{"id": 1, "num": 1}])", SoldOut},
        {R"("buyData": [{"id": 1, "num": 3}])", Claimable},
        {R"("buyData": [{"id": 1, "num": 3}], "todayGetData": [{"id": 1, "status": 1}])", Claimed},
    };
    for (const auto& [info, state] : cases) {
        give(R"({"permanentVipEvent": {"info": {)" + info + "}}}");
        EXPECT_EQ(vip.mYongVip_GetGiftData().at(0)->state, state) << info;
        EXPECT_EQ(vip.mYongVip_IsRed(), state == Claimable);
    }

    reachTask(50);
    at(6 * 86400);
    // The list also grows with tasks reached and days passed: one gift at task 50 after six days,
    // three at task 51 after seven.
    EXPECT_EQ(vip.mYongVip_GetGiftList().size(), 1u);
    reachTask(51);
    at(7 * 86400);
    EXPECT_EQ(vip.mYongVip_GetGiftList().size(), 3u);
}

TEST_F(OffersTest, AVipGiftWithoutADailyLimitOrAPriceInPurchasesFollowsTheSameRule) {
    using enum VipGift::State;
    // Without a canFreeNum the gift is claimable before anything is bought. With 2, five purchases
    // today do not block it, as it has no daily limit, but reaching the total of 2 still means
    // waiting a day.
    const VipGift freeAtOnce{.id = 9};
    const VipGift unlimited{.id = 9, .canFreeNum = 2};
    const struct {
        VipGift gift;
        std::string info;
        VipGift::State state;
        double depNum;
    } cases[] = {
        {freeAtOnce, "", Claimable, 1},
        {freeAtOnce, R"("todayGetData": [{"id": 9, "status": 1}])", Claimed, 1},
        {unlimited, R"("buyData": [{"id": 9, "num": 1}], "todayBuyData": [{"id": 9, "num": 5}])", Buyable, 1},
        {unlimited, R"("buyData": [{"id": 9, "num": 2}], "todayBuyData": [{"id": 9, "num": 1}])", SoldOut, 1},
    };
    // Each row is copied because mYongVip_PushData writes state and depNum into the gift it is
    // handed.
    for (auto [gift, info, state, depNum] : cases) {
        give(R"({"permanentVipEvent": {"info": {)" + info + "}}}");
        vip.mYongVip_PushData(gift);
        EXPECT_EQ(gift.state, state) << info;
        EXPECT_EQ(gift.depNum, depNum) << info;
    }

    EXPECT_FALSE(vip.mYongVip_IsShowGift({.showType = 3, .showNeedNum = 1}));
    EXPECT_TRUE(vip.mYongVip_IsShowGift({.showType = 3}));
    switches(R"({"isOpenYongVipAreaDay": 9999})");
    EXPECT_EQ(proxy<GobalSwitchProxy>().getSwitchAreaByOpenDay("isOpenYongVipAreaDay"), GobalSwitchProxy::NotYet);
    EXPECT_FALSE(vip.mYongVip_IsOpen());
}

TEST_F(OffersTest, AShopBagTakesItsCostFromTheRangesOfItsTier) {
    give(R"({"personalityShop": {"cfg": [{"type": 2, "data": {"limitBuy": 5, "updateNum": [{"pid": "4", "cfg": [
        {"num": "1-3", "cost": 10}, {"num": "4", "cost": 99}, {"num": "5-8", "cost": 50}]}]}}]}})");
    ShopBag bag{.dc = 5, .type = 2};  // a product of tier 4
    // Each row is the number of refreshes already made, and the cost is that of the next one:
    // after 0 it is the first, in 1-3, for 10; after 7 the eighth, in 5-8, for 50. The fourth
    // meets the entry without a dash and costs 0. The highest bound, 8, gives the number
    // remaining.
    for (const auto& [made, cost] : {std::pair(0, 10), {3, 0}, {7, 50}, {8, 50}}) {
        give(R"({"personalityShop": {"info": {"hasBuyNum": [{"type": 2, "num": 4}],
            "hasUpdateNum": [{"type": 2, "data": [{"pid": 4, "num": )" +
             std::to_string(made) + "}]}]}}}");
        shop.mAct1692_DoExcGiftData(bag);
        EXPECT_EQ(bag.upCost, cost) << made;
        EXPECT_EQ(bag.depUpNum, 8 - made);
    }
    EXPECT_EQ(bag.bagName, lang("act1692.gift_name_2") + " IV");
    // The limit of 5 less the 4 bought leaves 1.
    EXPECT_EQ(bag.depNum, 1);
    // Zero, a fraction and 14 have no numeral here and come back as plain number text.
    for (const double plain : {0.0, 1.5, 14.0}) EXPECT_EQ(shop.getLuoMaNum(plain), numberText(plain));
}

TEST_F(OffersTest, TheDiscountCardShowsWhileOneIsOnOfferOrBought) {
    open(running(1713, 1713));
    give(R"({"giftBagDiscountCard": {"cfg": {"cardGiftCfg": [{"days": 3}, {"days": 4}]}, "info": {"days": 4}}})");
    EXPECT_TRUE(shop.mAct1713_isShow());
    // Day 5 has no card in cfg, which offers days 3 and 4, so the card hides until a purchase is
    // on record. At 1000 seconds even the purchase no longer shows it.
    give(R"({"giftBagDiscountCard": {"info": {"days": 5}}})");
    EXPECT_FALSE(shop.mAct1713_isShow());
    give(R"({"giftBagDiscountCard": {"info": {"days": 5, "buyData": [{"id": 1}]}}})");
    EXPECT_TRUE(shop.mAct1713_isShow());
    at(1000);
    EXPECT_FALSE(shop.mAct1713_isShow());
}

}  // namespace
}  // namespace kingdom
