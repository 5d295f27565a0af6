// Shows each input as markup, and checks that the escaped input is shown as it stands.

#include <cstdint>
#include <cstdlib>

#include "base/log.h"
#include "base/utf8.h"
#include "engine/render/draw_list.h"
#include "gameui/kit/rich_label.h"
#include "support/engine/stage.h"

using namespace kingdom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LogSink quiet([](LogLevel, std::string_view) {});
    static Stage stage;  // kept for all inputs, since opening the fonts is slow
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto& label = stage.scene().add<RichLabel>(RichLabelOptions{.maxWidth = 200});
    label.setY(kDesignSize.height);
    label.setString(text);
    stage.director.buildDrawList();

    label.setString("<div>" + escapeMarkup(text) + "</div>");
    if (label.shownText() != utf8::repaired(text) || label.elements().size() > 1) std::abort();

    label.removeFromParent();
    stage.step();
    return 0;
}
