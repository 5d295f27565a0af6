#include "game/activity/activity_proxy.h"
#include "game/activity/merge_state.h"
#include "screen_bench.h"
#include "services/commands/merge_command.h"

namespace kingdom {
namespace {

void openEvent(Game& game) {
    dorv().command(ActivityCommand::openActView, MergeId::event, MergeId::event);
    game.settle();
}

void hefuOpen(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    openEvent(game);
    game.wait(2);  // for the day's refreshes
    measureOpen(
        state, game, [] { dorv().show(kHeFuView); }, [] { dorv().hide(kHeFuView); });
}
BENCHMARK(hefuOpen)->Name("Screen/Open/hefu")->Unit(benchmark::kMillisecond);

/// While the wheel runs: it is sent off again before it can stop.
void hefuFrame(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    openEvent(game);
    game.run("tap tab1112/icon\ntap btnBuyTen\nwait 2");
    int frame = 0;
    measureFrame(state, game, [&frame] {
        if (frame++ % 180 == 0) dorv().getProxy<ActivityProxy>().update(testWin);
    });
}
BENCHMARK(hefuFrame)->Name("Screen/Frame/hefu")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kingdom
