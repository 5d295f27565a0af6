#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "protocol/records/event_kit.h"
#include "protocol/records/fortune_event.h"
#include "protocol/records/group_buy.h"
#include "protocol/records/heart_capture.h"
#include "protocol/records/popularity_contests.h"
#include "protocol/records/prize_wheel.h"
#include "protocol/records/ranking.h"
#include "protocol/records/timed_offers.h"

namespace kingdom {

struct SCT_SC_christmasGuardian_itemTime;

/// The progress tasks of one ranking race.
struct RushTasks {
    double id = 0;
    std::optional<RecordList<SCT_ScbhdTask>> task;
};

/// The player's part in one group buy.
struct GroupBuyProgress {
    SCT_SC_kuafuGroupBuy_info info;
    std::set<double> status;  ///< the claimed stages, by their position from 1
};

struct DrawLogRow {
    std::shared_ptr<const SCT_Szplog> record;
    int index = 0;  ///< from 1
};

struct MoneyTree {
    SCT_Szhaocai state;
    std::map<double, std::shared_ptr<const SCT_Szclist>> rewards;  ///< the rows of its `cfg.rwd.list`, by id
};

/// A reward of a festival together with what the item table says of it.
struct FestivalReward {
    double kind = 1;
    double id = 0;
    double count = 0;
    std::string icon;  ///< the picture's path
    std::shared_ptr<const Value> conf;
};

/// The state of various events, in the forms that their screens show.
class EventState {
public:
    using FestivalRewards = std::vector<FestivalReward>;

    // Ranking races

    std::map<double, SCT_Scbrid> cbMyRank;  ///< by activity id

    std::optional<RushTasks> getChongBangTaskList(double actId) const;
    std::optional<RushTasks> getHeFuChongBangTaskList(double actId) const { return getChongBangTaskList(actId); }
    /// The ids of the claimed tiers.
    std::optional<std::set<double>> getChongBangRewardStatus(double actId) const;
    /// The player's score reaches a tier that has not been claimed.
    bool getProcessRed(double actId) const;

    // Group buy

    std::map<double, std::shared_ptr<const SCT_SC_kuafuGroupBuy_cfg>> groupBuy_CfgMap;    ///< by type
    std::map<double, std::shared_ptr<const SCT_SC_kuafuGroupBuy_cfg>> groupBuy_CfgDcMap;  ///< the same rows by `dc`
    std::map<double, GroupBuyProgress> groupBuy_InfoMap;                                  ///< by `dc`

    void loadGroupBuyCfgMap();
    void loadGroupBuyInfoMap();
    /// Whether a stage can be claimed; nothing when there is no group buy of that type.
    std::optional<bool> getJinduRed(double type) const;
    /// The same for all that are on sale.
    bool getGroupBuyAllRed() const;

    // Draw log

    std::vector<DrawLogRow> zp5log;  ///< newest first
    std::optional<DrawLogRow> lastZpLog;

    /// Sorts `rows` in place.
    void loadZp5log(RecordList<SCT_Szplog>& rows);

    // Money tree

    MoneyTree cashCowInfo;
    bool isShake = false;

    void loadCashCowInfo(const SCT_Szhaocai& state);
    /// Also stored, once for the device.
    void setIsShake(bool flag);

    // Lantern festival

    std::vector<std::vector<SCT_ItemInfo>> preRwd;  ///< the rewards reached, summed, in rows of four
    std::vector<SCT_ItemInfo> proList;

    void loadYxRwd(double score);

    // Beauty vote

    std::vector<SCT_Sjrlist> newJrlist;  ///< by id while the vote runs, by votes afterwards
    double totalTnum = 0;                ///< 0 while it runs

    void loadNewTicket(const RecordList<SCT_Sjrlist>& rows);

    // Festival rewards. An empty list changes nothing.

    FestivalRewards qixiThingList;   ///< the preview
    FestivalRewards qixiThingList2;  ///< those obtained
    FestivalRewards qixiThingList3;  ///< the preview of the mystery rewards

    void loadThingList(const RecordList<SCT_ItemInfo>& rows, const RecordList<SCT_ItemInfo>& mysteryRows = {});
    void loadThingList2(const RecordList<SCT_ItemInfo>& rows);

    // Catch-heart event

    std::vector<double> act1490unlockCfg;  ///< the main tasks at which its pop-up may appear

    /// `text` is JSON such as `{"main_task": {"120": 3}}`.
    void loadUnlockCfg(std::string_view text);
    bool checkPop1490ByTaskId(double taskId) const;
    void loadCatchHeartPopData(const SCT_SC_heartCapture_window& record) { catchHeartPopData_ = record; }
    const std::optional<SCT_SC_heartCapture_window>& getCatchHeartPopData() const { return catchHeartPopData_; }
    void clearCatchHeartPopData() { catchHeartPopData_.reset(); }

    // Others

    SCT_SC_fundhuodong fundhuodong;

    void loadFundhuodong(const SCT_SC_fundhuodong& state = {}) { fundhuodong = state; }
    /// The first prize of the frozen Christmas tree with that id, or null.
    const SCT_SC_christmasGuardian_itemTime* getAct1433ItemTime(double id) const;
    ValueView getDebrisItems() const;

private:
    std::optional<SCT_SC_heartCapture_window> catchHeartPopData_;
};

}  // namespace kingdom
