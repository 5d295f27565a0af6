#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "support/app/game.h"

/// The two measures of every screen, "Screen/Open/NAME" and "Screen/Frame/NAME", and what the screen's frame is made
/// of for its peer, "Screen/PeerFrame/NAME", to be built from. None of them rasterises.
namespace kingdom {

/// One frame of the client, as far as the list of what to draw.
inline const DrawList& runFrame(Game& game) {
    game.frame();
    const DrawList& list = game.director().buildDrawList();
    benchmark::DoNotOptimize(list.quads().corners());
    return list;
}

/// Times `open` and the first frame after it. `close` is not timed, but art that it releases is read again.
inline void measureOpen(benchmark::State& state, Game& game, const std::function<void()>& open,
                        const std::function<void()>& close) {
    const auto reset = [&] {
        close();
        game.settle();
        game.frame();
    };
    open();
    runFrame(game);
    reset();
    for (auto _ : state) {
        open();
        runFrame(game);
        state.PauseTiming();
        reset();
        state.ResumeTiming();
    }
}

/// What the frames drew, as both a screen's frame and its peer report it: on average, since a screen draws more in
/// some frames than in others.
inline void countDrawn(benchmark::State& state, std::size_t quads, std::size_t batches) {
    state.counters["quads"] = benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kAvgIterations);
    state.counters["batches"] = benchmark::Counter(static_cast<double>(batches), benchmark::Counter::kAvgIterations);
}

/// A screen made ready for its frames to be measured: the client with the screen open, and what changes before each
/// frame (a finger that moves, say), which may be empty. The frame of the benchmark is `stir` and then `runFrame`.
struct ScreenFrames {
    /// Frames after which the frames come round again, or near enough: a finger's to and fro, say.
    static constexpr int kRound = 120;

    std::unique_ptr<Game> game;
    std::function<void()> stir;
    int round = kRound;

    const DrawList& next() const {
        if (stir) stir();
        return runFrame(*game);
    }
};

/// A finger put down at that height, and a stir that drags it across the screen and back once a round, 10 points a
/// frame.
inline std::function<void()> fingerToAndFro(Input& input, float height) {
    constexpr float kMiddle = 375;
    constexpr float kLeftmost = 75;
    constexpr float kPointsPerFrame = 10;
    input.touchBegan({kMiddle, height});
    return [&input, height, frame = 0]() mutable {
        const int fromTurn = std::abs(++frame % ScreenFrames::kRound - ScreenFrames::kRound / 2);
        input.touchMoved({kLeftmost + static_cast<float>(fromTurn) * kPointsPerFrame, height});
    };
}

/// How to make a screen ready, and how many frames to measure where the number matters: 0 leaves it to the library.
struct ScreenSetup {
    std::function<ScreenFrames()> setup;
    int iterations = 0;
};

/// Registers another measure of every screen's frame, such as a peer's, given the screen's name.
using ScreenMeasure = std::function<void(const std::string& name, const ScreenSetup& setup)>;

/// The screens whose frame is measured, by name.
inline std::map<std::string, ScreenSetup>& screenSetups() {
    static std::map<std::string, ScreenSetup> setups;
    return setups;
}

inline std::vector<ScreenMeasure>& screenMeasures() {
    static std::vector<ScreenMeasure> measures;
    return measures;
}

/// Times a frame of whatever is open. `stir`, which may be empty, runs before each.
inline void measureFrame(benchmark::State& state, Game& game, const std::function<void()>& stir = {}) {
    runFrame(game);
    std::size_t quads = 0;
    std::size_t batches = 0;
    std::size_t replayed = 0;
    for (auto _ : state) {
        if (stir) stir();
        const DrawList& list = runFrame(game);
        quads += list.quads().size();
        batches += list.batches().size();
        replayed += game.director().replayedLastFrame() ? 1 : 0;
    }
    countDrawn(state, quads, batches);
    // The share of the frames written again in place.
    state.counters["replayed"] = benchmark::Counter(static_cast<double>(replayed), benchmark::Counter::kAvgIterations);
}

/// Times what `timed` does by the clock, for a loop that also does some work untimed in each turn and has asked for
/// time so kept (`UseManualTime`). The library's pause and resume read the process's CPU clock, which itself took 0.5
/// to 0.7 µs a turn: the home screen's update came out at 1.21 µs paused around its list and at 0.71 timed so.
template <class Timed>
void timeTurn(benchmark::State& state, const Timed& timed) {
    const auto start = std::chrono::steady_clock::now();
    timed();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

/// Times the update alone of a screen's frames, the stir and the client's frame, and builds each frame's draw list
/// untimed: the frame less this is what drawing takes. The peer's frame runs this same update.
inline void measureUpdate(benchmark::State& state, const ScreenFrames& frames) {
    runFrame(*frames.game);
    for (auto _ : state) {
        timeTurn(state, [&] {
            if (frames.stir) frames.stir();
            frames.game->frame();
        });
        benchmark::DoNotOptimize(frames.game->director().buildDrawList().quads().corners());
    }
}

/// Registers "Screen/Frame/NAME", which times the frames of what `setup` makes, "Screen/Update/NAME", which times
/// their update alone, and each measure of `screenMeasures` for it, whichever comes first. Gives true, for a constant
/// to hold.
inline bool registerScreenFrame(const std::string& name, ScreenSetup setup) {
    screenSetups()[name] = setup;
    auto* frame = benchmark::RegisterBenchmark(("Screen/Frame/" + name).c_str(), [setup](benchmark::State& state) {
        const ScreenFrames frames = setup.setup();
        measureFrame(state, *frames.game, frames.stir);
    });
    auto* update = benchmark::RegisterBenchmark(
        ("Screen/Update/" + name).c_str(), [setup](benchmark::State& state) { measureUpdate(state, setup.setup()); });
    update->UseManualTime();
    for (auto* measure : {frame, update}) {
        measure->Unit(benchmark::kMicrosecond);
        if (setup.iterations > 0) measure->Iterations(setup.iterations);
    }
    for (const ScreenMeasure& measure : screenMeasures()) measure(name, setup);
    return true;
}

/// Adds a measure of every screen's frame, those registered already and those to come.
inline bool addScreenMeasure(const ScreenMeasure& measure) {
    screenMeasures().push_back(measure);
    for (const auto& [name, setup] : screenSetups()) measure(name, setup);
    return true;
}

}  // namespace kingdom
