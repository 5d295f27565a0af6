/*
 * Drives the frame around the servant detail pages in both layouts: tabs, hero carousel, hero
 * list, side buttons, guide hands and the ways of leaving. Each test opens a hero, sends touches
 * or proxy updates, and then reads the visible nodes, the shown hero's id or the commands that
 * came out. Switching takes time, during which touches are blocked, so waits separate a gesture
 * from the check of its result. Two further suites cover the whole-body view, which runs in the
 * full layout only, and the place of the button column on differently shaped screens.
 */
#include "engine/input/input.h"
#include "engine/key_value_store.h"
#include "engine/ui/check_box.h"
#include "engine/ui/scroll_view.h"
#include "game/guide/guide_events.h"
#include "game/guide/guide_proxy.h"
#include "game/servant/hero_carousel.h"
#include "services/bag_proxy.h"
#include "services/commands/activity_command.h"
#include "services/commands/guide_command.h"
#include "services/commands/servant_command.h"
#include "services/hero_support_proxies.h"
#include "services/player_proxy.h"
#include "support/game/servant_detail_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

struct DetailFrameTest : ServantDetailTest {
    // A negative distance drags to the left and leads to the next hero. The path is centred on x
    // 375, so -400 runs from 575 to 175. The wait lets the carousel come to rest, as touches sent
    // earlier would be blocked.
    void swipe(float distance) {
        drag({375 - distance / 2, 900}, {375 + distance / 2, 900}, 0.6);
        wait(0.5);
    }
};

TEST_P(DetailFrameTest, TheSwitchChoosesTheLayoutAndAnUnknownHeroOpensNothing) {
    // The value 1 selects the full layout and 3 the compact one. The command below names no view,
    // so screen() finds the expected one only if the switch was followed.
    patchSwitches(fmt::format(R"({{"newHeroStyleServer": {}}})", isFull() ? 1 : 3));
    dorv().command(ServantCommand::showDetail, 999);
    open(999);
    EXPECT_FALSE(dorv().isActivate(key()));
    // Two toasts, because the command and the direct opening each have to refuse the unknown hero.
    EXPECT_THAT(toasts, ElementsAre(lang("servant.unknownHero"), lang("servant.unknownHero")));

    dorv().command(ServantCommand::showDetail, 5, 3);
    EXPECT_EQ(screen().servantVo()->id, 5);
    EXPECT_TRUE(shows("box3"));
    EXPECT_FALSE(shows("page1"));
}

TEST_P(DetailFrameTest, AHiddenOrUnknownPageOpensTheFirst) {
    // Hero 3 lacks the tabs of pages 4 to 6, and 7 and -1 belong to no page. The request must fall
    // back to page 1 together with its panel, not leave an empty frame.
    for (const int page : {4, 5, 6, 7, -1}) {
        open(3, page);
        EXPECT_TRUE(shows("box1") && shows("page1")) << page;
    }
    EXPECT_FALSE(shows("gBtnDy"));
    // With so few tabs the bar has nothing to scroll, so it takes no touches.
    EXPECT_FALSE(node<ScrollView>("gBottom").isTouchEnabled());
    EXPECT_EQ(node("gBtnZz").x(), 20 + node("gBtnAttr").width());

    open(33, 6);
    EXPECT_TRUE(find("gBtnSkin/label")) << "the bar has scrolled to it";
    EXPECT_EQ(node("gBtnAttr").x(), isFull() ? 0 : 2);
}

TEST_P(DetailFrameTest, TheSelectedTabStaysInSightWhenAnotherHeroHasMoreTabs) {
    open(1, 6);
    ASSERT_FALSE(shows("gBtnGh"));
    // Hero 33 has an aura tab that hero 1 lacks. It pushes the selected skin tab along, so the bar
    // has to scroll again although the selection is unchanged.
    screen().mSelectNewHid(33);
    EXPECT_TRUE(shows("gBtnGh"));
    EXPECT_TRUE(find("gBtnSkin/label")) << "the aura tab came in before it";
    screen().mSelectNewHid(1);
    EXPECT_TRUE(find("gBtnSkin/label"));
    EXPECT_TRUE(find("gBtnDy/label"));
}

TEST_P(DetailFrameTest, SwipesAndArrowsSwitchTheHeroAndKeepThreeFigures) {
    open(1);
    // Each figure reads as hero and skin, with 0 for the hero's own look: hero 1 in skin 2, then
    // hero 2 in skin 4. Hero 1 is first, so there is no left neighbour and no left arrow.
    EXPECT_EQ(figures(), "1_2 2_4");
    EXPECT_FALSE(shows("btnL"));
    swipe(-60);
    EXPECT_EQ(servants().detailId, 1) << "a short drag springs back";
    swipe(-400);
    EXPECT_EQ(servants().detailId, 2);

    ASSERT_TRUE(tap("btnR"));
    // The touch goes to the tab's place on the screen while the figures are still moving. The
    // hero's id also stays at 2 until the move is over.
    tap(node("gBtnZz").worldBox().center());
    EXPECT_TRUE(shows("box1")) << "touches are blocked on the way";
    EXPECT_EQ(servants().detailId, 2);
    wait(0.8);
    EXPECT_EQ(text("heroName"), servants().getServantById(3)->name);
    // The window has moved on by one: the shown hero in the middle with one neighbour on either
    // side.
    EXPECT_EQ(figures(), "2_4 3_0 4_0");
    EXPECT_THAT(picture("halfBg"), EndsWith("hero/bg/3.jpg"));
    tap(node("gBtnZz").worldBox().center());
    EXPECT_TRUE(shows("box2"));

    open(52);
    EXPECT_FALSE(shows("btnR"));
}

TEST_P(DetailFrameTest, ClosingOnTheWayLiftsTheTouchBlock) {
    open(1);
    ASSERT_TRUE(tap("btnR"));
    // The block sits on the director's input, not on the view. If closing did not lift it, it
    // would outlive the screen and leave the client deaf to touches.
    EXPECT_TRUE(director().input().isTouchBlocked());
    dorv().hide(key());
    EXPECT_FALSE(director().input().isTouchBlocked());
}

TEST_P(DetailFrameTest, TheListLeadsWithTheShownHeroAndASwitchKeepsOnlyAPageThatTheNewOneHas) {
    open(2, 6);
    const Vec2 button = node("btnList").worldPosition();
    // Fifteen points are just beyond what still counts as a tap, so the list must stay closed.
    drag(button, button + Vec2(0, -15), 0.1);
    wait(0.3);
    EXPECT_FALSE(shows("heroListPanel"));
    press("btnList");
    EXPECT_TRUE(find("heroCell[1]")->node->findDescendant("chosen")->isVisible());
    press("heroCell[1]");
    EXPECT_TRUE(shows("heroListPanel")) << "that is the shown hero";

    // The list puts the shown hero first and the others after it: 2, 1, 3. The second cell is
    // therefore hero 1, who also has a skin page, so page 6 stays open.
    press("heroCell[2]");
    EXPECT_EQ(servants().detailId, 1);
    EXPECT_FALSE(shows("heroListPanel"));
    EXPECT_TRUE(shows("box6/skin3"));
    press("btnList");
    // With hero 1 shown the order is 1, 2, 3. Hero 3 has no skin page, so the switch falls back to
    // the first.
    press("heroCell[3]");
    EXPECT_EQ(servants().detailId, 3);
    EXPECT_TRUE(shows("box1") && shows("page1"));
    EXPECT_EQ(figures(), "2_4 3_0 4_0");
}

TEST_P(DetailFrameTest, ASwipeThatBeginsOnAControlTapsNothingWhateverTookItOver) {
    open(1);
    // The bubble first appears after ten seconds, and the swipes below need it on the screen.
    wait(10.5);
    ASSERT_TRUE(shows("bubble"));
    const auto swipeFrom = [this](const Node& start, Vec2 move) {
        const Vec2 from = start.worldBox().center();
        drag(from, from + move, 0.2);
        // Long enough for a hero switch to finish, so that one set off by mistake would show in
        // detailId.
        wait(0.8);
    };
    // The opener and the bubble let touches through to the carousel, which takes a sideways swipe.
    const std::pair<const char*, Vec2> onTheCarousel[] = {
        {"btnList", {15, 0}}, {"btnList", {-40, 0}}, {"bubble", {15, 0}}, {"bubble", {-40, 0}}, {"btnList", {0, -15}}};
    for (const auto& [start, move] : onTheCarousel) {
        swipeFrom(node(start), move);
        EXPECT_FALSE(shows("heroListPanel")) << start << " by " << move.x << ", " << move.y;
    }
    EXPECT_EQ(servants().detailId, 1);
    swipeFrom(node("btnList"), {14, -14});
    EXPECT_TRUE(shows("heroListPanel")) << "the carousel takes a diagonal, but it is lifted within 14 points";
    // The button toggles the list, so this tap closes it and the next one opens it again.
    swipeFrom(node("btnList"), {0, -14});
    EXPECT_FALSE(shows("heroListPanel"));
    swipeFrom(node("btnList"), {0, -14});
    ASSERT_TRUE(shows("heroListPanel")) << "a move that nothing takes is a tap up to 14 points";
    for (const Vec2 move : {Vec2(0, 40), Vec2(0, -40)}) {
        // A vertical drag scrolls the list. Its start on the cell of hero 2 must not select that
        // hero, which would close the list.
        swipeFrom(*find("heroCell[2]")->node, move);
        EXPECT_TRUE(shows("heroListPanel")) << move.y;
    }
    EXPECT_EQ(servants().detailId, 1);
}

TEST_P(DetailFrameTest, TheBubbleShowsFiveSecondsInFifteenAndOpensTheList) {
    open(1);
    std::string seen;
    // Half a second of offset puts each sample in the middle of its second, away from the moments
    // when the bubble changes. The samples at 10.5 to 14.5 seconds show it, and 25.5 begins the
    // next round.
    wait(0.5);
    for (int second = 0; second < 26; ++second, wait(1)) seen += shows("bubble") ? '#' : '.';
    EXPECT_EQ(seen, "..........#####..........#");
    press("bubble");
    EXPECT_TRUE(shows("heroListPanel"));
}

TEST_P(DetailFrameTest, ClosingReturnsToTheListUnlessHomeWasAskedForAndTicksTenLevels) {
    std::vector<double> listedOn;
    dorv().define(PlayerCommand::servant, [&](double heroId) { listedOn.push_back(heroId); });
    open(1);
    press("btnHome");
    EXPECT_FALSE(dorv().isActivate(key()));
    open(1);
    press("tenBox");
    swipe(-400);
    press("btnBack");
    // A single entry: the home button closed the first visit without asking for the list. The back
    // button passes on hero 2, reached by the swipe, not hero 1, with whom the screen was opened.
    EXPECT_THAT(listedOn, ElementsAre(2));
    // The tick is stored under the player's id, so accounts on one device do not share it.
    const std::string storeKey = numberText(dorv().getProxy<PlayerProxy>().uid()) + "servant.lvupState";
    EXPECT_TRUE(director().store().getBool(storeKey));
}

TEST_P(DetailFrameTest, TheAttributesEventShowsTheFirstPageWithoutItsLevelPanel) {
    open(1, 3);
    screen().stu().fireEvent("attrEvent");
    EXPECT_TRUE(shows("box1"));
    // Unlike a press on the tab, the event opens the attributes with the level panel left out, so
    // box1 and page1 are checked apart.
    EXPECT_FALSE(shows("box3") || shows("page1"));
}

TEST_P(DetailFrameTest, TheBagAndTheEquipmentHideTheScreen) {
    open(1);
    // The view stays open and only its contents are hidden, so closing the equipment can bring
    // them back without a new start.
    dorv().getProxy<BagProxy>().update(upWhenBagOpen, false);
    EXPECT_FALSE(shows("banner"));
    dorv().getProxy<EquipProxy>().update(upCloseEquip);
    EXPECT_TRUE(shows("banner"));
}

TEST_P(DetailFrameTest, TheColumnFollowsTheSwitchesAndPassesTheHeroOn) {
    std::string opened;
    dorv().define(EquipCommand::openEquip,
                  [&](double id, const std::string& kind) { opened = fmt::format("{} {}", id, kind); });
    patchSwitches(R"({"openEquipExLevel": 99})");
    open(4);
    press("equip/hit");
    EXPECT_EQ(opened, "4 wife_hero");
    press("equipEx/hit");
    EXPECT_THAT(toasts, ElementsAre(lang("home.unlock.skin.new.notify", 99)));

    // The switches change while the screen is open, and the swipe to the next hero makes the
    // column read them again.
    patchSwitches(R"({"openEquipEx": [7], "notOpenZhenShouArea": [1]})");
    swipe(-400);
    EXPECT_TRUE(find("equip/hit"));
    EXPECT_FALSE(find("equipEx/hit"));
    EXPECT_FALSE(find("horseEntry/hit"));
}

TEST_P(DetailFrameTest, TheGiftEntryCountsDownForItsHeroOnly) {
    std::optional<double> dc;
    dorv().redirectView(kLimitGiftView, [&](std::optional<double> given) { dc = given; });
    open(1);
    EXPECT_FALSE(shows("limitGiftBtnEnter"));
    EXPECT_THAT(picture("limitGiftBtnEnter/btn"), EndsWith("act1064.png")) << "its icon waits for no gift";
    EXPECT_FALSE(node("limitGiftBtnEnter/red").isVisible());
    open(33);
    const std::string first = text("limitGiftBtnEnter/time");
    wait(2);
    // Texts compare character by character, so a smaller text means less time only while both have
    // the same width.
    EXPECT_LT(text("limitGiftBtnEnter/time"), first);
    press("limitGiftBtnEnter/btn");
    // The view receives the gift's own number, not the hero's id 33.
    EXPECT_EQ(dc, 21);
    swipe(-400);
    EXPECT_FALSE(shows("limitGiftBtnEnter"));
}

TEST_P(DetailFrameTest, FirstVisitsAndTheAttributeIconsAskForTheirGuides) {
    std::vector<int> guides;
    dorv().define(GuideCommand::showGuide, [&](int id, bool) { guides.push_back(id); });
    const std::string uid = numberText(dorv().getProxy<PlayerProxy>().uid());
    // Guide 204 is marked as seen and 205 is not. Opening the screen must therefore ask for
    // nothing, and only the first visit to the second tab asks for 205, after the attribute icon
    // has asked for 20003.
    director().store().setString("isGuideServantDetailFirst204" + uid, "ok");
    director().store().remove("isGuideServantDetailFirst205" + uid);
    open(1);
    press("box1/attr3/hit");
    press("gBtnZz");
    EXPECT_THAT(guides, ElementsAre(20003, 205));
}

TEST_P(DetailFrameTest, TheGuideDrivesTheButtonsAndItsHands) {
    GuideProxy& guide = dorv().getProxy<GuideProxy>();
    // These flags are set before the screen opens, which must pick them up by itself. The book's
    // hand below is raised during the visit and needs an update to appear.
    guide.mNewGuide_MainTaskPushHand = guide.mNewGuide_MainTaskUpHand = true;
    open(3);
    EXPECT_EQ(node("mBackHand").position(), Vec2(isFull() ? 43 : 60, 1242));
    EXPECT_TRUE(shows("mUpHand"));
    EXPECT_TRUE(node("btnTba").worldBox() == Rect(398, 19, 236, 80));

    guide.mNewGuide_MainTaskUseBookHand = true;
    guide.update(upNewGuide_MainTaskUseBookHand);
    EXPECT_EQ(node("mUseBook").position(), Vec2(95, 34));
    EXPECT_TRUE(node("itemBtn").worldBox().contains(node("mUseBook").worldPosition()));
    // Hiding the hand must clear the flag as well, or the hand would come back at the next
    // opening.
    guide.update(upNewGuide_MainTaskUseBookHandHide);
    EXPECT_FALSE(shows("mUseBook") || guide.mNewGuide_MainTaskUseBookHand);

    guide.update(upNewGuide_CommonBtnScale, NodePath{"page1", "btnTba"}, 1.1f);
    EXPECT_EQ(node("btnTba").scale(), 1.1f);
    // The guide triggers the buttons by name. Levelling up this way has the same effects as a
    // touch, including the removal of the hand that pointed at the button.
    guide.update(upNewGuide_ServantDetailBtnEvent, "lvUp");
    settle();
    EXPECT_GT(screen().servantVo()->level, 96);
    EXPECT_FALSE(shows("mUpHand") || guide.mNewGuide_MainTaskUpHand);
    guide.update(upNewGuide_ServantDetailBtnEvent, "close");
    EXPECT_FALSE(dorv().isActivate(key()));
}

TEST_P(DetailFrameTest, AHeroWonDuringTheVisitHasNoFigureAndTheUsualRestingHeight) {
    open(4);
    EXPECT_EQ(screen().carousel().curHeroY(), node("figure_4_0").y());
    // Hero 6 joins after the carousel was set up, so it has no figure to take a height from. The
    // carousel must cope with the null figure and fall back to 395.
    patchHero(R"({"id": 6, "level": 1})");
    screen().mSelectNewHid(6);
    ASSERT_EQ(servants().detailId, 6);
    EXPECT_EQ(screen().carousel().shownFigure(), nullptr);
    EXPECT_EQ(screen().carousel().curHeroY(), 395);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DetailFrameTest, testing::Bool(), layoutName);

using WholeBodyTest = DetailFrameTest;

TEST_P(WholeBodyTest, ClearsTheStageAndEndsAtAFigureWithoutLegs) {
    open(4);
    // Kept so that the scaling below can be shown to leave the figure's height on the screen
    // untouched.
    const float restY = node("figure_4_0").y();
    press("hideBtn");
    EXPECT_FALSE(shows("infoNode") || shows("halfBg") || find("equip/hit"));
    EXPECT_THAT(picture("wholeBg"), testing::ContainsRegex("hero/bg/l[1-3].jpg"));
    press("jiaBtn");
    EXPECT_EQ(node("figure_4_0").scale(), 0.9f);
    EXPECT_EQ(node("figure_4_0").y(), restY);

    // Going back to hero 3, who offers no whole-body view, has to end the mode: the stage returns
    // and the scale of 0.9 left on hero 4 is reset.
    swipe(400);
    EXPECT_EQ(servants().detailId, 3);
    EXPECT_TRUE(shows("infoNode") && shows("halfBg") && find("equip/hit"));
    EXPECT_FALSE(shows("hideBtn"));
    EXPECT_EQ(node("figure_4_0").scale(), 1);

    open(33);
    press("hideBtn");
    EXPECT_THAT(picture("wholeBg"), EndsWith("lbg.jpg"));
}

// The alias gives these tests a suite name of their own, and with it a parameter list that leaves
// out the compact layout.
INSTANTIATE_TEST_SUITE_P(Layouts, WholeBodyTest, testing::Values(true), layoutName);

/// Either layout, on a screen of the design's shape or a taller one, with and without insets.
struct ButtonColumnTest : ClientTest, testing::WithParamInterface<std::tuple<bool, Size, Insets>> {
    // The screen and its insets are fixed when the client is built, so they come from the
    // parameter here and not in the test body.
    ButtonColumnTest()
        : ClientTest({.screen = std::get<1>(GetParam()), .insets = std::get<2>(GetParam()), .scenario = "veteran"}) {}
};

TEST_P(ButtonColumnTest, StandsBelowTheListsButtonAndAboveTheArrows) {
    const auto key = std::get<0>(GetParam()) ? kServantDetailView : kServantDetail3View;
    // Set before the view is shown, because show is given no hero.
    dorv().getProxy<ServantProxy>().detailId = 3;
    dorv().show(key);
    step(2);
    Node& root = dorv().views().find(key.path)->root();
    const Rect list = UITools::getChild<Node>(root, "top/btnList").worldBox();
    const Rect arrows = UITools::getChild<Node>(root, "stage/btnR").worldBox();
    int plates = 0;
    for (const char* column : {"column", "columnEx"}) {
        Node& shown = UITools::getChild<Node>(root, column);
        if (!shown.isShown()) continue;
        for (Node* button : shown.children()) {
            if (!button->isShown()) continue;
            const Rect plate = UITools::getChild<Node>(*button, "plate").worldBox();
            // Heights grow upwards, so a plate's top must lie below the lower edge of the list's
            // button, and its lower edge above the arrows. Edges that merely touch fail too.
            EXPECT_LT(plate.top(), list.y) << button->name();
            EXPECT_GT(plate.y, arrows.top()) << button->name();
            ++plates;
        }
    }
    // Hidden columns and buttons are skipped, so without this count a screen showing none would
    // pass unnoticed.
    EXPECT_GE(plates, 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonColumnTest,
                         testing::Combine(testing::Bool(), testing::Values(Size{750, 1334}, Size{750, 1624}),
                                          testing::Values(Insets{}, Insets{44, 34})),
                         [](const auto& info) {
                             // Test names must be unique and made of letters and digits. The eight
                             // combinations give names such as "FullTallWithInsets" and
                             // "CompactShort".
                             return std::string(std::get<0>(info.param) ? "Full" : "Compact") +
                                    (std::get<1>(info.param).height > 1334 ? "Tall" : "Short") +
                                    (std::get<2>(info.param).top > 0 ? "WithInsets" : "");
                         });

}  // namespace
}  // namespace kingdom
