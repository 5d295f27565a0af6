#include <string>

#include "engine/director.h"
#include "engine/render/draw_list.h"
#include "engine/scene/sprite.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

/// A box that the frame's record follows as a node of its own boxes, and that can be moved behind the record's back:
/// a change that marks nothing, so that a frame written again in place after it still shows the box where it stood.
class UnnoticedBox : public Node {
public:
    void shiftUnnoticed(float by) { box_.x += by; }

protected:
    void draw(DrawList& list, const DrawState& state) override { list.addRect(state, box_, kWhite); }
    bool drawsAsRecorded() const override { return true; }

private:
    Rect box_{0, 0, 10, 10};
};

/// The game's own check of frames written again in place, with the test programs' check of every frame turned off.
class ReplayGuardTest : public StageTest {
protected:
    ReplayGuardTest() : StageTest({300, 200}) {
        Director::checkReplays(false);
        writePicture("dot.png", Image(10, 10, kWhite));
        picture = &scene().add<Sprite>("dot.png");
        picture->setPosition(40, 40);
        box = &scene().add<UnnoticedBox>();
        box->setPosition(100, 100);
        box->setContentSize({10, 10});
    }
    ~ReplayGuardTest() override { Director::checkReplays(true); }

    /// A frame in which the picture moves, and what its list draws unlike one built in full.
    std::string frame() {
        picture->setPosition(picture->position() + Vec2(1, 0));
        const DrawList& list = director.buildDrawList();
        rebuilt.reset(list.view());
        scene().visit(rebuilt, {});
        return list.differenceFrom(rebuilt);
    }
    /// Frames until one is written again in place.
    void settle() {
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
    }
    /// Frames, from this one on, that draw unlike a full build, up to the first that draws as it does.
    std::uint64_t framesDrawnWrong() {
        std::uint64_t wrong = 0;
        while (wrong <= 2 * kReplaysBetweenChecks && !frame().empty()) ++wrong;
        return wrong;
    }

    Sprite* picture = nullptr;
    UnnoticedBox* box = nullptr;
    DrawList rebuilt;
};

TEST_F(ReplayGuardTest, AFrameDrawnWrongIsDrawnAsBuiltInFullWithinTheBoundAndLoggedOnce) {
    settle();
    box->shiftUnnoticed(30);
    EXPECT_EQ(frame(), "quad 1 differs, its first corner at (100, 100) against (130, 100)");
    ASSERT_TRUE(director.replayedLastFrame());

    EXPECT_LT(1 + framesDrawnWrong(), kReplaysBetweenChecks);
    EXPECT_FALSE(director.replayedLastFrame());
    EXPECT_EQ(director.framesMended(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], testing::HasSubstr("quad 1 differs, its first corner at (100, 100) against (130, "));

    // The full build is kept: the frames after it are written again from it, and draw the box where it now stands.
    for (std::uint64_t frames = 0; frames < 2 * kReplaysBetweenChecks; ++frames) ASSERT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());

    // Drawn wrong again, mended again, and not logged again.
    box->shiftUnnoticed(-30);
    EXPECT_NE(frame(), "");
    EXPECT_LT(1 + framesDrawnWrong(), kReplaysBetweenChecks);
    EXPECT_EQ(director.framesMended(), 2u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ReplayGuardTest, FramesThatDrawRightAreLeftAsTheyAreWritten) {
    settle();
    for (std::uint64_t frames = 0; frames < 3 * kReplaysBetweenChecks; ++frames) {
        ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
    }
    EXPECT_EQ(director.framesMended(), 0u);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(ReplayGuardTest, TheTestProgramsCheckStopsAtTheFirstFrameDrawnWrong) {
    settle();
    box->shiftUnnoticed(30);
    Director::checkReplays(true);
    EXPECT_DEATH(director.buildDrawList(), "differs from the one built in full.*quad 1 differs");
}

}  // namespace
}  // namespace kingdom
