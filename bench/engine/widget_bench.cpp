/*
 * Times a ranking list of 50 or 5,000 rows in two ways: opening and closing its screen, and
 * scrolling a screen that stays open. Both go through `openRanking`, which needs the layouts that
 * `defineLayouts` registers on the same stage. Each timed pass also builds the draw list, so the
 * figures hold more than the list's own work.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "engine/render/draw_list.h"
#include "engine/ui/layout_library.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "support/engine/stage.h"

namespace kingdom {
namespace {

// The list is told this size apart from the `row` layout, which states 700 by 100 itself, so the
// two must change together.
constexpr Size kRowSize{700, 100};

void defineLayouts(LayoutLibrary& layouts) {
    layouts.define("row", R"({"style": "row", "size": [700, 100], "children": [
        {"image": "assetsRes/res/ui/medal_1.png", "at": "left"},
        {"name": "name", "style": "light", "text": "", "at": "left", "pos": [100, 16], "fit": 300},
        {"style": "inkSmall", "text": "Holds the northern marches", "at": "left", "pos": [100, -18], "fit": 300},
        {"style": "button", "text": "Visit", "at": "right"}]})");
    layouts.define("ranking", R"({"style": "dialog", "size": "100%", "children": [
        {"style": "heading", "text": "Ranking", "at": "top"},
        {"name": "rows", "type": "list", "size": ["100%", "100%-100"], "scrollBar": true}]})");
}

ListView& openRanking(Stage& stage, std::size_t rows) {
    LayoutLibrary& layouts = stage.director.layouts();
    ListView& list = *stage.scene().addChild(layouts.create("ranking")).childByName<ListView>("rows");
    list.plus(kRowSize, [&layouts] { return layouts.create("row"); });
    list.upList(rows, [](Node& row, std::size_t index) {
        row.childByName<Text>("name")->setString("Lord " + std::to_string(index));
    });
    return list;
}

/// Opens a screen with a list of that many rows, builds its first frame and closes it.
void listOpen(benchmark::State& state) {
    Stage stage;
    defineLayouts(stage.director.layouts());
    for (auto _ : state) {
        openRanking(stage, state.range(0));
        benchmark::DoNotOptimize(stage.director.buildDrawList().quads().corners());
        // Closing is timed as well, and it empties the scene so that screens do not pile up from
        // pass to pass.
        stage.scene().removeAllChildren();
        stage.step();
    }
}
BENCHMARK(listOpen)->Name("List/Open")->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

/// One frame of that list as it moves by most of a row.
void listScroll(benchmark::State& state) {
    Stage stage;
    defineLayouts(stage.director.layouts());
    ListView& list = openRanking(stage, state.range(0));
    for (auto _ : state) {
        // Each frame adds 100 * 0.8 = 80 points to y. Once y is 0 the list goes back to its top,
        // so it keeps moving however many frames are timed.
        if (list.innerPosition().y == 0) list.jumpToTop();
        list.scrollTo(list.innerPosition() + Vec2(0, kRowSize.height * 0.8), 0);
        stage.step();
        benchmark::DoNotOptimize(stage.director.buildDrawList().quads().corners());
    }
}
BENCHMARK(listScroll)->Name("List/Scroll")->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
