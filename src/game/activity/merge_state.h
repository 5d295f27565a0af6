#pragma once

#include <optional>
#include <vector>

#include "base/weak.h"
#include "catalog/merge_event.h"
#include "protocol/records/event_kit.h"
#include "protocol/records/gift_shop.h"
#include "protocol/records/rank_race.h"
#include "protocol/records/server_merge.h"
#include "tolmmvc/keys.h"

namespace kingdom {

// Events of the registry. These have a page of the server-merge screen, or a part of one, built anew:
inline constexpr Event<> upActPopView3NewPage{"upActPopView3NewPage"};
inline constexpr Event<> loadChongZhiBtns{"loadChongZhiBtns"};
inline constexpr Event<> upZPRwdInfo{"upZPRwdInfo"};
inline constexpr Event<> initXGWidge{"initXGWidge"};
inline constexpr Event<> initDLWidge{"initDLWidge"};
inline constexpr Event<> loadUseGemBtns{"loadUseGemBtns"};
/// Runs the wheel to the first result of the last draw.
inline constexpr Event<> testWin{"testWin"};
/// The badges of the sub-activities may have changed. The toasts' proxy sends it too.
inline constexpr Event<> updateRed{"updateRed"};
/// For the screens below the server-merge screen: false as it opens, true as it closes.
inline constexpr Event<bool> upChangeActView3{"upChangeActView3"};
/// A progress task of a ranking race has been claimed.
inline constexpr Event<> loadListView{"loadListView"};

/// Reward tiers and how far the player has come on them. It is for reading at once, not for keeping.
struct Ladder {
    double actId = 0;
    const RecordList<SCT_Shdrwd>& tiers;
    double cons = 0;  ///< the amount or the days reached
    double rwd = 0;   ///< the last tier claimed

    TierState stateOf(const SCT_Shdrwd& tier) const { return tierState(tier.id, tier.need, cons, rwd); }
};

/// The state of the server-merge event, read where it lies. What has not been received is null, nothing or empty.
class MergeState : public Tracked {
public:
    MergeState();

    /// From the answer to a draw of the wheel until its rewards float.
    int hefudoubleTwelveState = 0;

    /// The ids of the sub-activities, in the server's order.
    std::vector<double> heFuInfo() const;

    const SCT_Scbcscfg* heFuChongBangCfg() const;
    const SCT_Scbrid& heFuMyCSevcbRid() const;
    const RecordList<SCT_Scblist>& heFuChongBangCblist() const;

    /// By the id of one of the seven: three of recharging, one of logging in, three of spending gems.
    std::optional<Ladder> ladder(double id) const;
    /// The blocks that hold the daily chests, and the login's.
    const SCT_scombinedSevday* heFuChongZhiEveryDay() const;
    const SCT_scombinedSevday* heFuGemDay() const;
    const SCT_Scomsevcfg* heFuDLcfg() const;

    const SCT_CSevzp_Cfg& heFuZhuanPanCfg() const;
    const SCT_CSevzp_info& heFuZhuanPanInfo() const;
    const RecordList<SCT_CSevzp_zmd>& heFuZhuanPanZmd() const;
    const RecordList<SCT_CSevzp_msg_win>& heFuZhuanPanMsgWin() const;
    /// Round a draw: if its answer names no results, those of the draw before are dropped.
    void beginDraw() { resultsAreFresh_ = false; }
    void endDraw();

    const SCT_Csevxg_cfg* heFuXGcfg() const;
    const RecordList<SCT_Csevxg_giftStatus>& heFuXGinfo() const;

private:
    bool resultsAreFresh_ = false;
};

}  // namespace kingdom
