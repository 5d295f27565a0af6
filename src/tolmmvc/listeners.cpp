/*
 * Keeps event handlers in the order of adding and gathers the living ones for a dispatch.
 */
#include "tolmmvc/listeners.h"

namespace kingdom {

void Listeners::add(const Tracked& owner, std::string_view event, std::unique_ptr<const Handler> handler) {
    // Dead entries are cleared only here, so `collect` has to test the owner again.
    std::erase_if(entries_, [](const auto& entry) { return !entry->owner; });
    entries_.push_back(std::make_shared<Entry>(Entry{std::string(event), &owner, std::move(handler)}));
}

void Listeners::collect(std::string_view event, Entries& found) const {
    for (const auto& entry : entries_) {
        if (entry->event == event && entry->owner) found.push_back(entry);
    }
}

}  // namespace kingdom
