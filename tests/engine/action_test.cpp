#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "engine/action/action_runner.h"
#include "engine/action/actions.h"
#include "engine/scheduler.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using namespace act;
using testing::ElementsAre;
using testing::FloatNear;

/// An action that moves a node, made anew for each node that plays it, and where the node stands as it begins.
struct MovesFrom {
    const char* name;
    Vec2 start;
    ActionPtr (*make)();
};

class ActionTest : public StageTest {
protected:
    /// Notes the frame in which it runs.
    ActionPtr mark() {
        return call([this] { frames.push_back(director.frameCount()); });
    }

    /// Steps up to `frames` frames, and gives the first in which the two nodes stand apart by as much as a bit, or -1.
    int firstFrameApart(const Node& one, const Node& other, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            step();
            if (std::bit_cast<std::uint64_t>(one.position()) != std::bit_cast<std::uint64_t>(other.position())) {
                return frame;
            }
        }
        return -1;
    }

    Node& node = scene().add();
    std::vector<std::uint64_t> frames;
};

TEST_F(ActionTest, EachActionPassesItsMiddleAndLandsExactly) {
    struct Case {
        const char* name;
        ActionPtr action;
        float (*read)(const Node&);
        float middle;
        float end;
    };
    const auto x = [](const Node& node) { return node.x(); };
    const auto y = [](const Node& node) { return node.y(); };
    const auto scaleY = [](const Node& node) { return node.scaleY(); };
    const auto rotation = [](const Node& node) { return node.rotation(); };
    const auto opacity = [](const Node& node) { return static_cast<float>(node.opacity()); };
    const auto slide = [] { return moveTo(1, {110, 0}); };
    Case cases[] = {
        {"moveTo", moveTo(1, {0.3, 0}), x, 5.15, 0.3},
        {"moveBy", moveBy(1, {-20, 0}), x, 0, -10},
        {"jumpTo", jumpTo(1, {0, 40}, 100), y, 120, 40},
        {"two jumps", jumpBy(1, {0, 40}, 100, 2), y, 20, 40},
        {"scaleTo", scaleTo(1, 1, 0.1), scaleY, 1.05, 0.1},
        {"scaleBy", scaleBy(1, 3), scaleY, 4, 6},
        {"rotateTo goes the short way", rotateTo(1, 10), rotation, 0, 10},
        {"rotateBy", rotateBy(1, -720), rotation, -10, -370},
        {"fadeTo", fadeTo(1, 54), opacity, 154, 54},
        {"back out", easeBackOut(slide()), x, 118.77, 110},
        {"back in", easeBackIn(slide()), x, 1.23, 110},
        {"sine in", easeSineIn(slide()), x, 39.29, 110},
        {"sine out", easeSineOut(slide()), x, 80.71, 110},
        {"sine in and out", easeSineInOut(slide()), x, 60, 110},
        {"rate in", easeIn(slide(), 2), x, 35, 110},
        {"rate out", easeOut(slide(), 3), x, 89.37, 110},
        {"reverse", reverse(sequence(easeIn(moveBy(0.6, {36, 0}), 2), delay(0.4))), x, -1, -26},
        {"moves add up", parallel(moveBy(1, {10, 0}), moveBy(0.25, {100, 0})), x, 115, 120},
        {"repeat", repeat(moveBy(0.25, {5, 0}), 4), x, 20, 30},
    };
    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        Node& subject = scene().add();
        subject.setPosition(10, 0);
        subject.setScale(2);
        subject.setRotation(350);
        subject.runAction(std::move(test.action));
        director.update(0.5);
        EXPECT_NEAR(test.read(subject), test.middle, 0.01);
        director.update(0.7);
        EXPECT_EQ(test.read(subject), test.end);
        EXPECT_EQ(subject.actionCount(), 0u);
    }
}

TEST_F(ActionTest, SequencesKeepTimeAndALongFrameSkipsNoStep) {
    node.runAction(
        sequence(mark(), delay(0.3), mark(), moveBy(0.1, {5, 0}), mark(), hide(), moveBy(0.1, {5, 0}), mark()));
    step(20);
    director.update(10);
    EXPECT_THAT(frames, ElementsAre(1, 18, 21, 21));
    EXPECT_EQ(node.x(), 10);
    EXPECT_FALSE(node.isVisible());
}

TEST_F(ActionTest, EndlessRoundsDoNotDriftAndEmptyOnesTurnOnceAFrame) {
    int turns = 0;
    node.runAction(repeatForever(sequence(mark(), delay(0.025))), 1);
    node.runAction(repeatForever(call([&] { ++turns; })));
    step(600);
    EXPECT_EQ(frames.size(), 401u);
    EXPECT_EQ(turns, 600);

    node.stopActionByTag(1);
    EXPECT_FALSE(node.hasAction(1));
    step(10);
    EXPECT_EQ(frames.size(), 401u);
    EXPECT_EQ(turns, 610);
}

TEST_F(ActionTest, ASwingTurnsOnTimeEveryRoundAndTakesInMovesMadeMeanwhile) {
    Node& eased = scene().add();
    for (Node* subject : {&node, &eased}) {
        ActionPtr swing = sequence(moveBy(1, {40, 0}), moveBy(1, {-40, 0}));
        subject->runAction(repeatForever(subject == &eased ? easeSineIn(std::move(swing)) : std::move(swing)));
    }
    step(30);
    EXPECT_NEAR(node.x(), 20, 0.01);
    step(30);
    EXPECT_NEAR(node.x(), 40, 0.01);
    step(15);
    EXPECT_NEAR(node.x(), 30, 0.01);

    node.setX(node.x() + 100);  // a move by another hand, which the swing adds to
    step(45);
    EXPECT_NEAR(node.x(), 100, 0.01);
    step(10 * 120 + 30);
    EXPECT_NEAR(node.x(), 120, 0.01);
    // A quarter into its round of two seconds, bent by the ease.
    EXPECT_NEAR(eased.x(), 40 * 2 * (1 - std::cos(0.25 * std::numbers::pi / 2)), 0.01);
}

TEST_F(ActionTest, RepeatedSequencesPlaceTheirNodesToTheBitInEveryFrame) {
    // Legs that frames of a sixtieth of a second do not divide, so that every hand-over carries time over; nested
    // repeats and sequences; and a node that another hand moves meanwhile. The fingerprints are of the positions that
    // these actions gave when they were written, frame by frame.
    struct Case {
        const char* name;
        ActionPtr action;
        std::uint64_t fingerprint;
    };
    Case cases[] = {
        {"swing", repeatForever(sequence(moveBy(0.71, {33.3f, -7}), moveBy(1.29, {-33.3f, 7}))), 14799748072256935812u},
        {"three legs", repeat(sequence(moveTo(0.443, {90, 10}), moveBy(0.557, {-12.5f, 3}), delay(0.09)), 12),
         3775868386253442762u},
        {"repeat in a sequence",
         repeatForever(sequence(repeat(moveBy(0.353, {1.1f, 2.2f}), 3), moveBy(0.41, {-3.3f, -6.6f}))),
         7990333299412740799u},
        {"whole seconds", repeatForever(sequence(moveBy(1, {-27, 31}), moveBy(1, {27, -31}))), 17287018840515265302u},
        {"nested repeats", repeatForever(repeat(sequence(moveBy(0.26, {5, 0}), moveBy(0.24, {-5, 0})), 2)),
         12099305533086686956u},
        // Rounds of plain moves, which a chain walks by their glides, against the same walked by each action's own
        // functions: legs and rounds that end within one frame, moves to a place among moves by, a chain of one move
        // repeated, sequences that end, and an ease that bends a whole repeat.
        {"legs shorter than a frame",
         repeatForever(sequence(moveBy(0.006, {0.5f, 1}), moveTo(0.011, {3, -2}), moveBy(0.0045, {-0.25f, 0.75f}))),
         15448232252465848152u},
        {"one move repeated", repeat(moveBy(0.23, {1.5f, -0.5f}), 7), 7352585588187774249u},
        {"sequences in a sequence that ends",
         sequence(sequence(moveBy(0.37, {9.5f, -4}), moveTo(0.52, {-6, 21})),
                  sequence(moveBy(0.41, {2.25f, 3}), moveBy(0.19, {-1, 0.5f}), moveTo(0.3, {4, 4}))),
         13889025014566968076u},
        {"an eased repeat", easeSineInOut(repeat(sequence(moveBy(0.4, {7, 1}), moveBy(0.6, {-7, -1})), 5)),
         5860008198729776245u},
    };
    for (Case& each : cases) {
        Node& subject = scene().add();
        subject.setPosition({12.25f, 40.5f});
        subject.runAction(std::move(each.action));
        // Each coordinate's bits folded in by the 64-bit FNV-1a step.
        constexpr std::uint64_t kFoldStart = 14695981039346656037u;
        constexpr std::uint64_t kFoldPrime = 1099511628211u;
        std::uint64_t fingerprint = kFoldStart;
        const auto take = [&](float value) {
            fingerprint = (fingerprint ^ std::bit_cast<std::uint32_t>(value)) * kFoldPrime;
        };
        for (int frame = 0; frame < 1500; ++frame) {
            if (frame == 700) subject.setX(subject.x() + 3.75f);  // a move by another hand, which a move by takes in
            step();
            take(subject.x());
            take(subject.y());
        }
        EXPECT_EQ(fingerprint, each.fingerprint) << each.name;
        subject.removeFromParent();
    }
}

TEST_F(ActionTest, AMoveThatTheRunnerStepsInItsPlaceStandsWhereItsOwnSeekPutsIt) {
    // Held in a parallel, which the runner cannot step past, each move is sought by its own function in every frame.
    // Moves that pass through the origin, where a position is finest: one that a frame's time over the duration puts
    // there exactly, and the time times one over the duration a hair off it.
    const MovesFrom cases[] = {
        {"a move to a place",
         {-5, 0},
         [] {
             return moveTo(0.51, {4, 0});
         }},
        {"a move by an offset",
         {-20, 0},
         [] {
             return moveBy(0.52, {24, 0});
         }},
        {"a leg of a sequence",
         {0, 0},
         [] {
             return sequence(moveTo(0.15, {-20, 0}), moveBy(0.52, {24, 0}));
         }},
        {"a round of a repeat",
         {-20, 0},
         [] {
             return repeat(moveBy(0.52, {24, 0}), 3);
         }},
    };
    for (const MovesFrom& each : cases) {
        SCOPED_TRACE(each.name);
        Node& stepped = scene().add();
        Node& sought = scene().add();
        for (Node* subject : {&stepped, &sought}) subject->setPosition(each.start);
        stepped.runAction(each.make());
        sought.runAction(parallel(each.make()));
        EXPECT_EQ(firstFrameApart(stepped, sought, 120), -1);
        stepped.removeFromParent();
        sought.removeFromParent();
    }
}

TEST_F(ActionTest, AChainOfMovesThatTheRunnerStepsStandsWhereAFreshSeekOfItPutsItInEveryFrame) {
    // Moves within repeats and sequences, which the runner steps in their place between hand-overs, against the same
    // action begun anew on a node at the same start and sought once at the run's time, in every frame. Each passes
    // through the origin, where a position is finest and the last bit of a time shows, at times that some of the
    // frames reach. Each lasts longer than the frames, since a seek past the end overshoots where the run lands.
    const MovesFrom nestings[] = {
        {"a repeat of a sequence",
         {-20, 0},
         [] {
             return repeat(sequence(moveBy(0.52, {24, 0}), moveBy(0.52, {-24, 0})), 20);
         }},
        {"an endless repeat of a sequence",
         {-20, 0},
         [] {
             return repeatForever(sequence(moveBy(0.6, {24, 0}), moveBy(0.6, {-24, 0})));
         }},
        {"a sequence within a sequence",
         {0, -10},
         [] {
             return sequence(
                 moveBy(0.45, {0, 4}),
                 sequence(moveTo(0.3, {-20, 0}), moveBy(0.52, {24, 0}), moveTo(0.4, {-5, 0}), moveBy(0.51, {9, 0})),
                 delay(30));
         }},
        {"moves by an offset and to a place",
         {-20, 0},
         [] {
             return repeatForever(
                 sequence(moveBy(0.45, {24, 0}), moveTo(0.35, {-5, 0}), moveTo(0.51, {4, 0}), moveBy(0.52, {-24, 0})));
         }},
        {"repeats within a repeat",
         {-20, 0},
         [] {
             return repeatForever(repeat(sequence(moveBy(0.26, {24, 0}), moveBy(0.24, {-24, 0})), 3));
         }},
        {"moves among steps of other kinds",
         {-20, 0},
         [] {
             return repeatForever(sequence(delay(0.1), moveBy(0.52, {24, 0}), scaleTo(0.15, 1), moveTo(0.3, {-20, 0})));
         }},
    };
    // Frames that divide the legs, so that the origin falls on one, frames that do not, and uneven ones.
    const double frameLengths[] = {1.0 / 60, 1.0 / 30, 1.0 / 144, 0.0173};
    constexpr double kSeconds = 12;
    Node& sought = scene().add();
    const auto seekAnew = [&](const MovesFrom& nesting, double time) {
        sought.setPosition(nesting.start);
        ActionRun run{&sought, nesting.make()};
        run.spot = &sought.spot();
        run.action->begin(run);
        run.action->seek(run, time);
        return std::bit_cast<std::uint64_t>(sought.position());
    };
    for (const MovesFrom& nesting : nestings) {
        for (const double frameLength : frameLengths) {
            SCOPED_TRACE(testing::Message() << nesting.name << ", frames of " << frameLength << " s");
            Node& stepped = scene().add();
            stepped.setPosition(nesting.start);
            stepped.runAction(nesting.make());
            double time = 0;
            int differs = -1;
            for (int frame = 0; time < kSeconds && differs < 0; ++frame) {
                director.update(frameLength);
                time += frameLength;
                if (std::bit_cast<std::uint64_t>(stepped.position()) != seekAnew(nesting, time)) differs = frame;
            }
            EXPECT_EQ(differs, -1);
            stepped.removeFromParent();
        }
    }
}

TEST_F(ActionTest, TwoMovesOfOneNodeThatTheRunnerStepsInTheirPlaceStandWhereAParallelOfThemPutsIt) {
    // Each run's move is moved by the other in every frame: a move by an offset takes in the other's moves, a move to a
    // place does not. Held in a parallel, the same moves are sought by their own functions, in the same order. The
    // second is by an offset, which as a run of its own begins where the first frame's first move put the node, and in
    // the parallel begins where both began and takes in that move: the same, as the move is a difference without
    // rounding.
    struct Case {
        const char* name;
        ActionPtr (*first)();
        ActionPtr (*second)();
    };
    const Case cases[] = {
        {"two moves by an offset",
         [] {
             return moveBy(0.52, {24, 0});
         },
         [] {
             return moveBy(0.37, {-7, 3.5f});
         }},
        {"a move to a place, then one by an offset",
         [] {
             return moveTo(0.51, {4, 0});
         },
         [] {
             return moveBy(0.45, {-24, 5});
         }},
        {"rounds of a repeat under a longer move",
         [] {
             return repeat(moveBy(0.26, {5, 1}), 3);
         },
         [] {
             return moveBy(0.6, {-3.3f, 2});
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Node& stepped = scene().add();
        Node& sought = scene().add();
        for (Node* subject : {&stepped, &sought}) subject->setPosition({-20, 0});
        stepped.runAction(each.first());
        stepped.runAction(each.second());
        sought.runAction(parallel(each.first(), each.second()));
        EXPECT_EQ(firstFrameApart(stepped, sought, 60), -1);
        EXPECT_NE(stepped.position(), Vec2(-20, 0));
        stepped.removeFromParent();
        sought.removeFromParent();
    }
}

TEST(LanesTest, AStepComparesTheRunsTimeWithABoundAsTheHandOverComparesItWithTheEnd) {
    // Ends far above the tolerance and at it, where the bound lies far more doubles below it; the origin and below it;
    // a sum of legs; ends so large that the tolerance is lost in them; and the largest of either sign. Every time a few
    // doubles either side of the bound and of the end less the tolerance.
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kLargest = std::numeric_limits<double>::max();
    const double ends[] = {0, -0.25,    1e-7, kTimeTolerance, 1.5e-6,   0.71 + 1.29, 1.0 / 3,
                           2, 600.0001, 1e12, 1e300,          kLargest, -kLargest};
    for (const double end : ends) {
        const double bound = Lanes::stepsBefore(end);
        for (const double around : {bound, end - kTimeTolerance}) {
            double time = around;
            for (int below = 0; below < 4; ++below) time = std::nextafter(time, -kInfinity);
            for (int step = 0; step < 9; ++step, time = std::nextafter(time, kInfinity)) {
                EXPECT_EQ(time < bound, time + kTimeTolerance < end) << "end " << end << ", time " << time;
            }
        }
    }
    // A glide without end, and none at all.
    for (const double time : {0.0, 1e300}) {
        EXPECT_LT(time, Lanes::stepsBefore(kInfinity));
        EXPECT_FALSE(time < Lanes::stepsBefore(-kInfinity));
    }
}

TEST_F(ActionTest, ANodeOutOfTheSceneHoldsItsRunsTimeAndGoesOnWhereItLeftOff) {
    // The same swing on two nodes, the second started as many frames late as the first then spends out of the scene,
    // with legs that frames do not divide: once back, the first stands where the second does, to the bit, in every
    // frame.
    constexpr int kLate = 37;
    constexpr int kOutAt = 50;
    const auto swing = [] { return repeatForever(sequence(moveBy(0.71, {33.3f, -7}), moveTo(0.53, {5, 9}))); };
    Node& late = scene().add();
    node.setPosition({12.25f, 40.5f});
    late.setPosition(node.position());
    node.runAction(swing());
    step(kLate);
    late.runAction(swing());
    step(kOutAt - kLate);
    std::unique_ptr<Node> out = node.detach();
    const Vec2 left = out->position();
    step(kLate);
    EXPECT_EQ(out->position(), left);
    Node& back = scene().addChild(std::move(out));
    for (int frame = 0; frame < 200; ++frame) {
        step();
        ASSERT_EQ(back.position(), late.position()) << frame;
    }
}

TEST_F(ActionTest, AFrameThatTakesNoTimeMovesNothing) {
    // From the origin, where a glide shown a hair before its start would stand off zero; each hand-over between the
    // legs is followed by a frame of no time.
    for (const double leg : {1.0, 0.7, 0.25}) {
        SCOPED_TRACE(leg);
        Node& subject = scene().add();
        subject.runAction(repeatForever(sequence(moveBy(leg, {40, -20}), moveBy(leg, {-40, 20}))));
        for (int frame = 0; frame < 300; ++frame) {
            step();
            const Vec2 stood = subject.position();
            director.update(0);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(subject.position()), std::bit_cast<std::uint64_t>(stood)) << frame;
        }
        subject.removeFromParent();
    }
}

TEST_F(ActionTest, AnEaseBendsAWholeSequenceAndItsLastCallWaitsForTheEnd) {
    node.runAction(easeBackOut(sequence(delay(0.5), mark(), moveTo(0.5, {100, 0}), mark())));
    step(35);
    EXPECT_GT(node.x(), 115);
    step(40);
    EXPECT_THAT(frames, ElementsAre(8, 60));
    EXPECT_EQ(node.x(), 100);
}

TEST_F(ActionTest, ACallMayStopItsOwnActionAndStartAnother) {
    const auto restart = [&] {
        node.stopAllActions();
        node.runAction(sequence(delay(0.1), mark(), removeSelf(), mark()));
    };
    node.runAction(parallel(sequence(call(restart), mark()), moveTo(0, {9, 9})));
    step();
    EXPECT_EQ(node.position(), Vec2());
    step(20);
    EXPECT_THAT(frames, ElementsAre(7));
    EXPECT_EQ(scene().childCount(), 0u);
}

TEST_F(ActionTest, ANodeFreedByItsOwnActionIsNotTouchedAgain) {
    node.runAction(sequence(call([&] { node.detach().reset(); }), moveBy(0, {1, 1}), mark()));
    step(2);
    EXPECT_THAT(frames, ElementsAre());
}

TEST_F(ActionTest, AnActionGivenToARemovedNodeNeverSteps) {
    // A removed node lives until its frame ends, and what still holds it may give it an action, or a child that is
    // given one: their runs have ended with the node. So has one given from a call that has just removed its node.
    Node& removed = scene().add();
    Node& child = removed.add();
    removed.removeFromParent();
    Node& addedAfter = removed.add();
    node.runAction(call([&] {
        node.removeFromParent();
        node.runAction(sequence(mark(), moveBy(0, {1, 1})));
    }));
    for (Node* each : {&removed, &child, &addedAfter}) {
        each->runAction(sequence(mark(), moveBy(0, {1, 1})));
        EXPECT_EQ(each->actionCount(), 0u);
    }
    step(2);
    EXPECT_THAT(frames, ElementsAre());
}

TEST_F(ActionTest, AnActionThatEndsByItselfLetsGoOfWhatItHoldsInThatFrame) {
    // Nothing is stopped or removed, so only the end of the action itself tells the runner to let it go.
    const auto held = std::make_shared<int>();
    node.runAction(sequence(delay(0.05), call([held] {})));
    while (node.hasAction(kNoTag)) step();
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(ActionTest, RunsThatACallEndsAfterTheyHaveSteppedAreLetGoInThatFrame) {
    // The runs that the call ends have already stepped in its frame, and the run that calls goes on, so that only the
    // call's doing ends runs in that frame.
    constexpr int kEarlyNodes = 20;
    for (const bool removes : {false, true}) {
        SCOPED_TRACE(removes ? "removed" : "stopped");
        const auto held = std::make_shared<int>();
        std::vector<Node*> early;
        for (int index = 0; index < kEarlyNodes; ++index) {
            early.push_back(&scene().add());
            early.back()->runAction(repeatForever(sequence(delay(0.01), call([held] {}))), 1);
        }
        bool called = false;
        const auto end = [&] {
            called = true;
            for (Node* each : early) removes ? each->removeFromParent() : each->stopActionByTag(1);
        };
        Node& caller = scene().add();
        caller.runAction(sequence(delay(0.05), call(end), delay(1)));
        while (!called) step();
        EXPECT_EQ(held.use_count(), 1);
        caller.removeFromParent();
    }
}

TEST_F(ActionTest, AStepThatEndsOnAFrameHandsOverInThatFrameToStepsOfOtherKinds) {
    // Sixteenths of a second add up exactly, so every step ends on a frame and every value is exact.
    constexpr double kFrame = 1.0 / 16;
    node.runAction(
        sequence(moveBy(0.25, {8, 0}), moveBy(0.25, {0, 8}), scaleTo(0.25, 3), moveTo(0.25, {0, 0}), mark()));
    struct Seen {
        std::uint64_t frame;
        Vec2 position;
        float scale;
    };
    const Seen seen[] = {
        // Then moved by another hand, which the first move takes in.
        {2, {4, 0}, 1},
        {3, {106, 0}, 1},
        // The first move lands as the second begins.
        {4, {108, 0}, 1},
        {6, {108, 4}, 1},
        // The scale begins.
        {8, {108, 8}, 1},
        {10, {108, 8}, 2},
        // The move to the corner begins.
        {12, {108, 8}, 3},
        {14, {54, 4}, 3},
        // It lands as the whole ends.
        {16, {0, 0}, 3},
        {17, {0, 0}, 3},
    };
    for (const Seen& expected : seen) {
        while (director.frameCount() < expected.frame) director.update(kFrame);
        SCOPED_TRACE(expected.frame);
        EXPECT_EQ(node.position(), expected.position);
        EXPECT_EQ(node.scaleX(), expected.scale);
        if (expected.frame == 2) node.setX(node.x() + 100);
    }
    EXPECT_THAT(frames, ElementsAre(16));
    EXPECT_EQ(node.actionCount(), 0u);
}

TEST_F(ActionTest, ACallThatEndsTheRunsOfOtherNodesStopsThemBeforeTheirNextStep) {
    // In the frame of the call, the runs started before the caller have stepped and those after it have not.
    enum class End { Stop, Remove, Free };
    for (const End end : {End::Stop, End::Remove, End::Free}) {
        SCOPED_TRACE(static_cast<int>(end));
        const auto swing = [] { return repeatForever(sequence(moveBy(1, {60, 0}), moveBy(1, {-60, 0}))); };
        Node& early = scene().add();
        Node& caller = scene().add();
        Node& late = scene().add();
        Node& watcher = scene().add();
        early.runAction(swing());
        caller.runAction(sequence(delay(0.25), call([&] {
                                      for (Node* each : {&early, &late}) {
                                          if (end == End::Stop) {
                                              each->stopAllActions();
                                              each->runAction(moveBy(1, {0, 60}));
                                          }
                                          if (end == End::Remove) each->removeFromParent();
                                          if (end == End::Free) each->detach().reset();
                                      }
                                      // Enough runs to move the runner's storage while it walks it.
                                      for (int count = 0; count < 100; ++count) caller.runAction(delay(1));
                                  })));
        late.runAction(swing());
        std::vector<float> stood;
        watcher.runAction(sequence(delay(0.25), call([&] {
                                       if (end != End::Free) stood = {early.x(), early.y(), late.x(), late.y()};
                                   })));
        step(15);
        if (end != End::Free) {
            EXPECT_THAT(stood, ElementsAre(FloatNear(15, 0.01), 0, FloatNear(14, 0.01), 0));
        }
        if (end == End::Stop) {
            step();
            for (Node* each : {&early, &late}) {
                EXPECT_EQ(each->x(), each == &early ? stood[0] : stood[2]);
                EXPECT_NEAR(each->y(), 1, 0.01);
                each->removeFromParent();
            }
        }
        EXPECT_EQ(caller.actionCount(), 100u);
        caller.removeFromParent();
        watcher.removeFromParent();
        step();
    }
}

TEST(ActionRunnerTest, ARunEndsInTheDirectorThatPlaysItWhileAnotherLivesAndAfterItHasGone) {
    Stage outer;
    Node& node = outer.scene().add();
    node.runAction(moveBy(1, {60, 0}));
    outer.step(30);
    {
        const Stage inner;
        node.stopAllActions();
    }
    outer.step(30);
    EXPECT_NEAR(node.x(), 30, 0.01);

    std::unique_ptr<Node> kept;
    {
        Stage gone;
        gone.scene().add().runAction(moveBy(1, {60, 0}));
        kept = gone.scene().childAt(0).detach();
    }
    kept.reset();  // its run forgot the runner as it went
}

using SchedulerTest = StageTest;

TEST_F(SchedulerTest, TimersKeepTheirIntervalAndDropMissedTicks) {
    const Lifetime owner;
    std::vector<std::uint64_t> ticks;
    const auto note = [&] { ticks.push_back(director.frameCount()); };
    director.scheduler().every(owner, 0.5, note);
    const TimerId once = director.scheduler().after(owner, 0.1, note);
    step(60);
    director.update(5);
    step(30);
    EXPECT_THAT(ticks, ElementsAre(6, 30, 60, 61, 91));
    EXPECT_FALSE(director.scheduler().isScheduled(once));
}

TEST_F(SchedulerTest, ATickMayEndAndStartTimers) {
    Scheduler& scheduler = director.scheduler();
    const Lifetime owner;
    auto mortal = std::make_unique<Lifetime>();
    std::string calls;
    TimerId first{};
    TimerId second{};
    first = scheduler.every(owner, 0, [&] {
        scheduler.cancel(first);
        scheduler.cancel(second);
        mortal.reset();
        for (int count = 0; count < 3; ++count) scheduler.after(owner, 0, [&] { calls += 'n'; });
        calls += '1';
    });
    second = scheduler.every(owner, 0, [&] { calls += '2'; });
    scheduler.everyFrame(*mortal, [&](double) { calls += '3'; });
    step();
    EXPECT_EQ(calls, "1");
    step(3);
    EXPECT_EQ(calls, "1nnn");
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

}  // namespace
}  // namespace kingdom
