#include "screen_bench.h"
#include "services/commands/home_command.h"

namespace kingdom {
namespace {

void openHome(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    measureOpen(
        state, game, [] { dorv().command(GameKey::showHomePage); }, [] { dorv().command(GameKey::hideHomePage); });
}
BENCHMARK(openHome)->Name("Screen/Open/home")->Unit(benchmark::kMillisecond);

void frameHome(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    measureFrame(state, game);
}
BENCHMARK(frameHome)->Name("Screen/Frame/home")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kingdom
