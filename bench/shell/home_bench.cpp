#include "screen_bench.h"
#include "services/commands/home_command.h"

namespace kingdom {
namespace {

/// Until what shows once after the login has gone, so that every round of frames is alike.
constexpr double kSettling = 60;  // seconds
/// Frames of the drifting scenery's slowest round, or near enough.
constexpr int kHomeRound = 1800;

void openHome(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    measureOpen(
        state, game, [] { dorv().command(GameKey::showHomePage); }, [] { dorv().command(GameKey::hideHomePage); });
}
BENCHMARK(openHome)->Name("Screen/Open/home")->Unit(benchmark::kMillisecond);

/// The veteran's home screen, as it stands after the login.
ScreenFrames homeFrames() {
    auto game = std::make_unique<Game>(ClientOptions{.scenario = "veteran"});
    game->wait(kSettling);
    return {std::move(game), {}, kHomeRound};
}
const bool registered = registerScreenFrame("home", {homeFrames});

}  // namespace
}  // namespace kingdom
