/*
 * Tests what surrounds a screen's content: the top bars, window opening and closing, fades, speech
 * bubbles and the choice of layouts by skin. Animated helpers are sampled part way and again at
 * their end, so the tests fix both duration and course; fades are read from a rendered pixel. The
 * fixture fetches the switch proxy on construction, before any test feeds it switches through the
 * state.
 */
#include "engine/ui/button.h"
#include "engine/ui/layout_library.h"
#include "gameui/common/dialogs.h"
#include "gameui/common/layout_skins.h"
#include "gameui/common/screen_frame.h"
#include "services/switch_proxy.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using UITools::getChild;

class FrameTest : public ToolkitTest {
protected:
    FrameTest() { hub.getProxy<GobalSwitchProxy>(); }

    void setSwitches(std::string_view json) {
        // The switches travel as a string that itself holds JSON; passing the text through
        // AnyValue adds the quotes and escapes it needs there.
        state.update(R"({"derail": {"list": {"switch": )" + AnyValue(std::string(json)).json() + "}}}");
    }

    int calls = 0;
    const std::function<void()> count = [this] { ++calls; };
};

TEST_F(FrameTest, TheBarsStandUnderTheTopInset) {
    Config().LIUHAI = 60;
    const MainFrame frame = addMain(&scene(), count);
    auto& title = getChild<Text>(*frame.addTitle, "title");
    // Set before resMainPos, which shrinks the title to 400 at most and then places the ornaments
    // by the shrunk width; at exactly 400, "left" would stand at -52 - 200 - 50 = -302.
    title.setString("A title that is very much too long for the bar");
    resMainPos(frame.addRes.get(), frame.addTitle.get(), frame.addHelpBtn.get());
    EXPECT_EQ(frame.addRes->position(), Vec2(375, 1274));
    EXPECT_NEAR(frame.addTitle->y(), 1268, 0.01);
    EXPECT_LE(title.width(), 400);
    EXPECT_FLOAT_EQ(getChild(*frame.addTitle, "left").x(), -52 - title.width() / 2 - 50);
    tap({704, 1188});
    EXPECT_EQ(calls, 1);

    // With the flag the resource bar is hidden and the others move up by 46: the title from 1268
    // to 1314, the help button from the 1188 tapped above to 1234.
    resMainPos(frame.addRes.get(), frame.addTitle.get(), frame.addHelpBtn.get(), true);
    EXPECT_FALSE(frame.addRes->isVisible());
    EXPECT_NEAR(frame.addTitle->y(), 1314, 0.01);
    EXPECT_EQ(frame.addHelpBtn->y(), 1234);
}

TEST_F(FrameTest, TheStandardWindowLookCanBeSwitchedOff) {
    auto& bg = scene().add<ImageView>("assetsRes/res/ui/dialog.png");
    auto& close = scene().add<Button>("assetsRes/res/ui/back.png");
    setSwitches(R"({"resetDialogClosePos": false})");
    EXPECT_FALSE(resetDialogClosePos(&scene(), &bg, &close));
    EXPECT_EQ(close.parent(), &scene());

    // A switch set to 0 still counts as on; it takes false to turn the standard look off.
    setSwitches(R"({"resetDialogClosePos": 0})");
    EXPECT_TRUE(resetDialogClosePos(&scene(), &bg, &close));
    EXPECT_EQ(close.parent(), &bg);
    // The button's centre lies 42.5 from the right edge and 45 below the top edge of the 192 by
    // 192 window, with half its size of 84 on either side.
    EXPECT_EQ(close.boundingBox(), Rect(192 - 42.5 - 42, 192 - 45 - 42, 84, 84));
    EXPECT_EQ(bg.contentSize(), Size(192, 192));
    EXPECT_TRUE(bg.isTouchEnabled());
}

TEST_F(FrameTest, ADialogOpensAndClosesInPlaceWithTouchesBlocked) {
    director.layouts().define("window", R"({"name": "Layer"})");
    auto& stu = scene().add<PanelUI>("window");
    // A second opening has to start from 0.9 again and settle in the same place, so nothing of the
    // first may linger.
    for (int opening = 0; opening < 2; ++opening) {
        openDialogActionNew(&stu);
        EXPECT_FLOAT_EQ(stu.body().scale(), 0.9f);
        EXPECT_TRUE(input().isTouchBlocked());
        // At 0.15 s the window has grown past its full size; it falls back to it by 0.2 s, when
        // touches are freed.
        wait(0.15);
        EXPECT_GT(stu.body().scale(), 1);
        wait(0.05);
        EXPECT_EQ(stu.body().worldBox(), stu.contentRect());
        EXPECT_FALSE(input().isTouchBlocked());
    }
    closeDialogActionNew(&stu, count);
    // Closing takes as long as opening, and the callback waits for its end.
    wait(0.15);
    EXPECT_EQ(calls, 0);
    wait(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(stu.body().scale(), 0.9f);
}

TEST_F(FrameTest, APanelFadesInWithAllThatItHolds) {
    director.layouts().define("window", "{}");
    auto& stu = scene().add<PanelUI>("window");
    // The white area hangs below a plain node in between, so it fades only if opacity is passed
    // down through every level.
    stu.body().add().add<Layout>(director.size()).setBackgroundColor(kWhite);
    openFadeAction(&stu);
    wait(0.3);
    EXPECT_THAT(pixel({9, 9}), IsColor(Color(128, 128, 128)));
}

TEST_F(FrameTest, TheMaskDarkensTheScreenAndThenGoes) {
    scene().add<Layout>(director.size()).setBackgroundColor(kWhite);
    maskBlackAction(&scene(), count);
    wait(0.6);
    // A white ground at 128 means that the mask is half opaque at this moment. By 1.2 s it has
    // called back and removed itself, leaving the white layout as the single child.
    EXPECT_THAT(pixel({9, 9}), IsColor(Color(128, 128, 128)));
    wait(0.6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene().childCount(), 1u);
}

TEST_F(FrameTest, EveryBubbleHasItsArrowOnTheNamedEdge) {
    // The frame's bottom left corner, outward and inward.
    const std::pair<Vec2, Vec2> corners[] = {
        {{-20, -106}, {-76, -106}}, {{-254, -106}, {-198, -106}}, {{25, -74}, {25, -18}}, {{26, -6}, {26, -62}},
        {{-300, -74}, {-300, -18}}, {{-300, -6}, {-300, -62}},    {{-20, 25}, {-76, 25}}, {{-254, 25}, {-198, 25}}};
    // ap picks the row of the table and ad the column. The second column shifts the frame by 56
    // along one axis, which brings the arrow further in from the corner.
    for (int ap = 1; ap <= 8; ++ap) {
        for (const int ad : {1, 2}) {
            SCOPED_TRACE(testing::Message() << ap << " " << ad);
            const auto bubble = createDialog({.ap = ap, .ad = ad});
            const Rect frame = getChild(*bubble, "frame").boundingBox();
            EXPECT_EQ(frame, Rect(ad == 1 ? corners[ap - 1].first : corners[ap - 1].second, Size(274, 80)));

            const Node& arrow = getChild(*bubble, "arrow");
            // The bubble has no parent, so world coordinates are its own. The arrow's tip must
            // meet the origin, while both corners of its base lie inside the frame, so that no gap
            // shows.
            EXPECT_LT(arrow.toWorld({arrow.width(), 0}).length(), 0.01);
            EXPECT_TRUE(frame.contains(arrow.toWorld({0, 0})) && frame.contains(arrow.toWorld({0, arrow.height()})));
        }
    }
}

TEST_F(FrameTest, ABubbleGrowsWithItsTextUpToItsLimit) {
    std::string words;
    for (int word = 0; word < 40; ++word) words += "word ";
    const auto heightOf = [](const BubbleInfo& info) { return getChild(*createDialog(info), "frame").height(); };
    EXPECT_GT(heightOf({.s = words}), 200);
    // A limit below the smallest frame is overruled: 80 is the least height. Text with markup, in
    // the next line, ignores its limit altogether.
    EXPECT_EQ(heightOf({.s = words, .maxH = 10}), 80);
    EXPECT_GT(heightOf({.s = "<div>" + words + "</div>", .maxH = 120}), 200);

    const auto capped = createDialog({.s = words, .maxH = 120});
    const auto& text = getChild<Text>(*capped, "text");
    // The default frame starts at (-300, -6). The text is inset by 15.5 and 13, and a limit of 120
    // less 13 at both top and bottom leaves 94.
    EXPECT_EQ(text.boundingBox(), Rect(-300 + 15.5, -6 + 13, 245, 94));
    EXPECT_LE(text.textSize().height, 94);
}

TEST_F(FrameTest, ABubbleRepeatsUnlessItHasNoHidingTime) {
    Node& once = scene().add();
    Node& again = scene().add();
    // A hiding time of 0 means one showing, then the callback; with 1.5 the bubble comes back in a
    // loop and its callback must not run.
    dilagAction(&once, 6, 0, count);
    dilagAction(&again, 6, 1.5, [] { ADD_FAILURE(); });
    wait(6.5);
    EXPECT_EQ(again.opacity(), 255);
    wait(0.2);
    EXPECT_EQ(again.opacity(), 0);
    EXPECT_EQ(calls, 1);
    // By now the pause of 1.5 s is over: the repeating bubble is opaque again but still small, as
    // it grows anew, while the other one stays gone.
    wait(1.55);
    EXPECT_EQ(again.opacity(), 255);
    EXPECT_LT(again.scale(), 0.6);
    EXPECT_EQ(once.opacity(), 0);
}

TEST_F(FrameTest, TheSkinValueSelectsTheLayouts) {
    // The order of these calls has to match the order of the expected names below.
    const auto names = [] {
        return std::vector<std::string>{
            getBanerView()->layoutName(),   getCreateRoleView()->layoutName(), getHomeView()->layoutName(),
            getServantView()->layoutName(), getBagView()->layoutName(),        getAchievementView()->layoutName(),
            getChargeView()->layoutName(),  getBookView()->layoutName(),       getBossView()->layoutName()};
    };
    const struct {
        std::optional<std::string> skin;
        std::vector<std::string> names;
        bool newer;
    } cases[] = {
        {{},
         {"dengLuView", "sign3", "newHomeView", "servant.newServantView", "propsView", "achievement.archiveView",
          "charge.chargeView", "book.newBookView", "boss.bossReadyViewNew"},
         false},
        {"1",
         {"check.routeView", "check.sign", "check.homeView", "servant.newServantView", "check.propsView",
          "achievement.archiveView", "check.chargeView", "book.newBookView", "boss.bossReadyViewNew"},
         false},
        {"02",
         {"check1.02.routeView", "check1.02.sign", "check1.02.homeView", "check1.02.servantView", "check1.02.propsView",
          "check1.02.achieveView", "check1.02.chargeView", "check1.02.bookView", "check1.02.bossReadyView"},
         true}};
    // With no skin set, the 3 selects "sign3" for the role screen; a skin's own sign layout takes
    // precedence over it.
    setSwitches(R"({"newHeroStyleServer": 3})");
    for (const auto& expected : cases) {
        Config().checkSkin = expected.skin;
        EXPECT_EQ(names(), expected.names);
        // Asking for a layout while no skin is set also writes "0" into the setting, so the
        // getters are not free of side effects.
        EXPECT_EQ(Config().checkSkin, expected.skin.value_or("0"));
        EXPECT_EQ(isNewerSkin(), expected.newer);
    }
    // These three lines rely on the skin "02" that the loop leaves behind.
    EXPECT_EQ(getServantItem(), "check1.02.itemServant");
    EXPECT_EQ(getLookView()->layoutName(), "look.look");
    EXPECT_EQ(getRankView(), nullptr);

    // The skin has to go first, because with "02" in place the role screen would ignore the
    // switch.
    Config().checkSkin.reset();
    setSwitches(R"({"newHeroStyleServer": 2})");
    EXPECT_EQ(getCreateRoleView()->layoutName(), "sign");
}

}  // namespace
}  // namespace kingdom::UICommon
