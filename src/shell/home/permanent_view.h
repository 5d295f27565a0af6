#pragma once

#include "game/activity/activity_entry.h"
#include "tolmmvc/view.h"

namespace kingdom {

class ActivityProxy;
class ScrollView;
class TimeProxy;

/// The welfare page: the registry's tiles, two to a row.
class PermanentView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    void using_(ActivityProxy& activities, TimeProxy& time);

private:
    void used() override;
    void showTiles(ActivityEntries entries);
    void showCountdowns();

    TimeProxy* time_ = nullptr;
    ScrollView* tiles_ = nullptr;
    ActivityEntries entries_;  // one for each child of `tiles_`
};

}  // namespace kingdom
