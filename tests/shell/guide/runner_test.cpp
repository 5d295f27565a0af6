/*
 * Plays short guides over a dialog that only counts clicks, and so shows who gets a touch, when a
 * step moves on and what progress is kept. The fixture opens the counting dialog, play puts a list
 * of steps over it, and the listening step records the touches that reach the guide, so one touch
 * can be followed to either receiver. Later tests start guides by command, from the game's own
 * table, and check the flags and saved numbers that they leave behind.
 */
#include "catalog/conf.h"
#include "engine/ui/widget.h"
#include "game/activity/activity_proxy.h"
#include "game/guide/guide_proxy.h"
#include "game/guide/guide_services.h"
#include "game/guide/step_builders.h"
#include "protocol/in_process_transport.h"
#include "protocol/records/guide.h"
#include "protocol/records/user.h"
#include "services/commands/guide_command.h"
#include "services/commands/home_command.h"
#include "services/commands/huaan_command.h"
#include "services/guide_gate.h"
#include "services/player_proxy.h"
#include "shell/guide/guide_view.h"
#include "support/app/client_test.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum GuideTouch;

constexpr Rect kArea{100, 100, 200, 100};
// The guide's y of 100 lies at 134 on screen, above the bottom inset of 34, and 50 more is half
// the area's height.
constexpr Vec2 kInside{200, 134 + 50};
// Outside the area but still on the card of 700 by 1200, so a touch that gets through here is
// counted.
constexpr Vec2 kOutside{600, 900};
constexpr Size kCard{700, 1200};  // not the whole screen, which a backdrop covers

/// A dialog or a screen that is one large control.
template <ViewStyle Style>
struct OneControlView final : View {
    static constexpr ViewStyle kStyle = Style;
    explicit OneControlView(int* clicks, Size size = kCard) : clicks(clicks), size(size) {}
    // The counter belongs to the test and is reached through a bare pointer, so it has to outlive
    // the view.
    void using_() {
        auto& control = root().add<Widget>();
        control.setAnchor(kAnchorBottomLeft);
        control.setContentSize(size);
        control.setTouchEnabled(true);
        control.onClick([this] { ++*clicks; });
    }
    int* clicks;
    Size size;
};
using ControlView = OneControlView<ViewStyle::Dialog>;
constexpr ViewKey<int*> kControlView{"test.ControlView"};
/// One that might come up over it, where a guide points at nothing of its own.
using CoverView = OneControlView<ViewStyle::Screen>;
constexpr ViewKey<int*, Size> kCoverView{"test.CoverView"};

struct GuideRunnerTest : ClientTest {
    GuideRunnerTest() : ClientTest({.screen = {750, 1624}, .insets = {44, 34}, .scenario = "fresh"}) {
        dorv().defineView<ControlView>(kControlView);
        dorv().defineView<CoverView>(kCoverView);
        dorv().show(kControlView, &clicks);
    }

    StepRunner& runner() { return GuideView::current()->scripted(); }
    GuideProxy& guide() { return dorv().getProxy<GuideProxy>(); }
    // The list is moved into shared ownership, and one frame is run so that the first step is on
    // screen when the method returns.
    void play(GuideSteps steps) {
        runner().play(std::make_shared<GuideSteps>(std::move(steps)), {});
        step();
    }
    // The callback records the touch and does not tell the runner to go on, so the guide stays on
    // this step however often it is touched.
    GuideStep listening() {
        return {.area = kArea, .mStepNext = [this](GuideTouch phase, Vec2, GuideRunner&) { phases.push_back(phase); }};
    }
    /// The clicks that reach the screen when both places are tapped.
    int clicksThrough() {
        // Starting from zero makes the result 0, 1 or 2. A 1 means that one place let the touch
        // through and the other held it.
        clicks = 0;
        tap(kInside);
        tap(kOutside);
        return clicks;
    }
    double saved() { return dorv().state().get(sc::user.guide).gnew; }

    int clicks = 0;
    std::vector<GuideTouch> phases;
};

TEST_F(GuideRunnerTest, OnlyTheHighlightTakesTouchesAndItStandsOnTheBottomInset) {
    play({listening()});
    EXPECT_EQ(find("guideHole")->rect, Rect(100, 134, 200, 100));
    EXPECT_EQ(clicksThrough(), 0);
    drag(kInside, kOutside, 0.1);
    drag(kOutside, kInside, 0.1);
    // The tap inside gives Press and Release, and the drag that leaves the area gives Press and
    // Cancel. The tap outside and the drag that begins outside give nothing, even though the drag
    // ends inside.
    EXPECT_THAT(phases, ElementsAre(Press, Release, Press, Cancel));

    // While the guide runs, back does not reach the dialog. The next two commands leave this list
    // running and only new_goStep ends it, after which back closes the dialog.
    back();
    EXPECT_TRUE(dorv().isActivate(kControlView));
    dorv().command(GuideCommand::goStep);
    dorv().command(GuideCommand::newGoStep);
    EXPECT_TRUE(runner().isRunning());
    dorv().command(GuideCommand::new_goStep);
    back();
    EXPECT_FALSE(dorv().isActivate(kControlView));
}

TEST_F(GuideRunnerTest, LocksAndHidingDecideWhoGetsATouch) {
    // A lock holds both touches, mTurnInto lets the one inside the area through, and a hidden
    // guide or step lets both through.
    const std::vector<std::pair<std::function<void()>, int>> cases{
        {[this] { runner().mNextLock = true; }, 0},
        {[this] { runner().mTurnInto = true; }, 1},
        {[this] { runner().hide(); }, 2},
        {[this] { runner().setStepShow(false); }, 2},
    };
    for (const auto& [change, expected] : cases) {
        // Each case plays a new list, which drops the flag set by the case before; a leftover
        // mNextLock would keep every later count at 0.
        play({listening()});
        change();
        step();
        EXPECT_EQ(clicksThrough(), expected);
    }
    EXPECT_THAT(phases, IsEmpty());
}

TEST_F(GuideRunnerTest, AStepThatLetsTouchesThroughStandsAsideForAScreenOnWhichTheyCannotMoveItOn) {
    struct Case {
        bool touchedFirst;  // a touch let through to the dialog below, which missed what the step waits for
        Size cover;
        bool standsAside;
    };
    const Case cases[] = {
        {false, kCard, false},       // what the step points at may be on it, and a touch closes it
        {false, {750, 1624}, true},  // only a backdrop is under the hand
        {true, kCard, true},         // what the touch opened
    };
    // Touches in the area pass to whatever lies below, and nothing in this test moves the step on.
    // The listening step after it would record a touch if the guide went on by mistake.
    const GuideStep waiting{.area = kArea, .mStepBefore = [](GuideRunner& runner) { runner.mTurnInto = true; }};
    for (const auto& [touchedFirst, cover, standsAside] : cases) {
        SCOPED_TRACE(testing::Message() << "touched first " << touchedFirst << ", cover " << cover.width);
        play({waiting, listening()});
        if (touchedFirst) tap(kInside);
        // The cover counts into this local, so it has to be gone by the end of each round.
        int covered = 0;
        dorv().show(kCoverView, &covered, cover);
        step();
        EXPECT_EQ(find("guideHole").has_value(), !standsAside);
        tap(kOutside);
        EXPECT_EQ(covered, standsAside ? 1 : 0);
        // The guide has stood aside, so back reaches the cover and closes it. In the other case
        // the guide still holds the screen and the cover is hidden by its path below.
        if (standsAside) back();
        tap(kInside);
        if (!standsAside) dorv().hide(kCoverView.path);
        step();
        EXPECT_FALSE(dorv().isActivate(kCoverView));
        EXPECT_TRUE(find("guideHole"));
        // One click means that the waiting step is back with its area open; the listening step
        // would have let none through.
        EXPECT_EQ(clicksThrough(), 1);
    }
    EXPECT_THAT(phases, IsEmpty());
}

TEST_F(GuideRunnerTest, ExplanationsAndStoriesMoveOnByThemselves) {
    play({{.area = kArea, .shuoming = 1}, {.area = kArea, .shuoming = 2}, {.storyId = 7043}, listening()});
    wait(10);
    // The first kind of explanation is still there after 10 seconds and goes on with a tap, even
    // one outside its area. The second kind goes by itself within the next 5 seconds, so the story
    // is open without another tap.
    EXPECT_EQ(runner().step()->shuoming, 1);
    tap(kOutside);
    wait(5);
    run("expect-key story_txt_662\ntap storyNext\nexpect-key story_txt_663\ntap storyNext\nexpect-node guidePoint");
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(phases, IsEmpty());
}

TEST_F(GuideRunnerTest, ALowSpeechBoxHoldsTheWholeAdviser) {
    // The usual box lets his hat rise above it; one lowered to fit under the highlight keeps him within.
    for (const float height : {0.f, 150.f}) {
        play({{.area = {0, 400, 750, 300}, .say = GuideSpeech{.txt = "Tap", .useY = 200, .useH = height}}});
        const Rect box = find("guideSpeech")->rect;
        const Rect adviser = find("guideSpeech/adviser")->rect;
        EXPECT_EQ(adviser.top() > box.top(), height == 0) << height;
        EXPECT_GT(adviser.height, box.height / 2) << height;
    }
}

TEST_F(GuideRunnerTest, ACollectionIsAskedForOnceAtATime) {
    int asked = 0;
    // This stands in for the real collection and counts the calls. It hands done to a request, so
    // the line conditions set below decide when and whether the step hears of success.
    dorv().define(HuaanCommand::jyCoin, [&](const Done& done) {
        ++asked;
        send(cs::user::adok, {}, done);
    });
    GuideSteps list;
    steps::new_pushStep_game_6_1(list, guide().layout(), 1, 0);
    list.push_back(listening());
    play(list);
    const Vec2 button = find("guidePoint")->rect.center();

    setLine(LineConditions::refusing());
    tap(button);
    settle();
    setLine(LineConditions::late(1));
    step();
    tap(button);
    tap(button);
    settle();
    // The refused tap counts once and the two taps on the late line once together, because the
    // second falls while the first is unanswered.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(runner().step()->area, kArea);
}

TEST_F(GuideRunnerTest, ProgressNeverFallsAndIsSentUntilItArrives) {
    patchServer(R"({"state": {"user": {"guide": {"gnew": 0}}}})");
    guide().gnew = 0;
    // The number 40001 ranks below 1: it gives way to 1 and cannot replace it afterwards. Among
    // the others the larger is kept, so 2 after 5 changes nothing.
    for (const auto& [step, kept] : {std::pair{40001, 40001}, {1, 1}, {40001, 1}, {5, 5}, {2, 5}}) {
        dorv().command(GuideCommand::saveNewerStep, step);
        // Sent past the client's own rule, so that a fall in progress has to be turned down by the
        // server itself.
        send(cs::guide::guide, {.gnew = static_cast<double>(step)});  // the server keeps the rule too
        settle();
        EXPECT_EQ(guide().gnew, kept);
        EXPECT_EQ(saved(), kept);
    }

    setLine(LineConditions::refusing());
    dorv().command(GuideCommand::saveNewerStep, 7);
    settle();
    setLine({});
    // No second command is given: once the line is restored, the client sends the 7 again by
    // itself.
    EXPECT_TRUE(waitUntil([this] { return saved() == 7; }, 10));

    dorv().command(GuideCommand::UpOffice, Done{});
    settle();
    EXPECT_EQ(dorv().getProxy<PlayerProxy>().level(), 1) << "the office rose after the opening";
}

TEST_F(GuideRunnerTest, ATableGuideLetsItsTapsThroughAndIsShownOnce) {
    std::vector<bool> ends;
    // Subscribed before the guide begins, so that the list holds both reports, the false and then
    // the true of the end.
    guide().subscribe(dorv(), showBtnAct, [&](bool isEnd) { ends.push_back(isEnd); });
    dorv().command(GuideCommand::showTaskGuide, 6);
    EXPECT_EQ(guide().taskGuideId, 500);
    run("expect-key guidesay_txt_2000\ntap guidePoint\ntap guidePoint\nexpect-key guidesay_txt_205");
    // Of the two taps on the hand, one reaches the dialog.
    EXPECT_EQ(clicks, 1);
    dorv().command(GuideCommand::goStep);
    EXPECT_TRUE(guide().isGuiding);
    dorv().command(GuideCommand::goTaskStep);
    EXPECT_THAT(ends, ElementsAre(false, true));
    // The guide has run once, so the same task starts nothing now.
    dorv().command(GuideCommand::showTaskGuide, 6);
    EXPECT_FALSE(guide().isGuiding);
}

TEST_F(GuideRunnerTest, AFirstVisitGuideEndsWithItsScreenAndIsNoted) {
    // A guide turned away by this flag is not counted as shown, since the same command works once
    // the flag is cleared.
    dorv().getProxy<GuideGate>().noShowGuide = true;
    dorv().command(GuideCommand::showGuide, 204, true);
    EXPECT_FALSE(guide().isGuiding);
    dorv().getProxy<GuideGate>().noShowGuide = false;

    dorv().command(GuideCommand::showGuide, 204, true);
    EXPECT_EQ(guide().shuoming, 204);
    // Hiding the screen ends the guide without a tap, and the visit is still noted under a key
    // that ends in the guide's number.
    dorv().hide(kControlView);
    step();
    EXPECT_FALSE(guide().isGuiding || find("guideHole"));
    EXPECT_NE(dorv().getProxy<ActivityProxy>().getCommonActRed("isGuideServantDetailFirst204"), "");
}

TEST_F(GuideRunnerTest, EveryTableGuideCanBeReadToItsEnd) {
    for (const ValueView row : getConf("guide").items()) {
        dorv().command(GuideCommand::showGuide, row["id"].intOr(0), true);
        ASSERT_TRUE(guide().isGuiding) << row["id"].json();
        // The limit of 100 taps turns a guide that does not end into a failed assertion instead of
        // an endless loop.
        for (int taps = 0; taps < 100 && guide().isGuiding; ++taps) {
            EXPECT_THAT(overflowingTexts(), IsEmpty());
            // A story covers the hand, so its button is tried first.
            ASSERT_TRUE(tap(find("storyNext") ? "storyNext" : "guidePoint")) << row["id"].json();
            step();
        }
        ASSERT_FALSE(guide().isGuiding);
    }
}

}  // namespace
}  // namespace kingdom
