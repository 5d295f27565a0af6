#pragma once

#include <array>
#include <memory>

#include "base/value.h"

namespace kingdom {

/// What the events' own screens and commands keep between their openings. The registry only holds it for them.
struct ScreenNotes {
    /// In whatever form its screen gives it; null until then.
    using Note = std::shared_ptr<const Value>;

    bool isAutoOpen = true;
    int isShowSure = 0;
    bool isShow = true;
    bool isFromUnion = false;  ///< an activity was entered from the alliance
    int mCheckState = 0;
    /// Scale, x and y of the maiden on the Valentine screen, then those of her skin.
    std::array<float, 6> valentineWifeCfg{1, 146, 264, 1, 146, 264};

    Note limitAct;
    Note cbRankList, cbConf;                     ///< ranking races
    Note cashCowZmd;                             ///< the money tree's marquee
    Note qixiServerData, floatZhufu, rwdStatue;  ///< festivals: their state, floating blessings, claims
    Note unionTaskRwd;                           ///< the reward pop-up of the alliance's tasks
    Note groupBuy_InfoStatusMap;
    Note communityInfo;  ///< where the way to the community leads
    Note yearDataCfg;

    // The pop-ups that follow a login

    Note cfg_heroPopWindow, act1790LoginInfo, newYear2024LoginShow;
    Note birthday3LoginCfg, fourthAnniversaryPopData, fifthAnniversaryPopData;
    Note christmasPreViewData, christmas2022_showIcon, christmas2023PopData;
    Note comeBackPopData, comeBackCardInfo, comeBackPrivilegeWifeMap;
};

}  // namespace kingdom
