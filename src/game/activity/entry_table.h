#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/activity/activity_entry.h"
#include "services/commands/activity_command.h"
#include "tolmmvc/hub.h"

/// What the tables of the activity column and of the welfare page are written with.
namespace kingdom {

class ActivityProxy;

using Entry = std::shared_ptr<ActivityEntry>;

struct EntryLook {
    double weight;
    std::string_view picture;  ///< as the list's `PicturePath` takes it; may be empty
    std::string_view nameKey;  ///< may be empty
};

struct EntryRow {
    EntryLook look;
    /// Says whether the entry is shown, and completes one that is. A picture or name that it sets wins over the look's.
    bool (*build)(ActivityProxy& activities, const Entry& entry);
};

/// Collects the entries that are shown.
class EntryList {
public:
    using PicturePath = std::string (*)(std::string_view picture);

    explicit EntryList(PicturePath picturePath) : picturePath_(picturePath) {}

    void add(const EntryLook& look, const std::function<bool(const Entry&)>& build);
    void add(ActivityProxy& activities, std::span<const EntryRow> rows);

    ActivityEntries& entries() { return entries_; }
    /// By weight; equal weights keep their order.
    ActivityEntries sorted() const;

private:
    PicturePath picturePath_;
    ActivityEntries entries_;
};

/// A hook that changes its own entry. It keeps the entry alive only while it runs.
ActivityEntry::Hook hookOf(const Entry& entry, std::function<void(ActivityEntry& self, Node& widget)> action);

/// A tap that opens an activity.
ActivityEntry::Hook opensActivity(double type, double id, OpenActParams params = {});

template <class... Args, class... Given>
ActivityEntry::Hook runs(Command<Args...> command, Given... given) {
    return [=](Node&) { dorv().command(command, given...); };
}

template <class... Args, class... Given>
ActivityEntry::Hook shows(ViewKey<Args...> view, Given... given) {
    return [=](Node&) { dorv().show(view, given...); };
}

/// Gives `entry` its badge and its tap. Always true, to end a row's condition: `return isOpen && offer(...)`.
bool offer(const Entry& entry, bool red, ActivityEntry::Hook tap);

}  // namespace kingdom
