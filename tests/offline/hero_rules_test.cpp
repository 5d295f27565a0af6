/*
 * Plays the rules for raising heroes, wives, skins and horses as requests against an offline
 * server. Each test starts a named scenario, often with a JSON patch laid over it, sends requests
 * with `ask`, and compares the outcomes and the figures in `state`. The order of requests within a
 * test matters, since they work on the gold, items and levels that earlier ones left. Refusals are
 * compared by their exact text or constant, and in places by the purse or the bag staying as it
 * was.
 */
#include <gmock/gmock.h>

#include "catalog/things.h"
#include "offline/goods.h"
#include "protocol/records/hero.h"
#include "protocol/records/item.h"
#include "protocol/records/skin.h"
#include "protocol/records/user.h"
#include "protocol/records/war_horse.h"
#include "protocol/records/wife.h"
#include "support/offline/server_test.h"

namespace kingdom::offline {
namespace {

struct HeroRulesTest : ServerTest {
    // Gives a reference into `state`, so the id must be in the list, and later answers show
    // through it. A test that compares before with after copies the number into a local first.
    const SCT_HeroInfo& hero(double id) { return *state.get(sc::hero.heroList).find(id); }
    const SCT_UserInfo& user() { return state.get(sc::user.user); }
    const SCT_WifeInfo& wife(double id) { return *state.get(sc::wife.wifeList).find(id); }
    // An item that is not in the list counts as 0, so expectations hold whether or not a used-up
    // stack stays listed.
    double inBag(double id) {
        const SCT_ItemInfo* item = state.get(sc::item.itemList).find(id);
        return item ? item->count : 0;
    }
};

TEST_F(HeroRulesTest, GoldBuysAsManyLevelsAsItCoversAndTheRestGoesTowardsTheNext) {
    start("new", R"({"state": {"user": {"user": {"coin": 1000}}}})");  // the levels cost 110, 240, 390, 560
    const double force = hero(1).aep.e1;
    ASSERT_GT(force, 0);

    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 1}), kDone);
    EXPECT_EQ(hero(1).level, 2);
    EXPECT_GT(hero(1).aep.e1, force);
    // Pays 240 and 390 of the remaining 890 and stops at level 4, because the 260 left does not
    // cover the 560 that follows. That rest stays in the purse.
    EXPECT_EQ(ask(cs::hero::upgradeTen, {.id = 1}), kDone);
    EXPECT_EQ(hero(1).level, 4);
    EXPECT_EQ(user().coin, 260);

    // A single upgrade that cannot reach the next level still succeeds: it moves the 260 from the
    // purse into the hero's `exp`. With the purse then empty, the next one is refused.
    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 1}), kDone);
    EXPECT_EQ(hero(1).level, 4);
    EXPECT_EQ(hero(1).exp, 260);
    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 1}), "servant.noGold");

    // 300 is exactly what is missing, 560 less the 260 already paid in, so the purse and `exp`
    // both end at 0.
    server->patch(R"({"state": {"user": {"user": {"coin": 300}}}})");
    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 1}), kDone);
    EXPECT_EQ(hero(1).level, 5);
    EXPECT_EQ(hero(1).exp, 0);
    EXPECT_EQ(user().coin, 0);
}

TEST_F(HeroRulesTest, LevelsStopAtTheRankUntilPromotionAndAtThePlayersLevel) {
    // Setting the player's level to 1 puts the second cap at 120, within two calls of the
    // promotion at 100.
    start("veteran", R"({"state": {"user": {"user": {"level": 1}}}})");
    EXPECT_EQ(ask(cs::hero::upsenior, {.id = 3}), "servant.heroTooLow");
    EXPECT_EQ(ask(cs::hero::upgradeTen, {.id = 3}), kDone);
    EXPECT_EQ(hero(3).level, 100);
    // The two caps have refusals of their own: at 100 the hero's rank is in the way, at 120 the
    // player's level.
    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 3}), "servant.promoteFirst");

    EXPECT_EQ(ask(cs::hero::upsenior, {.id = 3}), kDone);
    EXPECT_EQ(hero(3).senior, 2);
    EXPECT_EQ(hero(3).zzexp, 200);
    EXPECT_EQ(inBag(160), 1);
    EXPECT_EQ(ask(cs::hero::upgradeTen, {.id = 3}), kDone);
    EXPECT_EQ(ask(cs::hero::upgradeTen, {.id = 3}), kDone);
    EXPECT_EQ(hero(3).level, 120);
    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 3}), "servant.playerTooLow");
}

TEST_F(HeroRulesTest, HighLevelsAlsoCostMedals) {
    start("veteran", R"({"state": {"item": {"itemList": [{"id": 77, "count": 3}]}}})");
    EXPECT_EQ(ask(cs::hero::upgradeTen, {.id = 52}), kDone);
    EXPECT_EQ(hero(52).level, 408);
    const double gold = user().coin;
    EXPECT_EQ(ask(cs::hero::upgrade, {.id = 52}), kNotEnough);
    // A level here has two prices, so the medals must be checked before the gold is taken, or a
    // refused request would still cost the player.
    EXPECT_EQ(user().coin, gold);
}

TEST_F(HeroRulesTest, EachWayOfPayingForAptitudeTakesItsOwnPrice) {
    start("veteran");
    const double aptitude = hero(1).zz.e1;
    // The three ways add 6 to the aptitude between them. The lines below check what remains of
    // each means of payment: the hero's `zzexp`, item 61 and item 85.
    for (const double type : {1, 2, 3}) EXPECT_EQ(ask(cs::hero::upzzskill, {.id = 1, .sid = 112, .type = type}), kDone);
    EXPECT_EQ(hero(1).zz.e1, aptitude + 6);
    EXPECT_EQ(hero(1).zzexp, 2200);
    EXPECT_EQ(inBag(61), 29);
    EXPECT_EQ(inBag(85), 2);

    EXPECT_EQ(ask(cs::hero::upzzskill, {.id = 1, .sid = 112, .type = 4}), kNotAllowed);
    EXPECT_EQ(ask(cs::hero::upzzskill, {.id = 3, .sid = 111, .type = 1}), "servant.noExperience");
    // Level 50 puts the skill at the limit of the hero's rank. Type 2 is asked for because type 1
    // was just refused for want of experience, which would hide the limit.
    server->patch(R"({"state": {"hero": {"heroList": [{"id": 3, "epskill": [{"id": 111, "level": 50}]}]}}})");
    EXPECT_EQ(ask(cs::hero::upzzskill, {.id = 3, .sid = 111, .type = 2}), "servant.promoteFirst");
}

TEST_F(HeroRulesTest, ArenaSkillsAurasAndClassesArePaidForAndCapped) {
    start("veteran");
    EXPECT_EQ(ask(cs::hero::uppkskill, {.id = 1, .sid = 1}), kDone);
    EXPECT_EQ(hero(1).pkskill.find(1)->level, 9);
    EXPECT_EQ(hero(1).pkexp, 740);
    EXPECT_EQ(ask(cs::hero::uppkskill, {.id = 33, .sid = 1}), "servant.atTheTop");

    const double fromAuras = hero(33).gep.e1;
    EXPECT_EQ(ask(cs::hero::upghskill, {.id = 33, .sid = 11}), kDone);
    EXPECT_GT(hero(33).gep.e1, fromAuras);
    EXPECT_EQ(inBag(112), 5);
    // The price of this aura is not met, so neither its level nor the count of item 112 may move.
    const double skinAura = hero(33).ghskill.find(10092)->level;
    EXPECT_EQ(ask(cs::hero::upghskill, {.id = 33, .sid = 10092}), kNotEnough);
    EXPECT_EQ(hero(33).ghskill.find(10092)->level, skinAura);
    EXPECT_EQ(inBag(112), 5);

    const double aptitude = hero(5).zz.e3;
    EXPECT_EQ(ask(cs::hero::upclass, {.id = 5}), kDone);
    EXPECT_EQ(hero(5).zz.e3, aptitude + 5);
    EXPECT_EQ(inBag(129), 13);
    EXPECT_EQ(ask(cs::hero::upclass, {.id = 5}), "servant.heroTooLow");
    EXPECT_EQ(ask(cs::hero::upclass, {.id = 1}), kNotAllowed);
}

TEST_F(HeroRulesTest, ANewHeroComesWithSkillsAndRaisesTheFellowsAura) {
    start("new", R"({"state": {"hero": {"heroList": [{"id": 33}]}}})");
    EXPECT_EQ(hero(33).ghskill.find(12)->level, 1);
    // This aura's level follows the heroes owned, 1 with hero 33 and 2 once hero 35 joins, so it
    // cannot be raised by request.
    EXPECT_EQ(ask(cs::hero::upghskill, {.id = 33, .sid = 12}), kNotAllowed);

    // The grant runs inside the server and not as a request. The `adok` request after it brings
    // the change into `state` before it is read.
    server->act([](Context& context) { grant(context, {.kind = ThingKind::hero, .id = 35}); });
    ask(cs::user::adok);
    EXPECT_EQ(hero(33).ghskill.find(12)->level, 2);
    EXPECT_GT(hero(35).aep.e2, 0);
}

TEST_F(HeroRulesTest, BondSkillsOpenWithIntimacyAndStrengthenHerHero) {
    start("veteran", R"({"state": {"wife": {"wifeList": [{"id": 1, "love": 10, "exp": 400}]}}})");
    const double fromWife = hero(1).wep.e2;
    EXPECT_EQ(ask(cs::wife::upskill, {.id = 1, .skillId = 2}), kNotAllowed);
    // Costs 50 of the 400, which leaves the 350 that the next call starts from.
    EXPECT_EQ(ask(cs::wife::upskill, {.id = 1, .skillId = 1}), kDone);
    EXPECT_EQ(hero(1).wep.e2, fromWife + 50);
    EXPECT_EQ(ask(cs::wife::onKeyUpskill, {.id = 1, .skillId = 1}), kDone);  // 100 and 150 of the 350 left
    EXPECT_EQ(wife(1).skill.find(1)->level, 4);
    EXPECT_EQ(wife(1).exp, 100);
    EXPECT_EQ(ask(cs::wife::onKeyUpskill, {.id = 1, .skillId = 1}), "servant.noExperience");

    server->patch(R"({"state": {"wife": {"wifeList": [{"id": 1, "love": 50}]}}})");
    ask(cs::user::adok);
    EXPECT_EQ(wife(1).skill.find(2)->level, 1);
    EXPECT_GT(hero(1).wep.e1, hero(1).wep.e2);
}

TEST_F(HeroRulesTest, ItemsAreUsedOnlyInWholeAmountsThatTheBagHolds) {
    start("veteran");
    const double charm = hero(3).aep.e4;
    EXPECT_EQ(ask(cs::item::useforhero, {.id = 51, .count = 3, .heroid = 3}), kDone);
    EXPECT_EQ(hero(3).aep.e4, charm + 300);
    EXPECT_EQ(ask(cs::item::useforhero, {.id = 51, .count = 22, .heroid = 3}), kNotEnough);
    // A negative count needs a check of its own: a bag that holds any amount has more than -1, so
    // comparing with the stock would let it through.
    EXPECT_EQ(ask(cs::item::useforhero, {.id = 51, .count = -1, .heroid = 3}), kNotAllowed);
    EXPECT_EQ(ask(cs::item::useforhero, {.id = 270, .count = 1, .heroid = 3}), kNotAllowed);
    EXPECT_EQ(ask(cs::item::useforhero, {.id = 51, .count = 1, .heroid = 6}), kNotAllowed);
}

TEST_F(HeroRulesTest, ASkinIsUnlockedBeforeItIsWornAndTeachesItsSkills) {
    start("veteran");
    EXPECT_EQ(ask(cs::skin::heroDress, {.hid = 33, .id = 93}), kNotAllowed);
    EXPECT_EQ(ask(cs::item::useSkin, {.id = 3010}), kDone);
    EXPECT_TRUE(hero(33).epskill.find(10093) && hero(33).ghskill.find(10093));
    // The first use took the item out of the bag, so a repeat fails on the stock.
    EXPECT_EQ(ask(cs::item::useSkin, {.id = 3010}), kNotEnough);
    EXPECT_EQ(ask(cs::skin::heroDress, {.hid = 1, .id = 93}), kNotAllowed);
    EXPECT_EQ(ask(cs::skin::heroDress, {.hid = 33, .id = 93}), kDone);
    EXPECT_EQ(state.get(sc::hero.skin).dressList.findBy(&SCT_SkinHd::hid, 33)->id, 93);

    // This skin is not put on, yet hero 1 gains from it: unlocking is enough.
    const double fromSkins = hero(1).skin_zz.e1;
    EXPECT_EQ(ask(cs::item::useSkin, {.id = 3002}), kDone);
    EXPECT_GT(hero(1).skin_zz.e1, fromSkins);
}

TEST_F(HeroRulesTest, AHorseHasOneRiderAndLeavesEarlyOnlyForGems) {
    start("veteran");
    EXPECT_EQ(ask(cs::warHorse::equip, {.id = 6002, .hid = 3}), kNotAllowed);
    EXPECT_EQ(ask(cs::warHorse::call, {.id = 6209}), kNotEnough);
    EXPECT_EQ(ask(cs::warHorse::call, {.id = 6002}), kDone);
    EXPECT_EQ(ask(cs::warHorse::call, {.id = 6002}), kNotAllowed);
    EXPECT_EQ(inBag(83), 35);

    const double gems = user().cash;
    EXPECT_EQ(ask(cs::warHorse::equip, {.id = 6201, .hid = 1}), kDone);  // from hero 8, a day early; 6001 goes free
    EXPECT_EQ(user().cash, gems - 240);
    EXPECT_EQ(hero(1).eep.e1, 15000);
    EXPECT_EQ(hero(8).eep.e1, 0);
    EXPECT_EQ(state.get(sc::warHorse.user).list.find(6001)->h, 0);

    // `hid` 0 takes the horse off its rider. It costs 720, three times the 240 paid for the last
    // day above, because the horse has only just changed riders.
    EXPECT_EQ(ask(cs::warHorse::equip, {.id = 6201, .hid = 0}), kDone);
    EXPECT_EQ(user().cash, gems - 240 - 720);
    EXPECT_EQ(hero(1).mount, 0);
}

}  // namespace
}  // namespace kingdom::offline
