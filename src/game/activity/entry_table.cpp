/*
 * Builds the activity entries from rows or single looks: each candidate is made first, its build
 * callback may reject it, and what the callback left empty is filled from the look. The helpers
 * below make the taps that such callbacks install.
 */
#include "game/activity/entry_table.h"

#include <algorithm>
#include <utility>

#include "catalog/lang.h"

namespace kingdom {

void EntryList::add(const EntryLook& look, const std::function<bool(const Entry&)>& build) {
    const Entry entry = std::make_shared<ActivityEntry>();
    entry->weightIndex = look.weight;
    if (!build(entry)) return;
    // Runs after the callback, so only a picture or name still empty falls back to the look's.
    if (entry->bgPath.empty() && !look.picture.empty()) entry->bgPath = picturePath_(look.picture);
    if (entry->name.empty() && !look.nameKey.empty()) entry->name = lang(look.nameKey);
    entries_.push_back(entry);
}

void EntryList::add(ActivityProxy& activities, std::span<const EntryRow> rows) {
    for (const EntryRow& row : rows) add(row.look, [&](const Entry& entry) { return row.build(activities, entry); });
}

ActivityEntries EntryList::sorted() const {
    ActivityEntries list = entries_;
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& left, const Entry& right) { return left->weightIndex < right->weightIndex; });
    return list;
}

ActivityEntry::Hook hookOf(const Entry& entry, std::function<void(ActivityEntry& self, Node& widget)> action) {
    // The hook is stored inside the entry it changes, so owning the entry here would form a cycle
    // that is never freed. Once the entry is gone, the hook does nothing.
    return [owner = std::weak_ptr(entry), action = std::move(action)](Node& widget) {
        if (const Entry self = owner.lock()) action(*self, widget);
    };
}

ActivityEntry::Hook opensActivity(double type, double id, OpenActParams params) {
    return [=](Node& widget) { dorv().command(ActivityCommand::openActView, type, id, &widget, Done(), params); };
}

bool offer(const Entry& entry, bool red, ActivityEntry::Hook tap) {
    entry->red = red;
    entry->jumpFunc = std::move(tap);
    return true;
}

}  // namespace kingdom
