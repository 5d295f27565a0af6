#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/records/basics.h"

namespace kingdom {

class Node;

/// One entry of the home screen's activity column, or one tile of the welfare page. A screen draws entries in list
/// order, runs their countdowns and calls their hooks, each with the entry's widget. The hooks change the entry itself,
/// so the screen keeps the shared pointer, not a copy, and reads it afresh on every tick and after every hook.
struct ActivityEntry {
    /// How a countdown is presented. Without an `nTime`, `Boss` says that the fight is on.
    enum class Countdown { None, Time, Boss };
    using Hook = std::function<void(Node& widget)>;

    /// The tag of the action on the entry's widget that runs its countdown; a hook may stop it.
    static constexpr int kCountdownTag = 1;

    /// A countdown of the entry's own.
    static std::shared_ptr<SCT_CdLabel> ownTime(double next, std::string label = {}) {
        return std::make_shared<SCT_CdLabel>(SCT_CdLabel{.next = next, .label = std::move(label)});
    }

    std::string bgPath;  ///< empty for an entry without a picture, such as one with a `heroTag`
    std::string name;    ///< finished text; empty for an entry that is only a picture
    bool red = false;
    double weightIndex = 0;
    Hook jumpFunc;  ///< the tap

    // The column

    std::string id;                 ///< "lookAdvert", "onlineRwd" or empty
    std::optional<double> heroTag;  ///< the hero who is shown as the picture
    bool red2 = false;              ///< the reward for time online waits
    bool addEff = false;            ///< the button draws attention to itself
    std::optional<bool> quanShow;   ///< false for a button that has no ring round it
    Countdown nType = Countdown::None;
    /// The countdown: a record of the entry's own, which its hooks may change, or the live record of another part
    /// of the game, such as a world boss's next start, which follows the server's answers without a rebuild.
    std::shared_ptr<SCT_CdLabel> nTime;
    bool nTimeAlways = false;  ///< the countdown runs although its target is not ahead, until a hook stops it
    Hook nTimeEnd;             ///< when the countdown runs out; may be empty
    bool nBtnHide = false;     ///< `nTimeEnd` has retired the entry
    /// Once, when the widget has been built; may be empty. It expects the children "Button_pf", "eff" (an image view)
    /// and "red".
    Hook createFunc;

    // The welfare page

    std::string iconPath;  ///< drawn over the tile
    std::string manPath;   ///< a figure on the tile
    bool iconShake = false;
    bool showTime = false;  ///< counts down to `endTime`
    double endTime = 0;
    std::optional<float> timePosX;
};

using ActivityEntries = std::vector<std::shared_ptr<ActivityEntry>>;

/// Attached to the widget of an entry that can bring its own badges and countdown up to date.
struct EntryRefresher {
    ActivityEntry::Hook upRed;
};

}  // namespace kingdom
