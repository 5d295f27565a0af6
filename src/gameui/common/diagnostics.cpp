/*
 * Renders values as readable text, records the watched fields of a failed exchange with it, and
 * looks up script modules. Lists and objects are first flattened into key and value entries by
 * `entriesOf`, and `objectText` writes these, calling itself for nested tables. `saveHttpError`
 * builds its own flat entries and uses the same writer.
 */
#include "gameui/common/diagnostics.h"

#include <utility>
#include <vector>

#include <fmt/core.h>

#include "base/number.h"
#include "engine/director.h"
#include "engine/files.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/popup_proxy.h"

namespace kingdom::UICommon {
namespace {

using Entries = std::vector<std::pair<std::string, ValueView>>;

bool isTable(ValueView value) {
    return value.isList() || value.isObject();
}

Entries entriesOf(ValueView table) {
    Entries entries;
    // The key is the place in the list, counted from 1 and fixed before anything is left out: "a",
    // true, "b" ends up as {"1":"a","3":"b"}.
    for (const ValueView item : table.items()) entries.emplace_back(std::to_string(entries.size() + 1), item);
    for (const auto& [name, field] : table.fields()) entries.emplace_back(name, field);
    return entries;
}

std::string objectText(const Entries& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        const auto textValue = value.text();
        const auto number = value.number();
        const std::string written = textValue        ? fmt::format("\"{}\"", *textValue)
                                    : number         ? numberText(*number)
                                    : isTable(value) ? objectText(entriesOf(value))
                                                     : "";
        // Only a value with no written form is skipped. An empty text still has its two quotes and
        // an empty table its braces, so both are kept.
        if (!written.empty()) text += fmt::format("{}\"{}\":{}", text.empty() ? "" : ",", key, written);
    }
    return "{" + text + "}";
}

}  // namespace

void saveHttpError() {
    const PlayerProxy& player = dorv().getProxy<PlayerProxy>();
    if (!player.user() || !player.testHttpData) return;
    dorv().getProxy<PopupProxy>().update(closeBreakLineDialog);

    const ValueView exchange = player.testHttpData.view();
    Entries snapshot;
    for (const auto& [group, names] : player.listenConfig.view().fields()) {
        for (const ValueView name : names.items()) {
            const std::string field = name.textOr("");
            // The value under "u" wins, and the one under "a" is used only where "u" lacks the
            // field. A field found in neither is left out of the text.
            const ValueView updated = exchange["u"][group][field];
            snapshot.emplace_back(fmt::format("{}.{}", group, field),
                                  updated.exists() ? updated : exchange["a"][group][field]);
        }
    }
    Config().HTTP_ERROR = objectText(snapshot);
}

std::string newTableToStr(ValueView table) {
    return isTable(table) ? objectText(entriesOf(table)) : "table parse error";
}

// The name comes without its extension: "a.script" would be looked up as "a.script.script" and
// "a.script.scriptc".
bool isExistScriptFile(std::string_view name) {
    const Files& files = Director::current().files();
    return files.exists(fmt::format("{}.script", name)) || files.exists(fmt::format("{}.scriptc", name));
}

}  // namespace kingdom::UICommon
