#include <benchmark/benchmark.h>

#include "engine/action/actions.h"
#include "engine/render/draw_list.h"
#include "engine/scene/sprite.h"
#include "engine/ui/text.h"
#include "moving_scene.h"
#include "support/engine/stage.h"

namespace kingdom {
namespace {

/// Fills `stage` with the moving scene of `count` sprites and labels, all in view.
void addMovingScene(Stage& stage, int count) {
    stage.writePicture("dot.png", Image(kMovingPictureSide, kMovingPictureSide, kWhite));
    for (const MovingThing& thing : movingScene(count, stage.director.size(), stage.random)) {
        Node& node = thing.label.empty() ? static_cast<Node&>(stage.scene().add<Sprite>("dot.png"))
                                         : stage.scene().add<Text>(thing.label);
        node.setPosition(thing.start);
        node.runAction(
            act::repeatForever(act::sequence(act::moveBy(kSwingLeg, thing.way), act::moveBy(kSwingLeg, -thing.way))));
    }
    stage.director.buildDrawList();
}

/// One frame of sprites and labels that all move and are all in view: the update and the draw list, no rasterising.
void sceneFrame(benchmark::State& state) {
    Stage stage;
    addMovingScene(stage, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.step();
        benchmark::DoNotOptimize(stage.director.buildDrawList().quads().data());
    }
    const DrawList& list = stage.director.buildDrawList();
    state.counters["quads"] = static_cast<double>(list.quads().size());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(sceneFrame)->Name("Scene/Frame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The update alone of the frame above: every node's action takes a step.
void sceneUpdate(benchmark::State& state) {
    Stage stage;
    addMovingScene(stage, static_cast<int>(state.range(0)));
    for (auto _ : state) stage.step();
}
BENCHMARK(sceneUpdate)->Name("Scene/Update")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
