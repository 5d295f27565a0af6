/*
 * Checks the rules that decide what a player can afford for a hero, which numbers and backgrounds
 * are shown, and which hints light up. The first tests build plain records by hand and need no
 * client. The later ones start a client with saved heroes, patch its items or config, and let the
 * rule read them through the proxies. Many limits are tried one step apart on both sides, so a
 * comparison changed from "more than" to "at least" breaks a test.
 */
#include "game/servant/hero_rules.h"

#include <fmt/core.h>

#include "catalog/conf.h"
#include "services/bag_proxy.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"
#include "support/app/client_test.h"

namespace kingdom {
namespace {

TEST(HeroLevelRules, StateCodeSaysWhatThePlayerCanAfford) {
    ServantVO hero{.exp = 40};
    hero.heroLvUpConf = {.cost = 100, .tenCost = 2040, .itemCost = Reward{.id = 77, .count = 2}, .tenItemCost = 20};
    using enum LevelUpState;
    // The 40 experience already held counts toward the price, so ten levels need 2040 - 40 = 2000
    // coins and one needs 60. Coins are judged before items: 59 coins with no items is still
    // CoinsShort.
    const struct {
        double coins, items;
        LevelUpState state;
    } cases[] = {{2000, 20, TenLevels}, {1999, 20, OneLevel}, {2000, 19, OneLevel}, {60, 2, OneLevel},
                 {59, 20, CoinsShort},  {59, 0, CoinsShort},  {60, 1, ItemsShort}};
    for (const auto& [coins, items, state] : cases) {
        EXPECT_EQ(mGetHeroUpOk(hero, coins, items), state) << coins << " coins, " << items << " items";
    }
    hero.heroLvUpConf.itemCost.reset();
    EXPECT_EQ(mGetHeroUpOk(hero, 2000, 0), TenLevels);
}

TEST(HeroLevelRules, PercentRoundsDownAndSurvivesAFreeLevel) {
    ServantVO hero{.exp = 199};
    hero.heroLvUpConf.cost = 200;
    // 199 / 200 is 99.5 percent, cut to 99 so that a bar one point short does not read as full.
    EXPECT_EQ(expPercent(hero), 99);
    hero.heroLvUpConf.cost = 0;
    EXPECT_EQ(expPercent(hero), 0);
}

TEST(HeroSpecialities, ChooseTheBackgroundAndTheGlows) {
    // A single entry is its own background, while two entries or none give 5. The entries 5 and 7
    // light all the codes from 1 to 4; an empty list lights none.
    const struct {
        std::vector<int> spec;
        int background;
        std::string glows;
    } cases[] = {{{2}, 2, "2"}, {{1, 4}, 5, "14"}, {{5}, 5, "1234"}, {{3, 7}, 5, "1234"}, {{}, 5, ""}};
    for (const auto& [spec, background, glows] : cases) {
        const ServantVO hero{.spec = spec};
        std::string lit;
        for (int code = 1; code <= kAttributeCount; ++code) lit += isSpeciality(hero, code) ? std::to_string(code) : "";
        EXPECT_EQ(backgroundCode(hero), background);
        EXPECT_EQ(lit, glows);
    }
}

TEST(HeroSkillValues, PrintInTheirShortestForm) {
    const RatedSkillVO arena{.base = 500, .upgrade = 50};
    // Values are hundredths of a percent and grow with the level: 500 + 3 * 50 = 650 prints as
    // 6.5%.
    EXPECT_EQ(ratedValue(arena, 3), "6.5%");
    EXPECT_EQ(ratedValue(arena, 4), "7%");
    // Type 1 prints base times level as it is, type 2 as hundredths of a percent: 20 * 3 = 60 is
    // 0.6%.
    EXPECT_EQ(bondValue({.type = 1, .base = 50}, 3), "+150");
    EXPECT_EQ(bondValue({.type = 2, .base = 20}, 3), "+0.6%");
}

TEST(HeroBondDot, NeedsALearnedSkillAndMoreExperienceThanItCosts) {
    const auto lights = [](double level, double wifeExp) {
        WifeVO wife;
        wife.exp = wifeExp;
        wife.skills = {{.level = level, .exp = 50}};
        return hasBondNews(&wife);
    };
    // The experience must exceed the cost of 50, not just match it. Level 100 is the cap and level
    // 0 is not yet learned, so both stay dark.
    EXPECT_TRUE(lights(99, 51));
    EXPECT_FALSE(lights(99, 50));
    EXPECT_FALSE(lights(100, 51));
    EXPECT_FALSE(lights(0, 51));
    EXPECT_FALSE(hasBondNews(nullptr));
}

struct HeroDotsTest : ClientTest {
    HeroDotsTest() : ClientTest({.scenario = "veteran"}) {}

    void hold(int item, int count) {
        patchServer(
            fmt::format(R"({{"state": {{"item": {{"itemList": [{{"id": {}, "count": {}}}]}}}}}})", item, count));
    }

    ServantProxy& servants = dorv().getProxy<ServantProxy>();
    BagProxy& bag = dorv().getProxy<BagProxy>();
};

TEST_F(HeroDotsTest, ExactExperienceLightsTheRowButNotTheTab) {
    hold(61, 0);
    hold(84, 0);
    ServantVO hero = *servants.getServantById(1);
    hero.epskill = {{.level = 1, .ep = 1, .star = 1, .exp = 100}};
    hero.zzexp = 100;
    EXPECT_TRUE(canRaiseAptitude(hero, hero.epskill[0], servants, bag));
    EXPECT_FALSE(hasAptitudeNews(hero, servants, bag));
    hero.zzexp = 101;
    EXPECT_TRUE(hasAptitudeNews(hero, servants, bag));

    // With no experience left, one item 84 is enough to light the tab; at the level cap the same
    // item no longer helps.
    hero.zzexp = 0;
    hold(84, 1);
    EXPECT_TRUE(hasAptitudeNews(hero, servants, bag));
    hero.epskill[0].level = hero.nobilityConf.maxeplv;
    EXPECT_FALSE(hasAptitudeNews(hero, servants, bag));
    EXPECT_FALSE(canRaiseAptitude(hero, hero.epskill[0], servants, bag));

    hero.epskill = {{.level = 1, .ep = 9, .star = 0, .exp = 100}};
    EXPECT_FALSE(hasAptitudeNews(hero, servants, bag)) << "no book is meant for numbers out of range";
}

TEST_F(HeroDotsTest, AParagonMustFirstCompleteTheAuraThatNoItemRaises) {
    hold(112, 3);
    // The first skill costs three of item 112, the second lists no item. Hero 35 stays dark until
    // the second is full at 3 of 3, while hero 42 needs just the items.
    GhSkillVO bought{{.level = 1, .maxLevel = 5}, "", "", {{.id = 112, .count = 3}}, 1};
    GhSkillVO earned{{.level = 2, .maxLevel = 3}};
    EXPECT_TRUE(hasAuraNews({.id = 42, .ghskill = {bought, earned}}, bag));
    EXPECT_FALSE(hasAuraNews({.id = 35, .ghskill = {bought, earned}}, bag));
    earned.level = 3;
    EXPECT_TRUE(hasAuraNews({.id = 35, .ghskill = {bought, earned}}, bag));
    hold(112, 2);
    EXPECT_FALSE(hasAuraNews({.id = 42, .ghskill = {bought, earned}}, bag));
}

TEST_F(HeroDotsTest, OnlyTheUnlearnedSkillsOfSkinsFollowTheLearnedOnes) {
    const ServantVO& hero = *servants.getServantById(33);
    const auto entries = addUnlockSkill(hero, servants, dorv().getProxy<DressProxy>());
    ASSERT_EQ(entries.size(), hero.epskill.size() + 1) << "skin 92 is owned, skin 93 is not";
    EXPECT_EQ(entries.back().level, 0);
    EXPECT_EQ(entries.back().skin->id, 93);
    EXPECT_EQ(entries.back().star, 5);
}

TEST_F(HeroDotsTest, WifeTablesFindSkillsByHeroAndStopAtAGapInTheNames) {
    const WifeProxy& wives = dorv().getProxy<WifeProxy>();
    const WifeTables tables(wives);
    // Addresses are compared: despite its name, the lookup hands out a pointer to the skills
    // inside the proxy's own record, or null when no wife belongs to the hero.
    EXPECT_EQ(tables.getWifeIdByHeroId(1), &wives.getWifeById(1)->skills);
    EXPECT_EQ(tables.getWifeIdByHeroId(3), nullptr);
    EXPECT_EQ(tables.getNameById(2), wives.getWifeById(2)->wname);
    EXPECT_EQ(tables.getNameById(309), "");
}

TEST_F(HeroDotsTest, AWifeIsFoundOnlyByTheFirstTwoHeroesOfHerFirstSkill) {
    const ValueView firstSkill = getConfRowsWith("wifeSkill", "wid", 1).front();
    // Edited before the tables are built, so that they see the new heroes. The first two listed
    // lead to the wife; the third, 999, finds nothing.
    editConf("wifeSkill", "id", firstSkill["id"].numberOr(0)).set("heroid", parseValue("[90, 91, 999]").view());
    patchServer(R"({"state": {"wife": {"wifeList": [{"id": 1}]}}})");
    const WifeProxy& wives = dorv().getProxy<WifeProxy>();
    const WifeTables tables(wives);
    EXPECT_EQ(tables.getWifeIdByHeroId(90), &wives.getWifeById(1)->skills);
    EXPECT_EQ(tables.getWifeIdByHeroId(91), &wives.getWifeById(1)->skills);
    EXPECT_EQ(tables.getWifeIdByHeroId(999), nullptr);
}

}  // namespace
}  // namespace kingdom
