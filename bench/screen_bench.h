#pragma once

#include <functional>

#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/render/draw_list.h"
#include "support/app/game.h"

/// The two measures of every screen, "Screen/Open/NAME" and "Screen/Frame/NAME". Neither rasterises.
namespace kingdom {

/// One frame of the client, as far as the list of what to draw.
inline void runFrame(Game& game) {
    game.frame();
    benchmark::DoNotOptimize(game.director().buildDrawList().quads().data());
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

/// Times a frame of whatever is open. `stir`, which may be empty, runs before each.
inline void measureFrame(benchmark::State& state, Game& game, const std::function<void()>& stir = {}) {
    runFrame(game);
    for (auto _ : state) {
        if (stir) stir();
        runFrame(game);
    }
    state.counters["quads"] = static_cast<double>(game.director().buildDrawList().quads().size());
}

}  // namespace kingdom
