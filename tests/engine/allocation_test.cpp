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
    ASSERT_GT(before, 0u);
    for (int frame = 0; frame < 60; ++frame) {
        step();
        director.buildDrawList();
    }
    EXPECT_EQ(allocationCount(), before);
}

}  // namespace
}  // namespace kingdom
