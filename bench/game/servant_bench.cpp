#include <fmt/core.h>

#include "screen_bench.h"
#include "services/commands/servant_command.h"
#include "services/commands/servant_detail_command.h"
#include "services/servant_proxy.h"

namespace kingdom {
namespace {

constexpr std::size_t kHeroes = 200;
constexpr double kShownHero = 2;
constexpr float kFingerHeight = 900;  // on the carousel
/// Frames after which the carousel's frames come round again, or near enough: its figures move on their own.
constexpr int kCarouselRound = ScreenFrames::kRound * 10;

/// The added heroes stand far from the shown one, so they need no art.
void gatherHeroes(Game& game) {
    std::string rows;
    for (std::size_t count = dorv().getProxy<ServantProxy>().servantSortList().size(); count < kHeroes; ++count) {
        rows += fmt::format(R"({}{{"id": {}, "level": 50}})", rows.empty() ? "" : ",", 1000 + count);
    }
    game.patchServer(fmt::format(R"({{"state": {{"hero": {{"heroList": [{}]}}}}}})", rows));
    // The list that closing returns to is no part of the measure.
    dorv().define(PlayerCommand::servant, [](double) {});
}

void servantOpen(benchmark::State& state) {
    Game game({.scenario = "veteran"});
    gatherHeroes(game);
    measureOpen(
        state, game, [] { dorv().command(ServantCommand::showDetail, kShownHero); },
        [] { dorv().hide(kServantDetailView); });
    state.counters["heroes"] = static_cast<double>(dorv().getProxy<ServantProxy>().servantSortList().size());
}
BENCHMARK(servantOpen)->Name("Screen/Open/servant")->Unit(benchmark::kMillisecond);

/// While a finger drags the carousel to and fro.
ScreenFrames servantFrames() {
    auto game = std::make_unique<Game>(ClientOptions{.scenario = "veteran"});
    gatherHeroes(*game);
    dorv().command(ServantCommand::showDetail, kShownHero);
    std::function<void()> drag = fingerToAndFro(game->director().input(), kFingerHeight);
    return {std::move(game), std::move(drag), kCarouselRound};
}
const bool registered = registerScreenFrame("servant", {servantFrames});

}  // namespace
}  // namespace kingdom
