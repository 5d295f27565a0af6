#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/merge_event.h"
#include "catalog/things.h"
#include "tolmmvc/keys.h"

namespace kingdom {

class ListView;
class Node;

inline constexpr std::string_view kTierRowLayout = "activity/heFuActDLItem";

/// What a row of that layout shows.
struct TierRow {
    double id = 0;
    std::string label;  ///< of what is counted
    double progress = 0;
    double need = 0;
    TierState state = TierState::Pending;
    std::vector<Reward> rewards;
    bool fitsProgress = false;  ///< the progress is drawn smaller where it is wider than the row allows
};

/// Sets all that can differ, so the row may be a recycled one.
void fillTierRow(Node& row, const TierRow& tier, std::function<void()> claim);

/// A ladder of the server-merge event as a recycling list.
struct TierList {
    double ladderId;
    std::string_view labelKey;
    Command<double> claim;
    bool claimsByInfoId = false;  ///< `claim` takes the id in the ladder's configuration, and not `ladderId`
    bool fitsProgress = false;

    /// Scrolls to the tier that is next. Without the ladder, the list stays as it is.
    void build(ListView& list) const;
};

}  // namespace kingdom
