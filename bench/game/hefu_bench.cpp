#include "game/activity/activity_proxy.h"
#include "game/activity/merge_state.h"
#include "screen_bench.h"
#include "services/commands/merge_command.h"

namespace kingdom {
namespace {

constexpr int kWheelRestart = 180;  // frames
/// Frames after which the wheel's frames come round again, or near enough: each turn ends otherwise.
constexpr int kWheelRound = kWheelRestart * 8;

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
ScreenFrames hefuFrames() {
    auto game = std::make_unique<Game>(ClientOptions{.scenario = "veteran"});
    openEvent(*game);
    game->run("tap tab1112/icon\ntap btnBuyTen\nwait 2");
    return {std::move(game),
            [frame = 0]() mutable {
                if (frame++ % kWheelRestart == 0) dorv().getProxy<ActivityProxy>().update(testWin);
            },
            kWheelRound};
}
const bool registered = registerScreenFrame("hefu", {hefuFrames});

}  // namespace
}  // namespace kingdom
