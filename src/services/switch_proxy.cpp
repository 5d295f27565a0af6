/*
 * Keeps the server's feature switches, which arrive as one text inside the state tree. Each
 * arrival is parsed, replaces the whole set and is announced with `upSwitch`; the getters then
 * read that set and compare it with the current server's number or age.
 */
#include "services/switch_proxy.h"

#include <algorithm>

#include "base/clocks.h"
#include "base/log.h"
#include "base/number.h"
#include "protocol/records/system.h"
#include "protocol/state_tree.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {

bool listsServer(ValueView area, double server) {
    const std::vector<ValueView> entries = area.items();
    return std::any_of(entries.begin(), entries.end(), [server](ValueView entry) {
        // A single entry that is no number matches no server.
        if (!entry.isList()) return entry.looseNumber() == server;
        return entry[0].looseNumber().value_or(0) <= server && server <= entry[1].looseNumber().value_or(0);
    });
}

GobalSwitchProxy::GobalSwitchProxy() {
    dorv().state().subscribe(sc::derail.list, *this, [this] { load(); });
}

int GobalSwitchProxy::getSwitchAreaToNum(std::string_view key, int fallback) const {
    const ValueView value = getSwitch(key);
    // The first area that lists the server wins. With `{"1": [[1, 50]], "2": [[51, 99]]}` server
    // 60 gets 2, and server 120 gets the fallback.
    for (const auto& [number, area] : value.fields()) {
        if (listsServer(area, dorv().serverinfo.id)) return toInt(parseNumber(number).value_or(fallback));
    }
    return value.intOr(fallback);
}

GobalSwitchProxy::OpenDayState GobalSwitchProxy::getSwitchAreaByOpenDay(std::string_view key) const {
    const std::optional<double> days = getSwitch(key).number();
    if (!days) return Off;
    const double age = serverTime() - dorv().serverinfo.openTime;
    // Counted in seconds from the opening moment: with 3 days, the feature opens exactly 72 hours
    // later.
    return age >= *days * kSecondsPerDay ? Open : NotYet;
}

void GobalSwitchProxy::load() {
    const std::string& text = dorv().state().get(sc::derail.list).switch_;
    // An empty text clears all switches, whereas one that cannot be parsed leaves the old set
    // standing.
    ParsedValue parsed = parseValue(text.empty() ? "{}" : text);
    if (!parsed) return logWarning("The server's switches are kept as they were: {}", parsed.error);
    switches_ = std::move(parsed);
    update(upSwitch);
}

}  // namespace kingdom
