#include <string>

#include <benchmark/benchmark.h>

#include "engine/action/actions.h"
#include "engine/render/draw_list.h"
#include "engine/scene/sprite.h"
#include "engine/ui/text.h"
#include "support/engine/stage.h"

namespace kingdom {
namespace {

constexpr int kNodesPerLabel = 4;
constexpr int kMargin = 60;

/// One frame of sprites and labels that all move and are all in view: the update and the draw list, no rasterising.
void sceneFrame(benchmark::State& state) {
    Stage stage;
    stage.writePicture("dot.png", Image(32, 32, kWhite));
    const Size canvas = stage.director.size();
    for (int index = 0; index < state.range(0); ++index) {
        Node& node = index % kNodesPerLabel == 0
                         ? static_cast<Node&>(stage.scene().add<Text>(std::to_string(stage.random.between(100, 999))))
                         : stage.scene().add<Sprite>("dot.png");
        node.setPosition({kMargin + stage.random.unit() * (canvas.width - 2 * kMargin),
                          kMargin + stage.random.unit() * (canvas.height - 2 * kMargin)});
        const Vec2 way{stage.random.between(-40, 40), stage.random.between(-40, 40)};
        node.runAction(act::repeatForever(act::sequence(act::moveBy(1, way), act::moveBy(1, -way))));
    }
    stage.director.buildDrawList();

    for (auto _ : state) {
        stage.step();
        benchmark::DoNotOptimize(stage.director.buildDrawList().quads().data());
    }
    state.counters["quads"] = static_cast<double>(stage.director.buildDrawList().quads().size());
}
BENCHMARK(sceneFrame)->Name("Scene/Frame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
