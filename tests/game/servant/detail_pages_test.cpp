/*
 * Exercises the pages inside the servant detail screen in both layouts: aptitude, arena, bond,
 * aura and skin pages, and the horse panel. A test patches the hero's data, the items or the
 * configuration, opens a page and checks the rows that result. Commands and views outside the
 * screen are replaced by small recorders, which catch the arguments and can confirm a question at
 * once. The proxies keep their state within a test, so later steps build on earlier upgrades and
 * skin changes.
 */
#include "catalog/conf.h"
#include "engine/ui/progress.h"
#include "engine/ui/scroll_view.h"
#include "services/commands/servant_command.h"
#include "services/hero_support_proxies.h"
#include "services/wife_proxy.h"
#include "support/game/servant_detail_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

struct DetailPagesTest : ServantDetailTest {
    // The index counts from 0, unlike the numbers in node names such as "box[2]", which count from
    // 1.
    Node& row(std::string_view list, std::size_t index) const { return node(list).childAt(index); }
    static std::string textIn(Node& row, std::string_view path) { return UITools::getChild(row, path).shownText(); }
    static bool showsIn(Node& row, std::string_view path) { return UITools::getChild(row, path).isVisible(); }
    void scrollToEnd(std::string_view list) const { node<ScrollView>(list).jumpToBottom(); }
};

TEST_P(DetailPagesTest, AnAptitudeRowAsksForItsUpgradeOrLeadsToItsSkin) {
    std::string asked;
    dorv().define(ServantCommand::upZzSkill,
                  [&](int position, double sid) { asked = fmt::format("{} {}", position, sid); });
    open(33, 2);
    press("listView2/box[2]");
    // The second box stands for index 1 of the hero's skills, and the command gets the position
    // counted from 1.
    EXPECT_EQ(asked, fmt::format("2 {}", screen().servantVo()->epskill[1].sid));

    // The list is moved to its end before the patch refreshes the page. Were the refresh to jump
    // back to the top, the tap on the lock below would miss its row.
    scrollToEnd("listView2");
    patchHero(R"({"id": 33, "zzexp": 1})");
    step(2);
    auto& bar = node<ScrollView>("gBottom");
    const float barStart = bar.innerPosition().x;
    ASSERT_TRUE(tap("listView2/lock"));
    wait(0.1);
    const float barHalfway = bar.innerPosition().x;
    settle();
    wait(0.3);
    EXPECT_TRUE(shows("box6")) << "the refresh has left the list where it was";
    ASSERT_LT(bar.innerPosition().x, barStart);
    // Half its time, give or take the frame of the tap: an eased run would have gone nine tenths of the way.
    const float share = (barHalfway - barStart) / (bar.innerPosition().x - barStart);
    EXPECT_TRUE(share > 0.4f && share < 0.7f) << "the bar runs at an even speed: " << share;
    EXPECT_EQ(figures(), "8_0 33_93 35_0");
}

TEST_P(DetailPagesTest, ArenaRowsOfferWhatTheExperiencePaysFor) {
    open(33, 3);
    // The first skill is at its top level, so it names no price and offers neither an upgrade nor
    // a next value.
    EXPECT_EQ(textIn(row("listView7", 0), "cost"), "MAX");
    EXPECT_FALSE(showsIn(row("listView7", 0), "upgrade") || showsIn(row("listView7", 0), "next"));
    const double cost = screen().servantVo()->pkskill[1].exp;

    // The hero gets exactly the price, which checks that equal is enough and that the upgrade
    // leaves 0.
    patchHero(fmt::format(R"({{"id": 33, "pkexp": {}}})", cost));
    step(2);
    EXPECT_EQ(textIn(row("listView7", 1), "next"), "162%");
    // The first row hides its button, so this press reaches the second. Its value must then match
    // the 162% announced before, and the notice replaces the button because the next level can't
    // be paid.
    press("listView7/upgrade");
    EXPECT_EQ(textIn(row("listView7", 1), "value"), "162%");
    EXPECT_EQ(text("pkexp"), "0");
    EXPECT_TRUE(showsIn(row("listView7", 1), "notice"));
    EXPECT_FALSE(showsIn(row("listView7", 1), "upgrade") || showsIn(row("listView7", 0), "notice"));
}

TEST_P(DetailPagesTest, BondSkillsRiseByOneOrAsFarAsTheyGo) {
    // Looks the wife up again at each call, so that no reference is held across an upgrade.
    const auto firstLevel = [] { return dorv().getProxy<WifeProxy>().getWifeById(1)->skills[0].level; };
    open(1, 4);
    press("listView9/upgrade");
    EXPECT_EQ(firstLevel(), 2);
    EXPECT_EQ(textIn(row("listView9", 0), "value"), "+100");
    press("oneKey");
    press("listView9/upgrade");
    // The single step led to level 2. More than 3 means that the second press, with the box
    // ticked, rose by at least two levels at once.
    EXPECT_GT(firstLevel(), 3);

    open(8, 4);
    Node& unlearned = *node("listView9").children().back();
    EXPECT_EQ(textIn(unlearned, "notice"), lang("wife.skillupgrade"));
    EXPECT_FALSE(showsIn(unlearned, "upgrade"));
    open(5, 4);
    EXPECT_THAT(picture("wifeHead"), EndsWith("300003.png")) << "her consort is shown";
}

TEST_P(DetailPagesTest, BothWaysToTheWifeLeaveTheHeroScreens) {
    std::vector<std::string> opened;
    dorv().redirectView(kWifeListView, [&](int mode, double wifeId, const std::function<void()>&) {
        opened.push_back(fmt::format("{} {}", mode, wifeId));
    });
    for (const auto& [heroId, button] : {std::pair(1, "gotoWife"), std::pair(33, "noWifeBtn")}) {
        open(heroId, 4);
        // Exactly one of the two buttons may show: the one for a wife already won or the one for a
        // wife still missing.
        EXPECT_NE(shows("gotoWife"), shows("noWifeBtn"));
        press(button);
        EXPECT_FALSE(dorv().isActivate(key()) || dorv().isActivate(kServantView));
    }
    // The mode differs with the button, 1 for the first and 2 for the second, and the wife's id
    // goes along in both cases.
    EXPECT_THAT(opened, ElementsAre("1 1", "2 16"));
}

TEST_P(DetailPagesTest, AWifeWithoutARowIsReportedAndStillShown) {
    // No wife has the id 777, so the lookup fails. The page must note the hero in the error text
    // and still open with the button for a missing wife.
    editConf("hero", "heroid", 3).set("wid", 777);
    patchHero(R"({"id": 3, "level": 97})");
    open(3, 4);
    EXPECT_TRUE(shows("noWifeBtn"));
    EXPECT_EQ(Config().CUR_ERROR, "self.detailId==3");
}

TEST_P(DetailPagesTest, AuraRowsGrowWithTheirTextAndReadNoFormatInIt) {
    editConf("ghSkill", "id", 11).set("condition", "%n%s of 100% " + std::string(200, 'x'));
    patchHero(R"({"id": 33, "pkexp": 1})");
    open(33, 5);
    Node& wordy = row("listView5", 0);
    Node& complete = row("listView5", 1);
    // Only %s is replaced, here by 6. The %n and the lone percent sign must come through as plain
    // text, which a printf-style call would not allow.
    EXPECT_THAT(textIn(wordy, "line3/text"), testing::StartsWith("%n6 of 100% "));
    // The long text does not stretch its line beyond 68 points; the rest is reached by scrolling
    // within it.
    EXPECT_EQ(UITools::getChild(wordy, "line3").height(), 68);
    EXPECT_TRUE(UITools::getChild<ScrollView>(wordy, "line3").isTouchEnabled());
    EXPECT_GT(wordy.height(), row("listView5", 2).height());
    EXPECT_LT(complete.height(), row("listView5", 2).height());
    EXPECT_FALSE(showsIn(complete, "line2") || showsIn(complete, "upgrade"));
    // Rows of different heights have to join without gap or overlap: the lower edge of the first
    // is the upper edge of the second.
    EXPECT_FLOAT_EQ(wordy.boundingBox().y, complete.boundingBox().top());
}

TEST_P(DetailPagesTest, AShortAuraListKeepsToTheTopOfItsView) {
    open(52, 5);
    auto& list = node<ScrollView>("listView5");
    Node& first = row("listView5", 0);
    // Makes sure that the first row still fits once the view has lost half a row's height. With a
    // view of 400 and a row of 160, 320 remain.
    ASSERT_LT(first.height(), list.height() / 2);
    list.setContentSize({list.width(), list.height() - first.height() / 2});
    // Resizing has to place the rows anew. Rows left at their old height would no longer meet the
    // top of the inner area.
    EXPECT_FLOAT_EQ(first.boundingBox().top(), list.innerSize().height);
    EXPECT_FALSE(list.isBounceEnabled());
}

TEST_P(DetailPagesTest, AnAuraUpgradeChecksItsItem) {
    double explained = 0;
    dorv().redirectView(kServantTipView, [&](double item) { explained = item; });
    open(33, 5);
    press("listView5/upgrade");
    EXPECT_TRUE(dorv().isActivate(kUpLevelView));
    back();
    // With none of the item left, the press explains where item 112 comes from instead of opening
    // the upgrade.
    hold(112, 0);
    press("listView5/upgrade");
    EXPECT_EQ(explained, 112);

    // Four pieces are some but not enough, which leads to a toast and not to the explanation.
    hold(77, 4);
    open(52, 5);
    EXPECT_THAT(textIn(row("listView5", 0), "line1/text"), EndsWith(" +0%"));
    press("listView5/upgrade");
    EXPECT_THAT(toasts, ElementsAre(lang("rebel.no_enough_item")));
}

TEST_P(DetailPagesTest, SkinsArePreviewedByScrollingAndTheWornOneStays) {
    open(1, 6);
    EXPECT_TRUE(shows("worn") && shows("skinUpBtn"));
    EXPECT_FALSE(shows("useBtn"));
    EXPECT_EQ(text("ownedCount") + text("skinTotal"), "2/3");
    drag({300, 280}, {470, 280}, 1.5);
    wait(1);
    // The slow drag moves the preview from skin 2 to skin 1. Nothing is put on yet, so leaving the
    // page below brings skin 2 back.
    EXPECT_EQ(figures(), "1_1 2_4");
    EXPECT_EQ(node("useBtn").x(), 445);
    press("gBtnAttr");
    EXPECT_EQ(figures(), "1_2 2_4");

    open(1, 6, 1);
    press("useBtn");
    press("skin0");
    // The hero's own look is only previewed here. It has no rarity and can't be upgraded, and the
    // next tab returns to skin 1, which was put on just before.
    EXPECT_EQ(figures(), "1_0 2_4");
    EXPECT_FALSE(shows("rarity") || shows("skinUpBtn"));
    press("gBtnDy");
    EXPECT_EQ(figures(), "1_1 2_4");

    open(1, 6, 12345);
    press("useBtn");
    EXPECT_EQ(screen().servantVo()->skinVO, nullptr) << "an unknown skin selects the hero's own look";
    EXPECT_TRUE(shows("worn"));
}

TEST_P(DetailPagesTest, AnUnownedSkinNeedsItsItem) {
    std::vector<double> used;
    dorv().define(DressCommand::useSkinItem, [&](const SkinItemUse& use) { used.push_back(use.skinVo.id); });
    open(1, 6, 3);
    EXPECT_TRUE(shows("useRed"));
    press("useBtn");
    open(2, 6, 5);
    EXPECT_TRUE(node("useBtn").isGray());
    press("useBtn");
    // Only skin 3 was asked for, so the press on the grey button for hero 2 sent nothing.
    EXPECT_THAT(used, ElementsAre(3));
}

TEST_P(DetailPagesTest, TheHorseGridIsBuiltOverFramesAndCulled) {
    open(1);
    press("btnList");
    ASSERT_TRUE(tap("horseEntry/hit"));
    // Checked in the very frame of the tap: building the whole grid at once would stall the slide,
    // so a single cell exists at first.
    EXPECT_EQ(node("horseGrid").childCount(), 1u);
    wait(2);
    EXPECT_FALSE(shows("heroListPanel"));
    EXPECT_EQ(node("horseGrid").height(), 400);
    const std::vector<Node*> cells = node("horseGrid").children();
    ASSERT_GT(cells.size(), 9u);
    // Three cells make a row 340 points high, so a view of 400 reaches into the second row, cells
    // 3 to 5, but not to cell 6 in the third.
    EXPECT_TRUE(cells[5]->isVisible());
    EXPECT_FALSE(cells[6]->isVisible());
    EXPECT_EQ(UITools::getChild<RadialProgress>(*cells[5], "ring").percent(), 50);
    EXPECT_EQ(shows("horseAptitude"), isFull());
    scrollToEnd("horseGrid");
    // Visibility is worked out again on the next frame after scrolling, hence the step.
    step();
    EXPECT_TRUE(cells.back()->isVisible() && !cells.front()->isVisible());

    // While the horse panel is open, neither a swipe nor the list's button may get through to the
    // screen behind it.
    drag({600, 1000}, {100, 1000}, 0.3);
    press("btnList");
    EXPECT_FALSE(shows("heroListPanel"));
    EXPECT_EQ(servants().detailId, 1);
    press("horseEntry/hit");
    drag({600, 1000}, {100, 1000}, 0.3);
    wait(0.5);
    press("horseEntry/hit");
    EXPECT_EQ(servants().detailId, 2);
    EXPECT_FALSE(shows("horseCard"));
    // Without a horse there is no card, and the grid takes over its space, growing from 400 to
    // 780.
    EXPECT_EQ(node("horseGrid").height(), 780);
    // The same pointers in the same order show that the cells were reused and not built a second
    // time.
    EXPECT_EQ(node("horseGrid").children(), cells);
}

TEST_P(DetailPagesTest, AShortHorseGridEndsAtItsLastRow) {
    auto horses = editConf("warHorse");
    while (horses.view().size() > 6) horses.erase(horses.view().size() - 1);
    patchState(R"({"warHorse": {"user": {"list": [{"id": 6001, "h": 1, "n": 3, "lv": 21}]}}})");
    dorv().define(BagCommand::thingSure1,
                  [](const std::string&, double, const std::function<void()>& confirm) { confirm(); });
    open(1);
    press("horseEntry/hit");
    wait(1);
    auto& grid = node<ScrollView>("horseGrid");
    ASSERT_EQ(grid.childCount(), 6u);
    // Six cells make two rows, so the inner height is 690, more than the view's 400.
    EXPECT_EQ(grid.innerSize().height, 2 * 340 + 10) << "two rows, below the card";
    EXPECT_FLOAT_EQ(grid.childAt(0).y(), grid.innerSize().height - 175);

    press("unbind");
    wait(0.5);
    EXPECT_FALSE(shows("horseCard"));
    // The view is now taller than its 690 points of content, so the inner area grows to 780. The
    // first cell has to move from 515 to 605 to stay at the top.
    EXPECT_EQ(grid.innerSize().height, 780);
    EXPECT_FLOAT_EQ(grid.childAt(0).y(), grid.innerSize().height - 175) << "the first row stays at the top";
}

TEST_P(DetailPagesTest, AHeroSwitchDuringASlideStillLoadsTheHorse) {
    open(5);
    ASSERT_TRUE(tap("horseEntry/hit"));
    // The hero changes while the panel is still sliding in. The panel must end up with the horse
    // of hero 8, not with that of hero 5 or an empty card.
    screen().mSelectNewHid(8);
    wait(0.3);
    EXPECT_TRUE(shows("horseCard"));
    EXPECT_EQ(text("horseLevel"), "45");
}

TEST_P(DetailPagesTest, UnbindingAsksItsPriceAndReopensThePanel) {
    std::vector<double> prices;
    dorv().define(BagCommand::thingSure1, [&](const std::string&, double gems, const std::function<void()>& confirm) {
        prices.push_back(gems);
        confirm();
    });
    for (const int heroId : {1, 8}) {
        open(heroId);
        press("horseEntry/hit");
        press("unbind");
        wait(0.3);
        EXPECT_TRUE(shows("horsePanel"));
        EXPECT_FALSE(shows("horseCard"));
    }
    // The first hero's horse comes off without gems, while the second has a price. Both questions
    // go through the same command.
    EXPECT_THAT(prices, ElementsAre(0, testing::Gt(0)));
}

TEST_P(DetailPagesTest, OnlyTheFullLayoutSendsAPostedHeroToTheManor) {
    std::string asked;
    // Records the question without confirming it, so the compact layout stays where it is. The
    // other recorder says yes, which sends the full layout to the manor and closes the screen.
    dorv().define(BagCommand::thingSure1, [&](const std::string& question, double, auto) { asked = question; });
    dorv().define(CommonUICommand::openTipView, [&](const TipDialog& tip) {
        asked = tip.msg;
        tip.yesCall();
    });
    bool wentThere = false;
    dorv().redirectView(kFightWorldView, [&] { wentThere = true; });
    dorv().getProxy<ManorProxy>().manorHeroMap.insert(1);
    open(1);
    press("horseEntry/hit");
    press("unbind");
    wait(0.2);
    EXPECT_EQ(asked, lang(isFull() ? "warHorseSkill.callBackHero" : "warHorse.zmjc"));
    EXPECT_EQ(wentThere, isFull());
    // The screen stays open exactly when the manor was not entered.
    EXPECT_NE(dorv().isActivate(key()), isFull());
}

INSTANTIATE_TEST_SUITE_P(Layouts, DetailPagesTest, testing::Bool(), layoutName);

}  // namespace
}  // namespace kingdom
