/*
 * Gathers an event's handlers into a list of their own before any runs, so that handlers may open
 * or close views meanwhile.
 */
#include "tolmmvc/proxy.h"

#include "base/log.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/view.h"

namespace kingdom {

Listeners::Entries Proxy::listenersOf(std::string_view event) const {
    Listeners::Entries found;
    subscribers_.collect(event, found);
    for (const auto& view : dorv().views().open()) {
        // Views are bound by the hub, from the parameters of `using_`.
        if (view->isBoundTo(*this)) view->listeners().collect(event, found);
    }
    return found;
}

void Proxy::logMismatch(std::string_view event) {
    logMissing("The event {} is declared twice, with different arguments", event);
}

}  // namespace kingdom
