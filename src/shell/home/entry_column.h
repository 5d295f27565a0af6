#pragma once

#include <string>

#include "engine/ui/scroll_view.h"
#include "game/activity/activity_entry.h"

namespace kingdom {

class ListView;

/// The name of an entry's widget: its id, or else that of its picture, such as "act1329".
std::string widgetNameOf(const ActivityEntry& entry);

/// A column of the home screen, on the layout "home.column". It draws entries, runs their countdowns and calls their
/// hooks; it scrolls when they do not fit, and folds away.
class EntryColumn {
public:
    explicit EntryColumn(Node& box);
    EntryColumn(const EntryColumn&) = delete;
    EntryColumn& operator=(const EntryColumn&) = delete;

    /// Keeps the scroll position.
    void show(const ActivityEntries& entries);
    /// While a finger is on it, new widgets would take the touch away.
    bool isTouched() const;

    void setOpen(bool open);
    /// Off, the column holds still: it neither scrolls nor folds.
    void setScrolls(bool scrolls);
    void scrollTo(const Node& widget);
    /// Null when there is no such widget.
    Node* find(const std::string& name) const;

private:
    void fitToEntries();
    void showWhetherMore();

    Node& box_;
    ListView& list_;
    float fullHeight_;
    ScrollDirection direction_;
    bool isHeld_ = false;
};

}  // namespace kingdom
