#pragma once

#include <string>

#include "base/value.h"
#include "tolmmvc/keys.h"

namespace kingdom {

inline constexpr ViewKey<> kFightProView{"game.fight.FightProView"};
inline constexpr ViewKey<> kFightStageView{"game.fight.FightStageView"};
inline constexpr ViewKey<> kFightBossView{"game.fight.FightBossView"};

/// Where the player stands in the campaign at this moment.
struct CampaignState {
    CampaignState();

    /// Absent once the last chapter is won.
    ValueView chapterRow() const;
    int stopsTaken() const;

    std::string enemyPicture() const;
    std::string bossPicture() const;

    int chapter;
    int stagesWon;  ///< held to `campaign::heldStages`, whatever the server says
    double bossWounds;
    double soldiers;
    double force;
};

/// Of the stop with that number on any chapter's map, from 1.
std::string stopName(int stop);

}  // namespace kingdom
