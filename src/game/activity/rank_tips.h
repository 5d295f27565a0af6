#pragma once

#include <map>
#include <optional>
#include <string>

#include "protocol/records/rank_change_tips.h"

namespace kingdom {

class ActivityRegistry;

/// A change of the player's place in a ranking race.
struct RankTip {
    double id = 0;       ///< of the activity
    double oldRank = 0;  ///< before the first change that has not been told; 9999 for a player who was unranked
    double rank = 0;
    int rankType = 0;  ///< of a rise that is handed out: 1 on the own server, 2 across servers
    double type = 0;   ///< of a drop that is handed out: the activity's type
};

/// Keeps changes of rank until someone asks to announce them.
class RankTips {
public:
    enum class Kind { Rise = 1, Drop = 2 };
    /// The entry at which a drop is announced.
    enum class Entry { OwnServer = 1, CrossServer = 2, Activity = 3 };

    explicit RankTips(const ActivityRegistry& activities) : activities_(activities) {}

    std::map<double, RankTip> clashingTipsMap;  ///< by activity id

    /// Early in the main quest it keeps nothing, and a little later only the rises.
    void loadClashingTips(const RecordList<SCT_SC_Clashing_tips>& tips);
    /// The first tip of a race that still runs. Asking for a rise discards those before it; asking for a drop discards
    /// all drops of that entry.
    std::optional<RankTip> getRankTips(Kind kind, Entry entry = Entry::OwnServer);

    /// The text key of a race's title.
    static std::string getChallengeName(double id);

    /// When a ranking was last fetched, and the seconds since.
    void recordRankTime(double id, double stamp) const;
    double getRankDepTime(double id) const;

private:
    const ActivityRegistry& activities_;
};

}  // namespace kingdom
