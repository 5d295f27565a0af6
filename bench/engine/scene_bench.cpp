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
    std::int64_t replayed = 0;
    for (auto _ : state) {
        stage.step();
        benchmark::DoNotOptimize(stage.director.buildDrawList().quads().corners());
        replayed += stage.director.replayedLastFrame() ? 1 : 0;
    }
    state.counters["replayed"] = static_cast<double>(replayed) / static_cast<double>(state.iterations());
    const DrawList& list = stage.director.buildDrawList();
    state.counters["quads"] = static_cast<double>(list.quads().size());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(sceneFrame)->Name("Scene/Frame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// A thing of the churning scene, as the changes reach it: the peer's changes reach its things by index alone, with no
/// cast to tell what each is.
struct Churned {
    Node* node;
    Sprite* sprite;  ///< null for a label
};

Rect leftHalf() {
    return {0, 0, kMovingPictureSide, kMovingPictureSide};
}

/// The churning scene: the moving scene's sprites show one half of a wider picture, so that a change of picture
/// stays within one material. Gives the nodes in the scene's order.
std::vector<Churned> addChurningScene(Stage& stage, int count) {
    stage.writePicture("halves.png", Image(kChurnTextureWidth, kMovingPictureSide, kWhite));
    const TexturePtr halves = stage.director.textures().load("halves.png");
    std::vector<Churned> nodes;
    for (const MovingThing& thing : movingScene(count, stage.director.size(), stage.random)) {
        Sprite* sprite = thing.label.empty() ? &stage.scene().add<Sprite>(SpriteFrame(halves, leftHalf())) : nullptr;
        Node& node = sprite ? static_cast<Node&>(*sprite) : stage.scene().add<Text>(thing.label);
        node.setPosition(thing.start);
        node.runAction(
            act::repeatForever(act::sequence(act::moveBy(kSwingLeg, thing.way), act::moveBy(kSwingLeg, -thing.way))));
        nodes.push_back({&node, sprite});
    }
    stage.director.buildDrawList();
    return nodes;
}

/// Makes the changes of `frame` to the things whose turn it is.
void churn(const std::vector<Churned>& nodes, long frame) {
    const ChurnState state = churnAt(frame);
    const Rect half =
        state.rightHalf ? Rect(kMovingPictureSide, 0, kMovingPictureSide, kMovingPictureSide) : leftHalf();
    for (auto index = static_cast<std::size_t>(frame % kChurnEvery); index < nodes.size(); index += kChurnEvery) {
        const auto& [node, sprite] = nodes[index];
        switch (churnOf(static_cast<int>(index), !sprite)) {
            case Churn::Tint: node->setColor(state.tint); break;
            case Churn::Picture: sprite->setFrame({sprite->texture(), half}); break;
            case Churn::Visibility: node->setVisible(state.visible); break;
        }
    }
}

/// The frame of the moving scene in which a walking hundredth of the nodes also changes tint, picture or visibility.
void churnFrame(benchmark::State& state) {
    Stage stage;
    const std::vector<Churned> nodes = addChurningScene(stage, static_cast<int>(state.range(0)));
    long frame = 0;
    std::int64_t replayed = 0;
    for (auto _ : state) {
        churn(nodes, frame++);
        stage.step();
        benchmark::DoNotOptimize(stage.director.buildDrawList().quads().corners());
        replayed += stage.director.replayedLastFrame() ? 1 : 0;
    }
    state.counters["replayed"] = static_cast<double>(replayed) / static_cast<double>(state.iterations());
    // Counted where the peer counts them: the hidden things are the same at the same point of a round of shows.
    while (frame % kChurnCycle != 0) {
        churn(nodes, frame++);
        stage.step();
    }
    const DrawList& list = stage.director.buildDrawList();
    state.counters["quads"] = static_cast<double>(list.quads().size());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(churnFrame)->Name("Scene/ChurnFrame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The update alone of the frame above: every node's action takes a step.
void sceneUpdate(benchmark::State& state) {
    Stage stage;
    addMovingScene(stage, static_cast<int>(state.range(0)));
    for (auto _ : state) stage.step();
}
BENCHMARK(sceneUpdate)->Name("Scene/Update")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
