#include <fmt/core.h>

#include "engine/input/input.h"
#include "game/gameStickman/game_stickman_proxy.h"
#include "screen_bench.h"
#include "services/commands/game_box_command.h"
#include "services/game_box_proxy.h"

namespace kingdom {
namespace {

/// The last of the levels with the most boxes becomes the current one.
void reachLargestLevel(Game& game) {
    int largest = 1;
    std::size_t most = 0;
    for (int level = 1; level <= dorv().getProxy<GameBoxProxy>().lastGuan(); ++level) {
        const std::size_t boxes =
            StickmanBoard(dorv().getProxy<GameStickmanProxy>().getCfgMapData(level)).boxes().size();
        if (boxes < most) continue;
        most = boxes;
        largest = level;
    }
    game.patchServer(fmt::format(R"({{"state": {{"smallGame": {{"MatchManInfo": {{"floor": {}}}}}}}}})", largest - 1));
}

void stickmanOpen(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    reachLargestLevel(game);
    measureOpen(
        state, game, [] { dorv().show(kGameStickmanMainView); }, [] { dorv().hide(kGameStickmanMainView); });
}
BENCHMARK(stickmanOpen)->Name("Screen/Open/stickman")->Unit(benchmark::kMillisecond);

/// While a finger drags the map to and fro.
ScreenFrames stickmanFrames() {
    auto game = std::make_unique<Game>(ClientOptions{.scenario = "veteran"});
    reachLargestLevel(*game);
    dorv().show(kGameStickmanMainView);
    Input& input = game->director().input();
    input.touchBegan({375, 700});
    game->wait(0.5);
    return {std::move(game), [&input, frame = 0]() mutable {
                input.touchMoved({75 + std::abs(++frame % ScreenFrames::kRound - ScreenFrames::kRound / 2) * 10, 700});
            }};
}
const bool registered = registerScreenFrame("stickman", {stickmanFrames});

}  // namespace
}  // namespace kingdom
