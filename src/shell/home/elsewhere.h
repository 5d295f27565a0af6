#pragma once

#include <string_view>

#include "tolmmvc/hub.h"

namespace kingdom {

void installElsewhere(Hub& hub);

/// Opens the panel which says that a destination is no part of this client.
void showElsewhere(std::string_view titleKey);

/// Has a view or a command do that. `titleKey` must last, as a literal does.
template <class... Args>
void leadElsewhere(Hub& hub, ViewKey<Args...> view, std::string_view titleKey) {
    hub.redirectView(view, [titleKey](const Args&...) { showElsewhere(titleKey); });
}
template <class... Args>
void leadElsewhere(Hub& hub, Command<Args...> command, std::string_view titleKey) {
    hub.define(command, [titleKey](const Args&...) { showElsewhere(titleKey); });
}

}  // namespace kingdom
