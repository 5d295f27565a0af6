#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "engine/ui/text.h"
#include "protocol/in_process_transport.h"
#include "protocol/network.h"
#include "protocol/state_tree.h"
#include "support/engine/stage_test.h"
#include "tolmmvc/hub.h"

namespace kingdom {

/// A stage with texts and a bare hub, for the toolkit's operations that need no game around them.
class ToolkitTest : public StageTest {
protected:
    using StageTest::StageTest;

    /// Gives every request the same answer.
    struct CannedServer : Endpoint {
        std::string answer(std::string_view) override { return reply; }
        std::optional<std::string> file(std::string_view) override { return std::nullopt; }

        std::string reply;
    };

    Text& addText(std::string_view text, float fontSize = 24, Size box = {}) {
        Text& label = scene().add<Text>(text, TextStyle{.fontSize = fontSize});
        label.setContentSize(box);
        return label;
    }
    static float widthOf(std::string_view text, float fontSize = 24) {
        return Text(text, {.fontSize = fontSize}).width();
    }

    /// Lays the texts of a JSON object over the English ones.
    void addTexts(std::string_view json) {
        dir.write("text/language_en.json", "{\"en\": " + std::string(json) + "}");
        catalog.texts().setLocale(*findLocale("en"));
    }

    Catalog catalog{*findLocale("en"), {dir.path(), packagedDataDir()}};
    StateTree state;
    CannedServer server;
    InProcessTransport transport{server};
    Network network{state, transport};
    Hub hub{director, network, state};
};

}  // namespace kingdom
