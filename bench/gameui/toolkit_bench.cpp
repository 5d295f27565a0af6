/*
 * Measures three pieces of the UI toolkit, each at a small and a large size: turning colour codes
 * into rich text, counting the rows of wrapped text, and drawing a frame of a culled list. Texts
 * and nodes are built before the timed loop, so their making is not counted.
 */
#include <string>

#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "gameui/common/grids.h"
#include "gameui/common/markup_writers.h"
#include "gameui/common/text_fitting.h"
#include "screen_bench.h"

namespace kingdom::UICommon {
namespace {

std::string repeated(std::string_view piece, std::int64_t count) {
    std::string text;
    while (count-- > 0) text += piece;
    return text;
}

// The cost of these two grows in step with the text.

void colorCodes(benchmark::State& state) {
    Game game({.scenario = "fresh"});
    // The doubled backslash puts a backslash and an n into the text, not a line break character.
    const std::string text = repeated("#Agold#n and #Hgems\\n", state.range());
    for (auto _ : state) benchmark::DoNotOptimize(formatRichText(text));
}
BENCHMARK(colorCodes)->Name("Toolkit/ColorCodes")->Arg(10)->Arg(1000);

void countRows(benchmark::State& state) {
    Game game({.scenario = "fresh"});
    const Text style("", {});
    const std::string text = repeated("word ", state.range());
    for (auto _ : state) benchmark::DoNotOptimize(mCountTxtRows(&style, text, 400));
}
BENCHMARK(countRows)->Name("Toolkit/CountRows")->Arg(10)->Arg(1000);

/// Only the rows in view are filled and drawn, so "quads" does not grow with the list.
void culledList(benchmark::State& state) {
    constexpr Size kRow{700, 100};
    Game game({.scenario = "fresh"});
    auto& view = game.canvas().add<ScrollView>();
    // The view is 10 rows high, 1000 points, so 20 rows fill it twice over and 500 rows fifty
    // times.
    view.setContentSize({kRow.width, 10 * kRow.height});
    for (int row = 0; row < state.range(); ++row) view.add().setContentSize(kRow);
    setScrollNodePos(&view, kRow.width, kRow.height, kVerticalGrid);
    // Rows start empty: the text is added by this callback, not by the loop above.
    addCheckScrollGroup(&view, &view, {.showCallBack = [](Node& row) { row.add<Text>("A row", TextStyle{}); }});
    measureFrame(state, game);
}
BENCHMARK(culledList)->Name("Toolkit/CulledList")->Arg(20)->Arg(500);

}  // namespace
}  // namespace kingdom::UICommon
