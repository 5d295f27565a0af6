/*
 * Drives the motion presets on a test scene and reads back positions, scales, opacities and
 * callback times. The fixture supplies one node and the list `calls`, and tests hand out noting()
 * callbacks that record in which frame they ran. A test starts a preset, moves time on with wait()
 * in seconds or step() in frames, then compares. Expected frames rest on 60 frames a second, so
 * one added frame of delay is enough to fail a test.
 */
#include "gameui/common/preset_actions.h"

#include "engine/animation/animation_library.h"
#include "engine/animation/frame_animation.h"
#include "engine/ui/progress.h"
#include "services/commands/sound_command.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::Pair;

class PresetActionsTest : public ToolkitTest {
protected:
    /// Its movement takes a second.
    FrameAnimation& addAnimation(Node& parent) {
        director.animations().addFile("armature/shouzhi.ExportJson");
        return parent.addChild(FrameAnimation::create("shouzhi"));
    }
    /// A callback that notes its name and frame in `calls`.
    std::function<void()> noting(std::string name) {
        // The name is captured by value because the callback runs long after the caller's string
        // is gone; the frame is read when it runs, not when it is made.
        return [this, name] { calls.emplace_back(name, director.frameCount()); };
    }

    Node& node = scene().add();
    std::vector<std::pair<std::string, int>> calls;
};

TEST_F(PresetActionsTest, PresetsPassThroughTheirKeyValues) {
    using Reading = float (*)(const Node&);
    const Reading scale = [](const Node& n) { return n.scale(); };
    const Reading y = [](const Node& n) { return n.y(); };
    const Reading turn = [](const Node& n) { return n.rotation(); };
    const Reading opacity = [](const Node& n) { return static_cast<float>(n.opacity()); };
    // Each row starts one preset on a fresh node. The waits add up: {2, 15}, {2, 0} reads at 2 and
    // at 4 seconds.
    const struct {
        std::function<void(Node*)> start;
        Reading read;
        std::vector<std::pair<double, float>> values;  // after each further wait
    } cases[] = {{[](Node* n) { repeatUpAndDown(n); }, y, {{2, 15}, {2, 0}, {2, 15}}},
                 {[](Node* n) { repeatScale(n); }, scale, {{1, 0.9}, {1, 1}, {1, 0.9}}},
                 {repeatScale2, scale, {{0.8, 1.1}, {0.8, 1}}},
                 {[](Node* n) { repeatScale3(n); }, scale, {{0.8, 1}, {0.8, 0.8}}},
                 {[](Node* n) { repeatScale4(n); }, scale, {{0.8, 0.45}, {0.8, 0.5}}},
                 {[](Node* n) { repeScale(n, {.time = 0.3, .x = 2}); }, scale, {{0.3, 2}, {0.8, 1}}},
                 {repeatRotateCircle, turn, {{3, 90}}},
                 {repeatShake, turn, {{0.05, 13.83}, {0.75, 0}}},
                 {repeatTintToGray, opacity, {{1, 150}, {1, 30}}},
                 {ScaleSmall, scale, {{0.2, 0.95}}},
                 {ScaleRecover, scale, {{0.2, 1}}},
                 {[](Node* n) { repeatTintToGray(n), stopFadeAction(n); }, opacity, {{1, 0}}},
                 {runBossWinTextScale, scale, {{0, 0}, {0.7, 1}}},
                 {repeatFade, opacity, {{1, 255}, {0.5, 0}, {1, 0}}},
                 {moveDownAndFadeIn, opacity, {{0, 0}, {0.6, 255}}},
                 {moveDownAndFadeIn, y, {{0.6, -50}}},
                 {[](Node* n) { moveUpAndFadeOut(n, 1); }, y, {{1, 0}, {0.8, 150}, {0.4, 0}}},
                 {[](Node* n) { stampAction(n); }, scale, {{0, 1.5}, {0.2, 0.5}}}};
    // The stamp sends this command, as the next test shows, so it gets a handler that does
    // nothing.
    hub.define(SoundCommand::sealsomething, [] {});
    for (const auto& entry : cases) {
        SCOPED_TRACE(&entry - cases);
        // Presets have to accept a null node and simply return.
        entry.start(nullptr);
        Node& item = scene().add();
        // Starting at half size tells fixed key values from relative ones: repeatScale goes to 0.9
        // whatever the node had, while repeatScale4 goes to 0.9 * 0.5 = 0.45 and stampAction
        // settles back at 0.5.
        item.setScale(0.5);
        entry.start(&item);
        for (const auto& [seconds, value] : entry.values) {
            wait(seconds);
            // Opacity is a whole number, so it may be off by one. Comparing `read` with `opacity`
            // works because Reading is a plain function pointer; a std::function could not be
            // compared like this.
            EXPECT_NEAR(entry.read(item), value, entry.read == opacity ? 1 : 0.001);
        }
    }
}

TEST_F(PresetActionsTest, StampsSoundAndCallBackOnTime) {
    hub.define(SoundCommand::sealsomething, noting("sound"));
    stampAction(&node, noting("old"));
    wait(1);
    newStampAction(&node, noting("new"));
    wait(1);
    // The first stamp sounds and calls back together after 0.3 seconds, frame 18. The second
    // starts at frame 60: its sound comes 0.2 seconds later at 72, its callback 0.9 seconds later
    // at 114.
    EXPECT_THAT(calls, ElementsAre(Pair("sound", 18), Pair("old", 18), Pair("sound", 72), Pair("new", 114)));

    // The fade ends by destroying the node, so `node` must not be used after this wait; the weak
    // pointer shows that it is gone.
    const Weak<Node> fading = &node;
    delayAndFadeOut(&node, 0.2);
    wait(1);
    EXPECT_FALSE(fading);
}

TEST_F(PresetActionsTest, TweensCountFramesAndEndExactly) {
    runActionNodeOpacity(&node, 0, 0.5, 0, noting("out"));
    // Fifteen updates of a whole second each count as only 15 of the tween's 30 frames, which
    // leaves the opacity at half of 255.
    for (int frame = 0; frame < 15; ++frame) director.update(1);
    EXPECT_EQ(node.opacity(), 127);
    step(20);
    EXPECT_THAT(calls, ElementsAre(Pair("out", 31)));

    // 0.11 seconds is 6.6 frames, and still the end value must be exactly 255. In the second round
    // the opacity stands at 255 beforehand, so the 0 read right after the call shows that the
    // start value is set at once, before the delay of 0.1 runs out.
    for (const double seconds : {0.0, 0.11}) {
        runActionNodeOpacity(&node, 0.1, seconds, 255);
        EXPECT_EQ(node.opacity(), 0);
        wait(0.5);
        EXPECT_EQ(node.opacity(), 255);
    }

    runActionNodeOpacity(&node, 0, 0.2, 100, noting("replaced"));
    step();
    // Starting the skew drops the opacity tween still under way: the opacity stays at 255 instead
    // of going to 100, and "replaced" is not called.
    runActionNodeSkew(&node, 0.5, 30, -60);
    step(15);
    EXPECT_EQ(node.rotationSkew(), Vec2(15, -30));
    // The tween has 30 frames and finishes in the 31st, as "out" did above; then it also takes its
    // update off the node.
    step(16);
    EXPECT_EQ(node.rotationSkew(), Vec2(30, -60));
    EXPECT_FALSE(node.hasUpdate());
    EXPECT_EQ(node.opacity(), 255);
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(PresetActionsTest, ABarGoesRoundWhenItsTargetLiesBehind) {
    // Without `reverse` the bar only grows, so 70 to 30 runs up to 100 and on from 0. At (70 - 30)
    // / 60 points a frame it stands at 90 after 30 frames, needs 90 frames for its 60 points, and
    // ends in the 91st. With equal ends it makes a full round.
    const struct {
        double from, to, speed;
        bool reverse;
        int frames;
        double after30;
    } cases[] = {{30, 70, 1, false, 60, 50}, {30, 70, 2, false, 30, 70}, {70, 30, 1, false, 91, 90},
                 {50, 50, 1, false, 61, 0},  {70, 30, 1, true, 60, 50},  {30, 70, 1, true, 91, 10},
                 {30, 70, 0, false, 1, 70}};
    for (const auto& [from, to, speed, reverse, frames, after30] : cases) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        LoadingBar& bar = scene().add<LoadingBar>();
        bar.setPercent(from);
        calls.clear();
        // The frame count runs on from case to case, so arrival is measured from here.
        const int start = static_cast<int>(director.frameCount());
        loadingTo(&bar, to, speed, reverse, noting("there"));
        step(30);
        EXPECT_NEAR(bar.percent(), after30, 1e-6);
        step(70);
        EXPECT_THAT(calls, ElementsAre(Pair("there", start + frames)));
        EXPECT_EQ(bar.percent(), to);
    }

    const Weak<LoadingBar> freed = &scene().add<LoadingBar>();
    // The callback destroys the bar that is calling it, so loadingTo must not touch the bar
    // afterwards.
    loadingTo(freed.get(), 0, 9, true, [&] { freed->detach(); });
    wait(1);
    EXPECT_FALSE(freed);
}

TEST_F(PresetActionsTest, SlidesStartOneAfterAnother) {
    const std::vector<Node*> nodes{&scene().add(), &scene().add(), &node};
    // The delays are 0.1, 0.2 and 0.3 seconds, so even the first node waits. After 0.3 seconds it
    // has moved for 0.2 of its 0.5 seconds, from 100 to 60, and the third is about to start. The
    // callback comes once, for the last node, at 0.3 + 0.5 seconds, frame 48.
    NodeLRMoveIn(nodes, 0.5, 100, 0.1, -1, [&](Node& last) { noting (&last == &node ? "last" : "other")(); });
    wait(0.3);
    EXPECT_NEAR(nodes[0]->x(), 60, 0.01);
    EXPECT_NEAR(nodes[2]->x(), 100, 0.01);
    wait(1);
    EXPECT_THAT(calls, ElementsAre(Pair("last", 48)));

    NodeLRMove({&node}, 0.5, 100, 0.5, 2);
    // The node rests at 0 after the first slide, and a plain delay of 0.5 seconds would still hold
    // it there now.
    wait(0.4);
    EXPECT_GT(node.x(), 0) << "the wait is eased too";
    wait(0.6);
    EXPECT_EQ(node.x(), 100);
}

TEST_F(PresetActionsTest, TheCarouselTurnsByItselfOrByItsCaller) {
    const std::vector pool{&addAnimation(node), &addAnimation(node)};
    const auto shown = [&] { return std::vector{pool[0]->isVisible(), pool[1]->isVisible()}; };
    carouselAni(pool, 0);
    wait(1.5);
    EXPECT_THAT(shown(), ElementsAre(false, true));
    wait(1);
    EXPECT_THAT(shown(), ElementsAre(true, false));

    std::vector<FrameAnimation*> started;
    // Given a callback, the carousel no longer turns by itself: it reports each animation it
    // starts and waits for endCall(). Starting it anew also ends the turning begun above, or the
    // second animation would be showing by now.
    carouselAni(pool, 0, [&](FrameAnimation& animation) { started.push_back(&animation); });
    wait(1.5);
    EXPECT_THAT(shown(), ElementsAre(true, false));
    pool[0]->attachment<CarouselTurn>()->endCall();
    EXPECT_EQ(started, pool);

    // A pool of one has nothing to change to and repeats its only animation.
    carouselAni({pool[0]}, 0);
    wait(2.5);
    EXPECT_TRUE(pool[0]->isVisible() && pool[0]->isPlaying());
}

TEST_F(PresetActionsTest, ThePointOfAMoverKeepsMoving) {
    EXPECT_FLOAT_EQ(getAngleByPos({}, {-10, 0}), 180);
    // The returned point is shared with the mover, not a snapshot: it is read after the steps and
    // still equals the node's position. An angle of 90 degrees leads straight up, so x stays 5.
    const auto point = runDirMove(&node, {5, 0}, getAngleByPos({}, {0, 10}), 6);
    step(9);
    EXPECT_LT(point->distanceTo({5, 100}), 0.01);
    EXPECT_EQ(node.position(), *point);
}

TEST_F(PresetActionsTest, ArrowsFlowUntilTheFirstArrives) {
    FrameAnimation& ring = addAnimation(node);
    node.attach<ArrowRing>().quan = &ring;
    showArrowFromHereToThere(&node, {}, {700, 0, 10, 10});
    wait(0.5);
    // A second call clears the arrows of the first, leaving only the ring and the new "end". The
    // target's centre has x 90 + 20 / 2 = 100, the same as the start, so the arrow points straight
    // up, which is a rotation of -90.
    showArrowFromHereToThere(&node, {100, 100}, {90, 470, 20, 20});
    ASSERT_EQ(node.childCount(), 2);
    EXPECT_NEAR(node.childByName("end")->y(), 166.67, 0.01);
    EXPECT_FLOAT_EQ(node.childByName("end")->rotation(), -90);

    wait(0.9);
    EXPECT_TRUE(ring.isVisible());
    EXPECT_EQ(node.childCount(), 8);
    EXPECT_NEAR(node.childAt(1).y() - node.childAt(2).y(), 42, 2);
    wait(1.2);
    EXPECT_FALSE(ring.isVisible());
    // The ring is a child of the same node, so clearing the arrows must spare it; it is hidden,
    // not removed.
    EXPECT_THAT(node.children(), ElementsAre(&ring));
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

}  // namespace
}  // namespace kingdom::UICommon
