#pragma once

#include <string_view>
#include <vector>

#include "catalog/merge_event.h"
#include "catalog/things.h"
#include "protocol/records/server_merge.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// The goblets or the number of toasts have changed.
inline constexpr Event<> upBeautyRes{"upBeautyRes"};
/// A toast has been drunk.
inline constexpr Event<> playOpenBox{"playOpenBox"};
/// The state of the event, its tasks included, has arrived.
inline constexpr Event<> upBeautyPageRed{"upBeautyPageRed"};

/// A task of the toasts at the tier that is next, or at its last.
struct ToastTask {
    double type = 0;
    bool isPersonal = true;  ///< else the whole server works on it
    double tier = 0;
    double num = 0;
    double max = 0;
    TierState state = TierState::Pending;
    std::vector<Reward> rewards;
};

/// The toast-drinking event, a draw that is paid for with goblets.
class BeautyToastProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.beautyToast.BeautyToastProxy";
    /// The folders of its layouts and of its animations.
    static constexpr std::string_view Res = "activity/";
    static constexpr std::string_view Ani = "assetsRes/res/eff/beautyToast/";

    BeautyToastProxy();

    /// Both hold their defaults until they have been received.
    const SCT_SC_CombinedSevDrinkCfg& sc_cfg() const;
    const SCT_SC_CombinedSevDrinkInfo& sc_info() const;

    const RecordList<SCT_wifeFlopPhasesRewards>& phasesRewards() const { return sc_cfg().phasesRewards; }
    /// Whether that tier has been claimed.
    bool phasesStatus(double tierId) const;
    /// Whether the player has so many goblets.
    bool checkPropNum(double count) const { return sc_info().goblet >= count; }

    /// The player's own first.
    std::vector<ToastTask> tasks() const;
    bool isTaskRed() const;

    void playSound(std::string_view name) const;
};

}  // namespace kingdom
