// Loads each input as a layout, then shows, copies and handles what came of it.

#include <cstdint>

#include "base/log.h"
#include "engine/ui/layout_library.h"
#include "engine/ui/widget.h"
#include "support/engine/stage.h"

using namespace kingdom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LogSink quiet([](LogLevel, std::string_view) {});
    static Stage stage;  // kept for all inputs, since opening the fonts is slow

    stage.director.layouts().define("input", {reinterpret_cast<const char*>(data), size});
    const Widget& root = stage.scene().addChild(stage.director.layouts().create("input"));
    stage.scene().addChild(root.clone());
    stage.tap({50, 50});
    stage.input().textTyped("a b");
    stage.drag({50, 50}, {10, 300}, 0.05);
    stage.director.buildDrawList();

    stage.scene().removeAllChildren();
    stage.step();
    return 0;
}
