/*
 * Benchmarks the stickman view twice over, once for opening it and once for its frames while a
 * finger drags. Both set-ups start from the veteran scenario and first patch the server's state so
 * that the level with the most boxes is current.
 */
#include <fmt/core.h>

#include "game/gameStickman/game_stickman_proxy.h"
#include "screen_bench.h"
#include "services/commands/game_box_command.h"
#include "services/game_box_proxy.h"

namespace kingdom {
namespace {

constexpr float kFingerHeight = 700;  // on the map

/// The last of the levels with the most boxes becomes the current one.
void reachLargestLevel(Game& game) {
    int largest = 1;
    std::size_t most = 0;
    for (int level = 1; level <= dorv().getProxy<GameBoxProxy>().lastGuan(); ++level) {
        const std::size_t boxes =
            StickmanBoard(dorv().getProxy<GameStickmanProxy>().getCfgMapData(level)).boxes().size();
        // Strictly fewer is skipped, so a tie goes to the later level: counts of 5, 9 and 9 give
        // level 3.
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
    // The stir keeps a reference to this game's input. Moving the unique_ptr below leaves the Game
    // where it is, so the reference holds.
    std::function<void()> drag = fingerToAndFro(game->director().input(), kFingerHeight);
    game->wait(0.5);
    return {std::move(game), std::move(drag)};
}
const bool registered = registerScreenFrame("stickman", {stickmanFrames});

}  // namespace
}  // namespace kingdom
