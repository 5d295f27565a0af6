/*
 * Drives button, edit box, tab and waiting-mark helpers with simulated input and checks the state
 * they leave on the nodes. A test builds nodes under scene(), hands them to a helper, sends
 * touches through tap(), drag() or input(), and lets step() or wait() pass time, because scaling,
 * spinning and delayed callbacks show up only in later frames. Callbacks report through the
 * fixture's click counter or through a local list whose exact contents are compared, so a surplus
 * call fails a test just as a missing one does.
 */
#include "engine/scene/sprite.h"
#include "engine/ui/list_view.h"
#include "gameui/common/buttons.h"
#include "gameui/common/edit_boxes.h"
#include "gameui/common/resources.h"
#include "gameui/common/tab_groups.h"
#include "gameui/common/waiting_marks.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using UITools::getChild;

class ControlsTest : public ToolkitTest {
protected:
    // Adds a studio layout under the scene, which holds the node from then on; the reference is
    // good while the node stays in the tree.
    Node& addLayout(std::string_view name, Vec2 position = {}) {
        Node& node = scene().addChild(StudioItem::create(name));
        node.setPosition(position);
        return node;
    }

    int clicks = 0;
    // Captures the fixture rather than a value, so wherever a helper keeps this callback, the same
    // counter rises.
    const std::function<void()> count = [this] { ++clicks; };
};

TEST_F(ControlsTest, GreyingTwiceAndRestoringOnceBringsTheColoursBack) {
    auto& button = scene().add<Button>();
    Text& text = button.add<Text>("a", TextStyle{.color = {1, 2, 3}});
    nodeGray(&scene(), true);
    // The second greying must not take the grey 55s for the text's own colour; otherwise the
    // single restore below could not return (1, 2, 3).
    nodeGray(&scene(), true);
    EXPECT_TRUE(button.isGray());
    EXPECT_EQ(text.textColor(), Color(55, 55, 55));
    nodeGray(&scene(), false);
    EXPECT_FALSE(button.isGray());
    EXPECT_EQ(text.textColor(), Color(1, 2, 3));

    // With its flag left out, this call leaves the button grey and deaf to touches. The text stays
    // ungreyed, although EnabledBtn is called on it directly.
    buttonClickEnabled(&button);
    EnabledBtn(&text, false);
    EXPECT_TRUE(button.isGray() && !button.isTouchEnabled());
    EXPECT_FALSE(text.isGray());
}

TEST_F(ControlsTest, TheShownControlFollowsItsHitButton) {
    Button& hit = scene().addChild(createrBtn({100, 100}, {200, 200}));
    Button& shown = scene().addChild(createrBtn({100, 100}, {200, 200}));
    changeBtnStateImage(&hit, &shown, count);
    input().touchBegan({200, 200});
    wait(0.1);
    EXPECT_FLOAT_EQ(shown.scale(), 1.1f);
    // Sliding off the button undoes the enlargement while the finger is still down, before any
    // release arrives.
    input().touchMoved({400, 200});
    wait(0.1);
    EXPECT_FLOAT_EQ(shown.scale(), 1);
    input().touchEnded({400, 200});

    // The hit button must go on working once the control it scales has left the tree. The total of
    // 1 also shows that the release at x = 400 above was no click.
    shown.removeFromParent();
    tap(hit);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AnImageShrinksUnderATouchAndNothingElseMay) {
    Button& image = scene().addChild(createrBtn({100, 100}, {200, 200}));
    // Starts a spin that turns a node by 90 degrees in half a second, so a rotation of 0 after the
    // touch shows that the press has put an end to it.
    getWaitingCircle4(&image);
    imageViewClickAction(&image);
    input().touchBegan({200, 200});
    step(2);
    EXPECT_FLOAT_EQ(image.scale(), 0.95f);
    EXPECT_EQ(image.rotation(), 0);
    input().touchEnded({400, 200});
    step(2);
    EXPECT_FLOAT_EQ(image.scale(), 1);

    // A text is refused with a single log line instead of being given the press effect.
    imageViewClickAction(&addText("a"));
    EXPECT_THAT(log.lines(), ElementsAre(testing::HasSubstr("must be an image widget")));
}

TEST_F(ControlsTest, AnAnimatedPressCallsBackAfterItsPlay) {
    Button& hit = scene().addChild(createrBtn({100, 100}, {200, 200}));
    auto& animation = scene().addChild(createHandEff());  // a second long
    btnChangeAnimation(&hit, &animation, 0, count, true);
    EXPECT_FALSE(animation.isPlaying());

    tap(hit);
    // The play takes a second, and the callback comes shortly after it: at 1 s touches are still
    // blocked and nothing is counted, at 1.15 s both have changed.
    wait(1);
    EXPECT_TRUE(input().isTouchBlocked());
    EXPECT_EQ(clicks, 0);
    wait(0.15);
    EXPECT_FALSE(input().isTouchBlocked());
    EXPECT_EQ(clicks, 1);

    // A press that ends elsewhere starts the animation but is no click, so the count stays at 1
    // however long the test waits.
    drag({200, 200}, {500, 500});
    EXPECT_TRUE(animation.isPlaying());
    wait(2);
    EXPECT_EQ(clicks, 1);

    input().touchBegan({200, 200});
    input().touchEnded({200, 200});
    wait(2);
    EXPECT_EQ(clicks, 2) << "a tap between two frames";
}

TEST_F(ControlsTest, AFigureTakesTouchesOnItsOwnPixelsOnly) {
    Image picture(40, 40);
    // Image rows count from the top, so row 34 of 40 is 5 from the bottom. An alpha of 1 is
    // already enough for the pixel to take touches.
    picture.at(10, 39 - 5) = Color(0, 0, 0, 1);
    writePicture("figure.png", picture);
    Node& holder = scene().add();
    holder.setPosition(375, 100);

    for (const bool isStill : {false, true}) {
        auto figure = std::make_unique<Sprite>("figure.png");
        figure->setAnchor(kAnchorBottomLeft);
        if (isStill) figure->attach<FigurePicture>().pic = "figure.png";
        // The figure is handed over. On the second round the child count of 1 shows that the new
        // figure has replaced the earlier one.
        addSpineTouchEvent(&holder, std::move(figure), 1, count);
        ASSERT_EQ(holder.childCount(), 1u);
        EXPECT_EQ(holder.childAt(0).worldBox(), Rect(25, 100, 700, 750));

        // A still picture is taken to lie in the frame's corner.
        const Vec2 dot = Vec2(isStill ? 25 : 375, 100) + Vec2(10.5, 5.5);
        // The clicks of the previous round would otherwise spoil the check for zero.
        clicks = 0;
        // Three near misses: the neighbouring pixel; the place of the dot if the picture were read
        // upside down (5.5 + 29 = 34.5, the middle of row 34); and a point inside the 700 by 750
        // frame but beyond the 40 pixel picture.
        for (const Vec2 offset : {Vec2(1, 0), Vec2(0, 29), Vec2(200, 200)}) tap(dot + offset);
        EXPECT_EQ(clicks, 0) << isStill;
        tap(dot);
        EXPECT_EQ(clicks, 1) << isStill;
    }
    // No picture of this name has been written; checkImage has to answer true rather than fail.
    EXPECT_TRUE(checkImage(&holder, {}, "unreadable.png"));
}

TEST_F(ControlsTest, ASwallowingNodeTakesEveryTouch) {
    scene().addChild(createrBtn({100, 100}, {200, 200})).onClick([] { ADD_FAILURE(); });
    // The node is given no size, yet it takes a touch at (200, 200) ahead of the button, whose
    // handler would fail the test.
    setNodeSwallowTouches(&scene().add(), count);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, WaitingMarksAppearLateAndThenMove) {
    addTexts(R"({"activity.loading": "Wait"})");
    Node& words = actBtnSetWaiting2(&scene())->childAt(0);
    Node& spinner = actBtnSetWaiting(&scene())->childAt(0);
    // After ten frames both marks are hidden, but the spinner has already made three jumps of 36
    // degrees: it turns before it is shown.
    step(10);
    EXPECT_FALSE(words.isVisible() || spinner.isVisible());
    EXPECT_EQ(spinner.rotation(), 3 * 36);
    step(1);
    EXPECT_TRUE(spinner.isVisible());
    step(2);
    EXPECT_TRUE(words.isVisible());

    // The words gain a dot every 0.2 s and start again after three, so the fifth sample equals the
    // first.
    std::vector<std::string> shown;
    for (int turn = 0; turn < 5; ++turn) {
        wait(0.2);
        shown.push_back(words.shownText());
    }
    EXPECT_THAT(shown, ElementsAre("Wait", "Wait.", "Wait..", "Wait...", "Wait"));
    // Two marks hang under the scene here. Hiding this one takes its node out of the tree, so
    // neither words nor spinner is read from here on.
    scene().attachment<Waiting>()->waitingCircle->hide();
    EXPECT_EQ(scene().childCount(), 1u);

    Node& timed = scene().addChild(getWaitingCircle2()).childAt(0);
    wait(0.1 + 0.3);
    EXPECT_NEAR(timed.rotation(), 100, 5);

    Node& steady = scene().add();
    getWaitingCircle4(&steady);
    getWaitingCircle3(&scene().add(), 0);  // must not hang
    wait(0.5);
    EXPECT_NEAR(steady.rotation(), 90, 0.01);
}

TEST_F(ControlsTest, AnEditBoxShowsItsClickTextUnlessItHasAHandler) {
    auto& panel = scene().add<Layout>(Size(300, 50));
    // The tap puts the click text in place of "old". Of "bcd" only two letters fit, since the \x7f
    // uses up one of the four places without showing in text().
    EditBox& box = *createEditBox(&panel, {.text = "old", .maxLength = 4, .clickText = "a\x7f"});
    tap(panel);
    input().textTyped("bcd");
    EXPECT_EQ(box.text(), "abc");

    // This ends the life of the first box, so the next one is looked up by name and the old
    // reference is left alone.
    panel.removeAllChildren();
    std::vector<EditEvent> events;
    createEditBox(&panel, {.text = "old", .handler = [&](EditEvent event, EditBox&) { events.push_back(event); }});
    tap(panel);
    EXPECT_EQ(panel.childByName<EditBox>("editMes")->text(), "old");
    EXPECT_THAT(events, ElementsAre(EditEvent::Began));
}

TEST_F(ControlsTest, AReplacementBoxTakesTheFieldsPlaceAndLimit) {
    auto& field = scene().add<EditBox>(Size(300, 50));
    // With a top right anchor the field covers x 200 to 500 and y 350 to 400; a replacement that
    // took over the position without the anchor would miss that box.
    field.setAnchor({1, 1});
    field.setPosition(500, 400);
    field.setMaxLength(3);
    EditBox& box = scene().addChild(drawEditBoxReplace(&field));
    EXPECT_EQ(box.worldBox(), field.worldBox());
    EXPECT_FALSE(field.isVisible());
    tap(box);
    input().textTyped("abcd");
    EXPECT_EQ(box.text(), "abc");
}

TEST_F(ControlsTest, ThreeTabsShowOnePageAndReportChanges) {
    Node& group = addLayout("common.threeTabs");
    Node& first = scene().add();
    Node& second = scene().add();
    std::vector<int> reported;
    // Three tabs get two pages and two labels. The third tab can still be chosen and reported; it
    // simply leaves both pages hidden.
    changeBtn(&group, [&](int tab) { reported.push_back(tab); }, {&first, &second}, {"A", "B"});
    EXPECT_TRUE(first.isVisible() && !second.isVisible());

    // Four taps give three reports, because tapping btn2 while it is selected changes nothing.
    for (const char* button : {"btn1", "btn2", "btn2", "btn3"}) tap(getChild(group, button));
    EXPECT_THAT(reported, ElementsAre(1, 2, 3));
    EXPECT_FALSE(first.isVisible() || second.isVisible());
    EXPECT_TRUE(getChild(group, "Blue3").isVisible() && getChild(group, "Gray2").isVisible());
    EXPECT_FALSE(getChild(group, "Gray3").isVisible() || getChild(group, "Blue2").isVisible());
    EXPECT_EQ(getChild(group, "Gray2/Text").shownText(), "B");
}

TEST_F(ControlsTest, TheSelectedSideTakesNoTouches) {
    Node& left = addLayout("common.sideTab");
    Node& right = addLayout("common.sideTab", {320, 0});
    std::vector<TabSide> reported;
    changeBtn2(&left, &right, "L", "A label far too long for its tab", [&](TabSide side) { reported.push_back(side); });
    for (const Node* item : {&left, &right, &right}) tap(*item);
    EXPECT_THAT(reported, ElementsAre(TabSide::Left, TabSide::Right));
    // The names run against expectation: the selected tab shows "close", the other one "open".
    EXPECT_TRUE(getChild(right, "close").isVisible() && getChild(left, "open").isVisible());
    EXPECT_GT(right.zOrder(), left.zOrder());
    // Measured on the part that is hidden now, so a long label has to be fitted in both states.
    EXPECT_LE(getChild(right, "open/txt").width(), 260);
}

TEST_F(ControlsTest, ListTabsAreSelectedByPositionOrTag) {
    auto& list = scene().add<ListView>();
    // An empty list gets no TabSelector at all, so code that reads the attachment must allow for
    // null.
    changeBtn3(&list, {});
    EXPECT_FALSE(list.attachment<TabSelector>());

    // The third tab has no tag and can be reached by position alone.
    changeBtn3(&list, {"A", "B", "C"}, {"x", "y"});
    // Returns one character per tab, '#' where the selected picture shows. Positions count from 1,
    // and an unknown tag leaves no tab selected.
    const auto selected = [&](const std::variant<int, std::string>& selection) {
        list.attachment<TabSelector>()->setCommand(selection);
        std::string marks;
        for (Node* item : list.children()) marks += getChild(*item, "btn1_se").isVisible() ? '#' : '.';
        return marks;
    };
    EXPECT_EQ(selected(3), "..#");
    EXPECT_EQ(selected("y"), ".#.");
    EXPECT_EQ(selected("z"), "...");
}

}  // namespace
}  // namespace kingdom::UICommon
