#include <optional>

#include "screen_bench.h"

namespace kingdom {
namespace {

/// From nothing to the home screen's first frame, without rasterising.
void start(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<Game> game(std::in_place, ClientOptions{.scenario = "veteran"});
        runFrame(*game);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(start)->Name("Client/Start")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kingdom
