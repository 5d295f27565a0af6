#include <fmt/core.h>

#include "engine/ui/scroll_view.h"
#include "game/chat/chat_proxy.h"
#include "protocol/state_tree.h"
#include "screen_bench.h"

namespace kingdom {
namespace {

constexpr int kLongPage = 5000;
/// Of the glide through that page: a fixed number, so that every run goes the same way through it.
constexpr int kChatFrames = 8000;

/// A client whose world page holds that many messages of the usual sorts, and whose server says no more.
std::unique_ptr<Game> chatGame(std::int64_t messages) {
    auto game = std::make_unique<Game>(ClientOptions{.scenario = "veteran"});
    game->patchServer(R"({"store": {"chat": {"script": null}}})");
    constexpr const char* kTexts[] = {"Good morning!", "Who is coming to my feast tonight? There is room for ten.",
                                      "Well fought {2}{21} See you at the next tourney", "今晚谁来赴我的宴会？"};
    std::string rows;
    for (int id = 1; id <= messages; ++id) {
        rows += fmt::format(R"({}{{"id":{},"type":1,"msg":"{}","user":{{"uid":{},"name":"Lord {}","level":{},)"
                            R"("job":{},"sex":{},"frame":{}}}}})",
                            id > 1 ? "," : "", id, kTexts[id % 4], id % 40, id % 40, id % 14 + 1, id % 3 + 1,
                            id % 2 + 1, id % 4);
    }
    dorv().getProxy<ChatProxy>().publicMes_1.clear();
    dorv().state().set(fmt::format(R"({{"chat":{{"sev":[{}]}}}})", rows));
    return game;
}

ScrollView& openWorldPage(Game& game) {
    dorv().show(kChatView);
    game.wait(1);
    return dynamic_cast<ScrollView&>(*game.find("scollView1")->node);
}

void idleFrame(benchmark::State& state) {
    const std::unique_ptr<Game> game = chatGame(state.range(0));
    openWorldPage(*game);
    measureFrame(state, *game);
}
BENCHMARK(idleFrame)->Name("Chat/IdleFrame")->Arg(50)->Arg(kLongPage)->Unit(benchmark::kMicrosecond);

void openChat(benchmark::State& state) {
    const std::unique_ptr<Game> game = chatGame(kLongPage);
    measureOpen(
        state, *game, [] { dorv().show(kChatView); }, [] { dorv().hide(kChatView); });
}
BENCHMARK(openChat)->Name("Screen/Open/chat")->Unit(benchmark::kMillisecond);

/// A fast glide upwards, through rows that are all still to be built.
ScreenFrames chatFrames() {
    constexpr float kPointsPerFrame = 60;
    std::unique_ptr<Game> game = chatGame(kLongPage);
    ScrollView& list = openWorldPage(*game);
    return {std::move(game), [&list] { list.scrollTo(list.innerPosition() - Vec2(0, kPointsPerFrame), 0); }};
}
const bool registered = registerScreenFrame("chat", {chatFrames, kChatFrames});

/// The update alone of that glide's frames, which builds the rows: the draw list is built untimed.
void scrollUpdate(benchmark::State& state) {
    measureUpdate(state, chatFrames());
}
BENCHMARK(scrollUpdate)
    ->Name("Chat/ScrollUpdate")
    ->Iterations(kChatFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
