/*
 * Checks that animated figures and particles show what their files describe, mostly by reading
 * back pixels or the quads of the draw list. The fixtures write small pictures, atlases, skeletons
 * and plists, load them through the animation library or the create functions, and let time pass
 * before looking. Expected places follow from the numbers in those files, so a change to the
 * shared skeleton or atlas moves the results of many tests. Refused input is checked through null
 * or false results and the logged lines. The last two tests walk the packaged data instead and
 * load what they find there.
 */
#include <cmath>
#include <filesystem>
#include <functional>

#include <fmt/core.h>

#include "base/paths.h"
#include "base/string_tools.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/frame_animation.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/scene/shapes.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Pure colours tell the parts apart in a pixel: the body is red, the hand green and the glove
// blue.
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};

// A red body on the origin, and a hand 40 to the right of a shoulder that lies 60 above the origin.
constexpr std::string_view kAtlas = R"({
    "body": [1, 1, 2, 2,  40, 80, 20, 20], "hand": [5, 1, 2, 2,  80, 30, 20, 20], "glove": [9, 1, 2, 2,  80, 30, 20, 20]})";
// A list of numbers spreads over the duration, so walk moves 120 points evenly in its one second.
// An object names its own times, so wave holds the arm still until 0.1 s and has turned it by 90
// degrees at 0.5 s.
constexpr std::string_view kSkeleton = R"({
    "size": [200, 100], "origin": [50, 100],
    "bones": [{"name": "body", "at": [50, 100]}, {"name": "arm", "parent": "body", "at": [50, 40]}],
    "slots": ["body", {"name": "hand", "bone": "arm"}],
    "skins": {"gloved": {"hand": "glove"}},
    "animations": [
        {"name": "walk", "duration": 1, "ease": "linear", "bones": {"body": {"x": [0, 120]}}},
        {"name": "wave", "duration": 0.5, "loop": false, "bones": {"arm": {"rotate": {"0.1": 0, "0.5": -90}}}},
        {"name": "blink", "duration": 1, "slots": {"hand": {"part": ["glove", ""]}, "body": {"alpha": 0.5}}}]})";

// Writes the same skeleton text under two extensions, because skeleton animations are made from
// the .json and frame animations from the .ExportJson.
class AnimationTest : public StageTest {
protected:
    // Places on the stage at scale 1. y points up here but down in the skeleton: the hand's box,
    // 80 to 100 across and 30 to 50 down, has its middle at (90, 40), which is 40 right of and 60
    // above the origin at (50, 100).
    static constexpr Vec2 kFoot{100, 100};
    static constexpr Vec2 kHand = kFoot + Vec2(40, 60);
    // Turned by -90 degrees, the hand lies 40 above the shoulder instead of 40 to its right, so 60
    // + 40 = 100 above the foot.
    static constexpr Vec2 kRaisedHand = kFoot + Vec2(0, 100);

    AnimationTest() : StageTest({400, 400}) {
        Image picture(12, 4);
        // The colour changes every four columns: index 17 is column 5 of the second row, and 5 / 4
        // picks green. Each atlas part takes the middle two by two pixels of its block, which
        // leaves a border of the same colour around it.
        for (int index = 0; index < 48; ++index)
            picture.pixels[index] = std::array{kRed, kGreen, kBlue}[index % 12 / 4];
        writePicture("man.png", picture);
        dir.write("man.atlas", kAtlas);
        dir.write("man.json", kSkeleton);
        dir.write("man.ExportJson", kSkeleton);
    }

    // Gives the node to the scene and returns a reference to it there. The node must not be null,
    // so tests of files that fail to load call create directly.
    template <class T>
    T& show(std::unique_ptr<T> node) {
        node->setPosition(kFoot);
        node->setOnComplete([this](const std::string& name) { completed.push_back(name); });
        return scene().addChild(std::move(node));
    }

    SkeletonAnimation& skeleton(float scale = 1) {
        return show(SkeletonAnimation::create("man.json", "man.atlas", scale));
    }

    // The library has to be given the file before create can find the figure, which goes by the
    // file's name without its extension.
    FrameAnimation& frameAnimation() {
        director.animations().addFile("man.ExportJson");
        return show(FrameAnimation::create("man"));
    }

    /// How far the body has walked.
    float walked() { return director.buildDrawList().quads().front()[0].position.x - (kFoot.x - 10); }

    // Names in the order in which the completion handlers reported them.
    std::vector<std::string> completed;
};

TEST_F(AnimationTest, TracksCombineAndABoneCarriesItsChildren) {
    SkeletonAnimation& man = skeleton();
    EXPECT_THAT(pixel(kHand), IsColor(kGreen));

    man.setAnimation(0, "walk", true);
    man.setAnimation(1, "wave", false);
    // Walk is 0.75 into its second round, 0.75 * 120 = 90 points on. Wave ended at 0.5 s and holds
    // its last turn. Only wave is reported, since a looping animation does not complete.
    wait(1.75);
    const Image drawn = pixels();
    EXPECT_THAT(drawn.colorAt(kFoot + Vec2(90, 10)), IsColor(kRed));
    EXPECT_THAT(drawn.colorAt(kRaisedHand + Vec2(90, 0)), IsColor(kGreen));
    EXPECT_THAT(completed, ElementsAre("wave"));

    man.clearTracks();
    wait(0.1);
    // Clearing the tracks leaves the last pose standing instead of returning the figure to rest.
    EXPECT_NEAR(walked(), 90, 0.01);
}

TEST_F(AnimationTest, AFigureLeftUnposedOutOfViewShowsItsPoseOnceBack) {
    // Drawn out of view or not drawn at all, it is not posed in the update.
    for (const bool drawnMeanwhile : {false, true}) {
        SCOPED_TRACE(drawnMeanwhile ? "drawn meanwhile" : "not drawn meanwhile");
        SkeletonAnimation& man = skeleton();
        man.setAnimation(0, "walk", true);
        // walked() reads the first corner of the first quad, so the figure has to be the first
        // thing drawn, which is why it is removed at the end of each round.
        EXPECT_NEAR(walked(), 0, 0.01);
        man.setPosition({-1000, kFoot.y});
        for (int frame = 0; frame < 30; ++frame) {
            step();
            if (drawnMeanwhile) {
                EXPECT_THAT(director.buildDrawList().quads(), IsEmpty());
            }
        }
        // Brought back after the update, so that only drawing can catch up.
        man.setPosition(kFoot);
        // Thirty frames of a sixtieth of a second are half a round, 0.5 * 120 = 60 points.
        EXPECT_NEAR(walked(), 60, 0.01);
        wait(0.25);
        EXPECT_NEAR(walked(), 90, 0.01);
        man.removeFromParent();
    }
}

TEST_F(AnimationTest, AFigureWhosePartsStoodOutOfViewShowsThemWhereItsPoseBringsThem) {
    SkeletonAnimation& man = skeleton();
    man.setPosition({-100, kFoot.y});
    // At rest the hand reaches furthest right, to -100 + 50 = -50, so nothing is in view. Later
    // drawing has to judge the parts by their new pose, not by this one.
    EXPECT_THAT(director.buildDrawList().quads(), IsEmpty());
    // Walked 108 points, the body stands from -2 to 18.
    man.setAnimation(0, "walk", true);
    wait(0.9);
    EXPECT_THAT(pixel({8, kFoot.y + 10}), IsColor(kRed));
}

TEST_F(AnimationTest, SkinsPartsAlphaAndScaleChangeThePixels) {
    SkeletonAnimation& man = skeleton(2);
    const Vec2 hand = kFoot + (kHand - kFoot) * 2;
    ASSERT_TRUE(man.setSkin("gloved"));
    EXPECT_THAT(pixel(hand), IsColor(kBlue));

    man.setAnimation(0, "blink", true);
    wait(0.45);
    EXPECT_THAT(pixel(hand), IsColor(kBlue));
    // The two entries for the hand share the one second of blink, so it changes over at 0.5 s:
    // still drawn at 0.45 s and gone at 0.55 s.
    wait(0.1);
    EXPECT_THAT(pixel(hand), IsColor(kBlack));
    // At scale 2 the body is 40 high, so a point 30 up lies on it only if the scale took effect.
    // Half opacity over black gives 255 * 0.5, cut to 127.
    EXPECT_THAT(pixel(kFoot + Vec2(0, 30)), IsColor(Color(127, 0, 0)));
}

TEST_F(AnimationTest, AFigureWhoseOnePartJustReachesIntoTheViewIsDrawn) {
    // A stick 30 long from the origin, which is all that the figure's reach holds.
    dir.write("stick.atlas", R"({"stick": [1, 1, 2, 2,  0, 19, 30, 2]})");
    dir.write("stick.json", R"({"size": [40, 40], "origin": [0, 20], "bones": [{"name": "stick", "at": [0, 20]}],
        "slots": ["stick"], "animations": [{"name": "still", "duration": 1}]})");
    writePicture("stick.png", Image(4, 4, kWhite));
    struct Case {
        const char* how;
        Vec2 at;
        Vec2 scale;
        float degrees;  // clockwise
    };
    // Each puts the stick's end half a point into the view of 400 by 400.
    const Case cases[] = {
        {"from the left", {-29.5f, 200}, {1, 1}, 0},
        {"mirrored, from the right", {429.5f, 200}, {-1, 1}, 0},
        {"turned by a quarter, from above", {200, 429.5f}, {1, 1}, 90},
        {"mirrored and turned by a quarter, from below", {200, -29.5f}, {-1, 1}, 90},
    };
    // A stick along +x turned clockwise by 90 degrees points down, so from 429.5 its end is at
    // 399.5. Mirrored first, it points along -x and the same turn sends it up, from -29.5 to 0.5.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        SkeletonAnimation& stick = scene().addChild(SkeletonAnimation::create("stick.json", "stick.atlas"));
        stick.setPosition(test.at);
        stick.setScale(test.scale.x, test.scale.y);
        stick.setRotation(test.degrees);
        EXPECT_EQ(director.buildDrawList().quads().size(), 1u);
        stick.removeFromParent();
    }
}

TEST_F(AnimationTest, APartOfNoOpacityShowsNothingYetShapesAStencilAsAnyOther) {
    // The man, his hand held transparent.
    std::string skeleton(kSkeleton);
    // Cuts the text from the animation list to its very end, so the replacement has to close both
    // the list and the whole object.
    skeleton.replace(skeleton.find(R"("animations": [)"), std::string::npos,
                     R"("animations": [{"name": "unseen", "duration": 1, "slots": {"hand": {"alpha": 0}}}]})");
    dir.write("unseen.json", skeleton);
    SkeletonAnimation& man = show(SkeletonAnimation::create("unseen.json", "man.atlas"));
    man.setAnimation(0, "unseen", true);
    wait(0.1);
    EXPECT_THAT(pixel(kHand), IsColor(kBlack));
    EXPECT_THAT(pixel(kFoot + Vec2(0, 10)), IsColor(kRed));
    man.removeFromParent();

    // Transparent pixels count in a stencil's shape unless it tests their opacity.
    auto shape = SkeletonAnimation::create("unseen.json", "man.atlas");
    shape->setAnimation(0, "unseen", true);
    shape->setPosition(kFoot);
    scene().add<ClippingNode>(std::move(shape)).add<ColorLayer>(kWhite);
    EXPECT_THAT(pixel(kHand), IsColor(kWhite));
    EXPECT_THAT(pixel(kFoot + Vec2(0, 10)), IsColor(kWhite));
    // The point 60 to the left lies on no part, so black here shows that the layer really is
    // clipped and the white above comes from the stencil's shape.
    EXPECT_THAT(pixel(kFoot + Vec2(-60, 10)), IsColor(kBlack));
}

TEST_F(AnimationTest, AFigureMirroredOrTurnedByItsNodeShowsItsPartsWhereTheNodePlacesThem) {
    struct Case {
        const char* how;
        Vec2 scale;
        float degrees;  // clockwise
        Vec2 hand;      // from the foot
    };
    // At rest the hand is (40, 60) from the foot. Halving with both signs turned gives (-20, -30),
    // and a clockwise quarter turn sends (x, y) to (y, -x), here (60, -40).
    const Case cases[] = {
        {"mirrored", {-1, 1}, 0, {-40, 60}},
        {"mirrored and halved upside down", {-0.5f, -0.5f}, 0, {-20, -30}},
        {"turned by a quarter", {1, 1}, 90, {60, -40}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        SkeletonAnimation& man = skeleton();
        man.setScale(test.scale.x, test.scale.y);
        man.setRotation(test.degrees);
        EXPECT_THAT(pixel(kFoot + test.hand), IsColor(kGreen));
        man.removeFromParent();
    }
}

TEST_F(AnimationTest, AFigureBesideAnotherOfItsRigShowsItsOwnPose) {
    // A figure that stands as the one of its rig posed before it takes that one's parts. Each case differs from the
    // first figure in one thing that the pose depends on, and must draw as it would alone.
    struct Case {
        const char* how;
        float scale;
        std::function<void(SkeletonAnimation&)> start;
    };
    const auto walk = [](SkeletonAnimation& man) { man.setAnimation(0, "walk", true); };
    // After 0.3 s the first figure has walked 36 points. Twice the size gives 72 and half the
    // speed 18. The glove fills the same box as the hand, so the skin shows only in the texture
    // coordinates.
    const Case cases[] = {
        {"alike", 1, walk},
        {"of twice the size", 2, walk},
        {"in another skin", 1,
         [&](SkeletonAnimation& man) {
             walk(man);
             man.setSkin("gloved");
         }},
        {"at another speed", 1,
         [&](SkeletonAnimation& man) {
             walk(man);
             man.setTimeScale(0.5);
         }},
        {"waving too", 1,
         [&](SkeletonAnimation& man) {
             walk(man);
             man.setAnimation(1, "wave", false);
         }},
    };
    // The corners and texture coordinates of the last figure's two parts.
    const auto drawn = [&] {
        const QuadStore& quads = director.buildDrawList().quads();
        std::vector<Vec2> points;
        // The figure under test is added last and drawn last, so its two quads end the list. There
        // must be at least two, since the subtraction is unsigned.
        for (std::size_t index = quads.size() - 2; index < quads.size(); ++index) {
            for (const Vertex& corner : quads[index]) points.insert(points.end(), {corner.position, corner.uv});
        }
        return points;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        SkeletonAnimation& alone = skeleton(test.scale);
        test.start(alone);
        wait(0.3);
        // Taken at the same place and after the same time as the second run, so the two can be
        // compared exactly.
        const std::vector<Vec2> expected = drawn();
        alone.removeFromParent();

        // Added and started before the other, so that its pose is there to be taken when the other
        // is posed.
        SkeletonAnimation& first = skeleton();
        SkeletonAnimation& man = skeleton(test.scale);
        walk(first);
        test.start(man);
        wait(0.3);
        EXPECT_EQ(drawn(), expected);
        first.removeFromParent();
        man.removeFromParent();
    }
}

TEST_F(AnimationTest, AQueuedAnimationWaitsForTheRoundAndKeepsTheTimeLeftOver) {
    SkeletonAnimation& man = skeleton();
    man.setTimeScale(2);
    man.addAnimation(0, "blink", true);
    man.addAnimation(0, "wave", false);
    man.addAnimation(0, "walk", true);
    // At double speed the clock stands at 0.9, still in blink's first round of 1 s. The next 0.1 s
    // brings it to 1.1, so wave starts with 0.1 already played.
    director.update(0.45);
    EXPECT_EQ(man.currentAnimation(), "blink");
    director.update(0.1);
    EXPECT_EQ(man.currentAnimation(), "wave");
    // One update of 0.65 on the clock takes wave from 0.1 to 0.75. It ends at 0.5 and walk gets
    // the other 0.25, which is 30 points. Blink loops, so it gives way without a completion.
    director.update(0.325);
    EXPECT_NEAR(walked(), 30, 0.01);
    EXPECT_THAT(completed, ElementsAre("wave"));
}

TEST_F(AnimationTest, ACompletionHandlerMayReplaceItselfRestartAndFreeTheNode) {
    SkeletonAnimation& man = skeleton();
    // The reference may not be used once the node is freed, so its life is watched through a weak
    // handle.
    const Weak handle(&man);
    // The handler replaces itself while it runs and still reads name afterwards, so the node has
    // to keep the running handler and its argument alive until it returns.
    man.setOnComplete([&](const std::string& name) {
        man.setOnComplete([&](const std::string&) { man.detach(); });
        man.setAnimation(0, name, false);
        // Track 1 now ends in the same update as track 0, so the new handler takes the node away
        // while a second track is also due.
        man.setAnimation(1, name, false);
    });
    man.setAnimation(0, "wave", false);
    // Wave takes 30 frames and its restart 30 more: the node is still there after 59 and gone
    // after 60.
    step(59);
    EXPECT_TRUE(handle);
    step();
    EXPECT_FALSE(handle);
}

TEST_F(AnimationTest, ACloneWalksOnWithoutTheHandler) {
    SkeletonAnimation& man = skeleton();
    man.setAnimation(0, "walk", false);
    wait(0.5);
    // The clone carries on from 0.5 s. After 0.75 s more the walk, which does not loop here, is
    // past its end and held at 120. The original was removed before its own end, so it reports
    // nothing either.
    scene().addChild(man.clone());
    man.removeFromParent();
    wait(0.75);
    EXPECT_NEAR(walked(), 120, 0.01);
    EXPECT_THAT(completed, IsEmpty());
}

TEST_F(AnimationTest, UnknownNamesAreLoggedAndChangeNothing) {
    SkeletonAnimation& man = skeleton();
    man.setAnimation(0, "walk", true);
    EXPECT_FALSE(man.setAnimation(0, "fly", false));
    EXPECT_FALSE(man.setAnimation(-1, "wave", false));
    EXPECT_FALSE(man.setSkin("armoured"));
    // The file holds three animations, so index 3 is the first past the end.
    EXPECT_FALSE(frameAnimation().playWithIndex(3));
    EXPECT_EQ(man.currentAnimation(), "walk");
    EXPECT_THAT(log.lines(),
                ElementsAre(HasSubstr("fly"), HasSubstr("track -1"), HasSubstr("armoured"), HasSubstr("3")));
}

TEST_F(AnimationTest, AMalformedSkeletonGivesOneLineThatNamesItAndTheFault) {
    // Each row swaps one piece of the good skeleton for a bad one and gives words that the log
    // line must hold. Naming arm as its own parent is told as an unknown bone, the second bone
    // called body is told as bone 2, counting from 1, and 1e300 is more than a float can hold.
    const struct {
        std::string_view from, to, told;
    } faults[] = {
        {R"("skins")", R"(skins)", "line"},
        {R"("parent": "body")", R"("parent": "arm")", "no bone \"arm\""},
        {R"("name": "arm")", R"("name": "body")", "bone 2"},
        {R"("hand": "glove")", R"("hand": "mitten")", "no part \"mitten\""},
        {R"({"hand": {"part")", R"({"foot": {"part")", "no slot \"foot\""},
        {R"("rotate")", R"("turn")", "channel \"turn\""},
        {R"("duration": 0.5)", R"("duration": 0)", "duration"},
        {R"([0, 120])", R"([0, 1e300])", "number"},
        {R"([0, 120])", R"([])", "number"},
        {R"("0.1")", R"("soon")", "soon"},
        {kSkeleton, "[]", "no slots"},
    };
    for (const auto& fault : faults) {
        log.clear();
        // The same file is written again for each fault, so a failed load must not be remembered:
        // each create has to read the text anew.
        dir.write("man.json", replaceAll(kSkeleton, fault.from, fault.to));
        EXPECT_FALSE(SkeletonAnimation::create("man.json", "man.atlas")) << fault.to;
        EXPECT_THAT(log.lines(), ElementsAre(AllOf(HasSubstr("man.json"), HasSubstr(fault.told))));
    }
}

TEST_F(AnimationTest, ASkeletonLoadsOnceItsFilesHaveArrivedAndIsSharedUntilForgotten) {
    AnimationLibrary& library = director.animations();
    dir.write("late.json", kSkeleton);
    // The first failure names the atlas and the next one the picture. Neither may be kept, or the
    // load after the picture arrives would fail too.
    EXPECT_FALSE(library.skeleton("late.json", "late.atlas"));
    writeFile("late.atlas", kAtlas);
    EXPECT_FALSE(library.skeleton("late.json", "late.atlas"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("late.atlas"), HasSubstr("late.png")));

    writePicture("late.png", Image(12, 4, kRed));
    const RigPtr first = library.skeleton("late.json", "late.atlas");
    ASSERT_TRUE(first);
    // The same pointer shows that the loaded rig is shared rather than read again.
    EXPECT_EQ(library.skeleton("late.json", "late.atlas"), first);

    show(SkeletonAnimation::create("late.json", "late.atlas"));
    EXPECT_THAT(pixel(kHand), IsColor(kRed));
    writePicture("late.png", Image(12, 4, kBlue));
    // Forgetting the skeleton has to let go of its picture as well, or the new figure would still
    // be red. The first figure stays in the scene, beneath the new one.
    library.forgetSkeleton("late.json");
    show(SkeletonAnimation::create("late.json", "late.atlas"));
    EXPECT_THAT(pixel(kHand), IsColor(kBlue));
}

TEST_F(AnimationTest, AMovementLoopsAsItsFileSaysUnlessToldOtherwise) {
    using Loop = FrameAnimation::Loop;
    FrameAnimation& effect = frameAnimation();
    const struct {
        int index;
        Loop loop;
        bool ends;
    } cases[] = {
        {0, Loop::AsInFile, false}, {1, Loop::AsInFile, true}, {0, Loop::Once, true}, {1, Loop::Forever, false}};
    // Index 0 is walk, which loops in the file, and 1 is wave, which does not. In 2.5 s walk could
    // go round twice and wave five times, so the counts show that a single run reports once and a
    // looping one not at all.
    for (const auto& [index, loop, ends] : cases) {
        completed.clear();
        effect.playWithIndex(index, loop);
        wait(2.5);
        EXPECT_EQ(completed.size(), ends ? 1u : 0u) << index;
        EXPECT_NE(effect.isPlaying(), ends);
    }
}

TEST_F(AnimationTest, AFrameAnimationPausesAtAFrameAndOutlivesItsFile) {
    FrameAnimation& effect = frameAnimation();
    director.animations().removeFile("man.ExportJson");
    EXPECT_FALSE(FrameAnimation::create("man"));

    // Frame 15 at 60 frames a second is 0.25 s, or 30 points, and the wait shows that the figure
    // stays there. Play then starts from the beginning, which gives 60 and not 90.
    effect.gotoAndPause(15);
    wait(0.5);
    EXPECT_NEAR(walked(), 30, 0.01);
    effect.play("walk");
    wait(0.5);
    EXPECT_NEAR(walked(), 60, 0.01);

    // The origin lies 50 from the left edge of the figure's box, so anchoring it by the bottom
    // left corner moves everything 50 to the right: 60 + 50 = 110.
    effect.setAnchor(kAnchorBottomLeft);
    EXPECT_NEAR(walked(), 110, 0.01);
}

class ParticleTest : public StageTest {
protected:
    ParticleTest() : StageTest({400, 400}) { writePicture("dot.png", Image(4, 4, kWhite)); }

    // Writes dots.plist anew from the given numbers and loads it, giving null if the file is
    // refused. Start and end colour are the same, so a pixel's value does not depend on the
    // particle's age.
    std::unique_ptr<ParticleSystem> create(std::initializer_list<std::pair<std::string_view, double>> numbers,
                                           std::string_view colour = "#ff0000") {
        std::string keys = fmt::format(
            "<key>texture</key><string>dot.png</string>"
            "<key>startColor</key><string>{0}</string><key>endColor</key><string>{0}</string>",
            colour);
        for (const auto& [key, number] : numbers) keys += fmt::format("<key>{}</key><real>{}</real>", key, number);
        dir.write("dots.plist", fmt::format("<plist><dict>{}</dict></plist>", keys));
        return ParticleSystem::create("dots.plist");
    }
};

TEST_F(ParticleTest, AParticleFliesFallsGrowsAndBlendsAsTold) {
    ParticleSystem& dots = scene().addChild(
        create({{"burst", 2}, {"life", 2}, {"speed", 100}, {"gravityY", -100}, {"endSize", 40}}, "#400000"));
    dots.setPosition(100, 200);
    wait(1);
    // After 1 s the middle is at x = 100 + 100 and y = 200 - 100 / 2, so (200, 150). A point 8
    // away on both axes is covered and one 12 to the right is not, which puts the side between 16
    // and 24, about half the end size.
    EXPECT_THAT(pixel({208, 158}), IsColor(Color(64, 0, 0)));
    EXPECT_THAT(pixel({212, 150}), IsColor(kBlack));

    dots.setBlend(kAdditiveBlend);
    // Both particles of the burst lie on the same spot. Opaque, the upper one hides the lower and
    // gives 64; added together they give 128.
    EXPECT_THAT(pixel({200, 150}), IsColor(Color(128, 0, 0)));
}

TEST_F(ParticleTest, EmissionKeepsItsRateAndEndsWithItsDuration) {
    const Weak kept(&scene().addChild(create({{"rate", 21}, {"life", 1}, {"duration", 0.5}})));
    // The clone has the same numbers, so the two systems differ only in whether they remove
    // themselves.
    const Weak removed(&scene().addChild(cloneOf(*kept)));
    removed->setAutoRemoveOnFinish(true);
    wait(0.9);
    ASSERT_TRUE(removed);
    // Half a second at 21 a second is 10.5, so ten whole particles. The first came out at about
    // 0.05 s and lives for 1 s, so none has died yet.
    EXPECT_EQ(removed->particleCount(), 10u);

    // At 1.6 s even a particle let out at the very end, 0.5 s, has outlived its second, so both
    // systems are finished.
    wait(0.7);
    EXPECT_FALSE(removed);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->particleCount(), 0u);
}

TEST_F(ParticleTest, BadFilesAreLoggedAndWildNumbersAreHeld) {
    dir.write("cut.plist", "<plist><dict>");
    EXPECT_FALSE(ParticleSystem::create("absent.plist"));
    EXPECT_FALSE(ParticleSystem::create("cut.plist"));
    EXPECT_FALSE(create({{"life", 0}}));
    EXPECT_FALSE(create({{"life", 1}}, "red"));
    EXPECT_THAT(log.lines(),
                ElementsAre(HasSubstr("absent.plist"), HasSubstr("cut.plist"), HasSubstr("life"), HasSubstr("colour")));

    const ParticleSystem& flood = scene().addChild(create({{"life", 1e300}, {"rate", 1e300}, {"burst", 1e300}}));
    // One frame is enough to reach the limit, since the burst does not wait for the rate.
    step();
    EXPECT_EQ(flood.particleCount(), ParticleSystem::kMostParticles);
    EXPECT_THAT(log.lines().back(), AllOf(HasSubstr("dots.plist"), HasSubstr("bursts more than 1000")));

    // Settings made in code are held as well: this burst would take seconds to throw away.
    ParticleSettings settings{.texture = director.textures().load("dot.png"), .burst = 1 << 30, .life = {1, 0}};
    // Counted without any update, so the burst is let out, and has to be held, while the system is
    // being constructed.
    EXPECT_EQ(ParticleSystem(settings).particleCount(), ParticleSystem::kMostParticles);
}

using PackagedAnimations = StageTest;

/// A stage so wide that nothing of a figure in its middle is dropped as out of view.
class PackagedFigures : public StageTest {
protected:
    // Leaves 10000 points between the figure and the nearest edge.
    static constexpr float kSide = 20000;
    static constexpr Vec2 kMiddle{kSide / 2, kSide / 2};

    PackagedFigures() : StageTest({kSide, kSide}) {}

    /// Plays each animation of the figure through, and gives the first corner of a part beyond its reach.
    std::string firstBeyondReach(const std::string& skeleton, const std::string& atlas) {
        // Looks at thirty poses a second, so a part that strays only between two of them goes
        // unseen.
        constexpr double kStep = 1.0 / 30;
        const RigPtr rig = director.animations().skeleton(skeleton, atlas);
        if (!rig) return skeleton + " does not load";
        SkeletonAnimation& figure = scene().addChild(SkeletonAnimation::create(skeleton, atlas));
        figure.setPosition(kMiddle);
        std::string found;
        for (const Rig::Clip& clip : rig->clips) {
            figure.setAnimation(0, clip.name, true);
            // Once something is found the condition ends this loop and skips it for the remaining
            // clips, so the result keeps the first clip and time.
            for (double time = 0; time <= clip.duration && found.empty(); time += kStep) {
                for (const Quad& quad : director.buildDrawList().quads()) {
                    for (const Vertex& corner : quad) {
                        const Vec2 away = corner.position - kMiddle;
                        // The figure is neither scaled nor turned, so distances on the stage
                        // compare directly with the reach, a radius around its origin.
                        if (std::hypot(away.x, away.y) > rig->reach)
                            found = fmt::format("{} \"{}\" at {:.2f} s", skeleton, clip.name, time);
                    }
                }
                wait(kStep);
            }
        }
        figure.removeFromParent();
        return found;
    }
};

TEST_F(PackagedFigures, NoPartOfAnyPoseLiesBeyondItsFiguresReach) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(packagedDataDir())) {
        const std::filesystem::path atlas = entry.path().lexically_relative(packagedDataDir());
        const std::string skeleton = std::filesystem::path(atlas).replace_extension(".json");
        // A figure is an atlas with a .json of the same name beside it, and all other files are
        // passed over.
        if (atlas.extension() != ".atlas" || !std::filesystem::exists(packagedDataDir() + "/" + skeleton)) continue;
        EXPECT_EQ(firstBeyondReach(skeleton, atlas.string()), "");
        ++checked;
    }
    // Without this the test would pass on a data directory that holds no figures.
    EXPECT_GT(checked, 0);
}

TEST_F(PackagedAnimations, EveryOneLoads) {
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(packagedDataDir())) {
        const std::filesystem::path path = entry.path().lexically_relative(packagedDataDir());
        const std::string skeleton = std::filesystem::path(path).replace_extension(".json");
        if (path.extension() == ".ExportJson") {
            loaded += director.animations().addFile(path.string());
        } else if (path.extension() == ".atlas" && std::filesystem::exists(packagedDataDir() + "/" + skeleton)) {
            // The comparison adds 1 for a rig that loaded and 0 for null.
            loaded += director.animations().skeleton(skeleton, path.string()) != nullptr;
        } else if (path.extension() == ".plist" && path.parent_path().filename() == "particle") {
            loaded += ParticleSystem::create(path.string()) != nullptr;
        }
    }
    EXPECT_GT(loaded, 0);
    // The count only shows that something loaded. A single bad file is caught here, by the line
    // that its failure logs.
    EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace kingdom
