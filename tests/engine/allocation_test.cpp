/*
 * Holds the engine to drawing a settled scene without touching the heap. Both tests fill a scene,
 * build enough frames for its buffers to reach their size, note the allocation count, then run 60
 * more frames and expect the count unchanged. A frame is an update followed by a build of the draw
 * list.
 */
#include "engine/action/actions.h"
#include "engine/render/draw_list.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"
#include "engine/scheduler.h"
#include "engine/ui/text.h"
#include "support/allocation/allocation_count.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using AllocationTest = StageTest;

TEST_F(AllocationTest, ASceneThatKeepsItsNodesAllocatesNothingPerFrame) {
    writePicture("dot.png", Image(32, 32, kWhite));
    auto& clipped = scene().add<ClippingNode>(std::make_unique<Sprite>("dot.png"));
    clipped.add<DrawNode>().drawCircle({}, 10, kWhite);
    auto& panel = scene().add<ColorLayer>(kBlack);
    panel.setClipping(true);
    panel.setUpdate([](double) {});
    panel.add<Text>("A label of some length").setPosition(300, 300);
    panel.add<Sprite>("dot.png").runAction(act::repeatForever(
        act::sequence(act::parallel(act::easeSineIn(act::rotateBy(0.1, 90)), act::fadeIn(0.05)), act::call([] {}))));
    director.scheduler().every(panel, 0.1, [] {});
    director.buildDrawList();

    const std::size_t before = allocationCount();
    // A count of zero would mean that nothing is being counted, and the comparison at the end
    // would then pass whatever the frames did.
    ASSERT_GT(before, 0u);
    for (int frame = 0; frame < 60; ++frame) {
        step();
        director.buildDrawList();
    }
    EXPECT_EQ(allocationCount(), before);
}

TEST_F(AllocationTest, AFrameWrittenAgainInPlaceAllocatesNothing) {
    writePicture("dot.png", Image(32, 32, kWhite));
    for (int index = 0; index < 100; ++index) {
        // The branches give a Text and a Sprite, so one is cast to Node for them to share a type.
        Node& node = index % 4 == 0 ? static_cast<Node&>(scene().add<Text>("123")) : scene().add<Sprite>("dot.png");
        // Well inside the view, so that every frame is written again.
        node.setPosition(100 + index * 7 % 500, 100 + index * 13 % 1000);
        node.runAction(act::repeatForever(act::sequence(act::moveBy(1, {40, 20}), act::moveBy(1, {-40, -20}))));
    }
    // The first frame is built, the second recorded and the third the first written again, and checked.
    for (int frame = 0; frame < 3; ++frame) {
        step();
        director.buildDrawList();
    }
    ASSERT_TRUE(director.replayedLastFrame());

    const std::size_t before = allocationCount();
    for (int frame = 0; frame < 60; ++frame) {
        step();
        director.buildDrawList();
        // Checked in each frame, since a frame built anew might also allocate nothing and hide
        // that the replay had stopped.
        EXPECT_TRUE(director.replayedLastFrame());
    }
    EXPECT_EQ(allocationCount(), before);
}

}  // namespace
}  // namespace kingdom
