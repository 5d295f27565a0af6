/*
 * Fills a running client's canvas with one page of widgets after another and checks that the texts
 * of each page stay inside their bounds. The fixture takes locale and screen from the test
 * parameter; beginPage empties the canvas, the helpers hang widgets on it, and endPage lets them
 * run, checks them and may take a picture. The pages of a run share one client, so a view left
 * open or a value left in the state is still there for the next page. The last two pages come from
 * commands instead of nodes placed by hand.
 */
#include <cstdlib>
#include <tuple>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/list_view.h"
#include "gameui/common/battle_effects.h"
#include "gameui/common/buttons.h"
#include "gameui/common/dialogs.h"
#include "gameui/common/edit_boxes.h"
#include "gameui/common/gauges.h"
#include "gameui/common/grids.h"
#include "gameui/common/markup_writers.h"
#include "gameui/common/resources.h"
#include "gameui/common/reward_rows.h"
#include "gameui/common/rich_texts.h"
#include "gameui/common/screen_frame.h"
#include "gameui/common/scroll_lists.h"
#include "gameui/common/tab_groups.h"
#include "gameui/common/text_effects.h"
#include "gameui/common/waiting_marks.h"
#include "gameui/figures/animated_figures.h"
#include "gameui/figures/player_heads.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/state_tree.h"
#include "services/commands/popup_command.h"
#include "services/servant_proxy.h"
#include "services/wife_proxy.h"
#include "support/app/client_test.h"

namespace kingdom::UICommon {
namespace {

/// Pages of the toolkit's widgets, which must lack nothing and overflow nowhere.
/// With KINGDOM_SHOTS naming a folder, each is saved there to be looked at.
class GalleryTest : public ClientTest, public testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    // This runs before the base class exists, so optionsFor, locale and tall have to stay static.
    GalleryTest() : ClientTest(optionsFor(locale(), tall())) {}

    static const char* locale() { return std::get<0>(GetParam()); }
    /// A tall phone with a notch and a home bar.
    static bool tall() { return std::get<1>(GetParam()); }

    // The short run names neither screen nor insets and so takes the defaults of ClientOptions.
    static ClientOptions optionsFor(const std::string& locale, bool tall) {
        if (!tall) return {.locale = locale, .scenario = "veteran"};
        return {.locale = locale, .screen = {750, 1624}, .insets = {88, 68}, .scenario = "veteran"};
    }

    // The canvas takes the node over, so the returned reference holds only until the canvas is
    // next emptied.
    template <class T>
    T& put(std::unique_ptr<T> node, Vec2 position) {
        node->setPosition(position);
        return canvas().addChild(std::move(node));
    }
    Node& spot(Vec2 position) { return put(std::make_unique<Node>(), position); }

    void beginPage() {
        canvas().removeAllChildren();
        put(createImage("assetsRes/res/ui/bg_royal.jpg"), canvas().contentSize().center());
    }
    void endPage(std::string_view name) {
        // The check and the picture both come after this pause, which gives animations and loading
        // time to show something.
        wait(0.7);
        EXPECT_THAT(overflowingTexts(), testing::IsEmpty()) << name;
        if (const char* folder = std::getenv("KINGDOM_SHOTS")) {
            // The first page of the tall English run becomes en_tall_frame.png in that folder, and
            // that of the short run en_frame.png, so runs with different parameters do not
            // overwrite each other.
            EXPECT_TRUE(director().saveScreenshot(
                fmt::format("{}/{}{}_{}.png", folder, locale(), tall() ? "_tall" : "", name)));
        }
    }

    void addTabs() {
        const std::vector labels{lang("servant.txtForce"), lang("servant.txtBrains"), lang("servant.txtCharm")};
        changeRankBtn(&put(StudioItem::create("common.threeTabs"), {45, 1120}), {}, {}, labels, 2);
        changeBtn2(&put(StudioItem::create("common.sideTab"), {72, 1040}),
                   &put(StudioItem::create("common.sideTab"), {378, 1040}), labels[0], labels[1]);
        Node& pair = put(StudioItem::create("common.twoTabs"), {72, 960});
        setChangeBtn2Text(&pair, "servant.txtForce", "servant.txtBrains");
        setChangeBtn2(&pair, 2);
        auto& list = put(std::make_unique<ListView>(), {45, 876});
        list.setDirection(ScrollDirection::Horizontal);
        list.setContentSize({660, 72});
        changeBtn3(&list, labels);
        // The selector is fetched after changeBtn3 has had the list, and the pointer is used
        // without a null check, so the order of the two calls matters.
        list.attachment<TabSelector>()->setCommand(1);
    }

    void addRichTexts() {
        const std::string words = lang("help_show_2");
        canvas()
            .addChild(addRichLabel({40, 1310}, 26, kWhite, 670))
            .setString(formatRichText("#I" + words + " #F[coin] +50"));
        // The input holds both a tag and a bracketed name. No assertion looks at how they come
        // out; that can be judged only from the picture.
        canvas().addChild(addRichLabel({40, 1230})).setString(formatStrForChat("<b>as typed</b> [crown]", "#95B6C4"));
        put(createCusRichText({.tabLabel = {{.content = "Outline ", .flag = kRichOutline},
                                            {.content = "Shadow ", .flag = kRichShadow},
                                            {.content = "Blur", .flag = kRichShadow, .shadowBlurRadius = 4}},
                               .width = 400,
                               .fontsize = 36,
                               .outlineColor = "#5E0808",
                               .outlineSize = 2}),
            {40, 1180});
        createAcrLabel(&spot({560, 1160}), lang("servant.txtCharm"), {.fontSize = 36});
    }

    void addFigures() {
        const auto& heroes = dorv().getProxy<ServantProxy>();
        setMenKeDongHuaTEM(&spot({130, 620}), heroes.getServantById(1).get(), 0.45f);
        setMenKeDongHuaTEM(&spot({375, 620}), heroes.getServantById(8).get(), 0.45f);  // arrives by download
        setWifeDongHuaTEM(&spot({620, 620}), dorv().getProxy<WifeProxy>().getWifeById(1).get(), 0.45f);
        // One look serves both the whole figure and the head, so the two can be compared on the
        // page.
        const PlayerLook queen{.sex = 2, .job = 9, .level = 12, .chenghao = 22};
        pushCommonRole(&spot({130, 400}), queen, 0.4f, false, true);
        setRareAnimalDongHuaTEM(&spot({400, 380}), 6201, 0.5f);
        meSetPlayerHead(&spot({640, 480}), queen);
        // Only the level is given here, which shows the head with the other fields of the look at
        // their defaults.
        addHeadImg(&spot({640, 230}), PlayerLook{.level = 5});
    }

    // The icons are added but not laid out: each caller passes the returned view to
    // setScrollNodePos with its own cell size.
    ScrollView& addIcons(Vec2 position, Size size) {
        auto& view = put(std::make_unique<ScrollView>(), position);
        view.setContentSize(size);
        for (const Reward& reward : rewards) view.add<ThingIcon>(reward);
        return view;
    }

    Node& addFighter(const std::string& name, Vec2 position) {
        Node& node = spot(position);
        // The name serves as folder, file and armature name, so "hero2" loads
        // armature/battle/hero2/hero2.ExportJson. Fighter keeps a bare pointer to the armature,
        // which is a child of the same node and so lives as long as the node does.
        node.attach<Fighter>().cavalryAni =
            &node.addChild(loadArmatureM(fmt::format("armature/battle/{0}/{0}.ExportJson", name), name));
        return node;
    }

    // Each entry is kind, id and count. The counts run from 0 to seven digits, so the icons have
    // to cope with none as well as with a number too long to write out at this size.
    const std::vector<Reward> rewards{{1, 1, 50}, {1, 2, 1234567}, {1, 505, 9999}, {7, 33, 1},
                                      {8, 1, 1},  {10, 10, 0},     {99, 1, 2}};
};

TEST_P(GalleryTest, EveryPageIsWhole) {
    beginPage();
    setMain(&canvas().add<PanelUI>("common.main"), {}, "servant", lang("common.rewards"), true);
    addTabs();
    setScrollNodePos(&addIcons({20, 600}, {710, 260}), 108, 108, kVerticalGrid, 5, 28, 12, true);
    ScrollView& carousel = addIcons({305, 420}, {140, 160});
    // The view is exactly one cell of 140 by 160, so the neighbouring icons lie outside it. They
    // are drawn only if the view does not clip and its inner node does not leave out children
    // beyond the edge.
    carousel.setClipping(false);
    carousel.inner().setCullsChildren(false);
    setScrollNodePos(&carousel, 140, 160, kHorizontalGrid, 1, 0, 0, true);
    // The 140 is the cell width given to the layout call above; change the two together.
    setScaleScrollView(&carousel, 140, 1.3f, 0.8f, {}, 3, 0.2);
    createEditBox(&put(createrLayout({400, 56}), {40, 330}), {.placeholder = lang("help.title")});
    actBtnSetWaiting(&spot({500, 358}));
    actBtnSetWaiting2(&spot({640, 358}));
    endPage("frame");

    beginPage();
    const MainFrame frame = addMain(&canvas(), [] {});
    UITools::getChild<Text>(*frame.addTitle, "title").setString(lang("help.title"));
    resMainPos(frame.addRes.get(), frame.addTitle.get(), frame.addHelpBtn.get());
    setResData(frame.addRes.get());
    for (int index = 0; index < 16; ++index) {
        // The sixteen bubbles go through each pair of ap from 1 to 8 and ad from 1 to 2 once.
        // Index 13 gives ap 7 and ad 2.
        auto bubble = createDialog({.s = lang("help_show_2"), .maxH = 100, .ap = index / 2 + 1, .ad = index % 2 + 1});
        // The frame's centre is read while the bubble is still held here, since the move below
        // empties the pointer. Subtracting it lines up the frames and not the origins: index 13
        // has its frame centred on 560, 234.
        const Vec2 middle = bubble->childByName("frame")->boundingBox().center();
        put(std::move(bubble), Vec2(190 + index % 2 * 370, 1110 - index / 2 * 146) - middle);
    }
    endPage("bubbles");

    beginPage();
    for (const int index : {0, 1, 2}) {
        // Dividing by 2.0 gives 0, 0.5 and 1; whole-number division would show the empty heart
        // twice and the half one not at all.
        auto& heart = put(aiXinNode(index / 2.0), {130 + index * 245, 1150});
        heart.txtNode(index * 50, 100);
        heart.piaoEffect();
    }
    addStart(&spot({60, 990}), 4, 28, 26);
    addStart2(&spot({375, 1000}), 5, 34);
    addStart3(&spot({620, 1000}), 3, 34);
    // The pool is passed by reference and stands at test scope, so it outlives the page that plays
    // from it.
    AnimePool pool;
    ImageView& row = put(createImage("assetsRes/res/ui/row_dark.png"), {375, 900});
    row.setCapInsets(kSliceInThirds);
    row.setContentSize({680, 90});
    row.addChild(createLayout({.pos = {60, 45}}, "eff"));
    row.addChild(createLayout({.pos = {340, 45}}, "eff2"));
    rmPushAnimePool(&canvas(), pool, &row, 1);
    startHitEffectNew(&addFighter("hero2", {120, 560}), &addFighter("npc2", {420, 720}), 100);
    damageUp(&spot({600, 620}), 1250);
    textEffect(&spot({600, 560}), "+35", 2, 100);
    const BattleEntity left{.position = {80, 280}};
    // The entities point at each other's locals, which last until the end of the test and so
    // through the page's wait.
    const BattleEntity right{.position = {680, 280}, .targetEnemy = &left, .side = BattleSide::Right};
    attackEffect(&canvas(), right);
    // The left entity is const and was made before the right one, so it cannot point back. A fresh
    // entity at the same position, with the right one as its target, makes the return attack.
    attackEffect(&canvas(), {.position = left.position, .targetEnemy = &right});
    auto& window = put(std::make_unique<ImageView>(), {375, 190});
    window.setContentSize({640, 320});
    resetDialogClosePos(nullptr, &window, &canvas().add<Button>("assetsRes/res/ui/close.png"));
    showRewardItemsMM(&spot({375, 70}), {*getSomeByKindAndId(1, 1), *getSomeByKindAndId(1, 505)}, false, true);
    endPage("effects");

    beginPage();
    addRichTexts();
    addFigures();
    endPage("figures");

    beginPage();
    setCommandRwd(&canvas().add<PanelUI>("common.rewardPanel"), rewards);
    // The node stands 450 above the top edge, reckoned from the canvas height so that it is the
    // same on both screens.
    showWindow8(&spot({0, canvas().height() + 450}), {RET(lang("help_show_2"), 25, kWhite)});
    endPage("rewards");

    // The help is a view of its own, so the canvas is only emptied and gets no background.
    canvas().removeAllChildren();
    dorv().command(HelpCommand::showHelp, "servant");
    endPage("help");
    // Closes the help, which would otherwise stay open during the last page.
    back();
    dorv().command(GameKey::thingInfo, *getSomeByKindAndId(1, 505));
    // The command below takes no arguments, so the rewards it shows have to be in the state before
    // it runs.
    dorv().state().set(R"({"msgwin": {"items": [{"id": 505, "count": 3}, {"id": 2, "count": 1234567}]}})");
    dorv().command(AwardCommand::float_);
    endPage("tip");
}

// Three locales on two screens make six runs.
INSTANTIATE_TEST_SUITE_P(Locales, GalleryTest, testing::Combine(testing::Values("en", "ru", "zh_cn"), testing::Bool()),
                         [](const auto& info) {
                             // The names, such as "en" and "zh_cn_tall", use only letters and
                             // underscores, as GoogleTest allows no hyphen in them.
                             return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_tall" : "");
                         });

}  // namespace
}  // namespace kingdom::UICommon
