#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/records/recharge_pack.h"
#include "tolmmvc/keys.h"

namespace kingdom {

class ActivityProxy;

/// An attempt to buy a pack is over.
inline constexpr Event<> upAct1601BuyOver{"upAct1601BuyOver"};

/// A pack of activity 1601. It may be bought `record.limit` times in each period of `record.cd` seconds, and the
/// periods are counted from the start of its page.
struct GiftPack {
    SCT_newczlbhuodonglist record;
    int odx = 0;    ///< its position, from 1
    double ct = 0;  ///< when it was indexed; `record.alreadybuy` belongs to the period of that time

    // Set by `mExcAct1601GiftData`
    std::shared_ptr<const SCT_pageInfo> v2;  ///< its page, bound once
    double cTime = 0;                        ///< when it was computed; within the page once that has started
    double depNum = 0;                       ///< purchases left in this period
    std::string cdStr;                       ///< the time to the next period
};

/// The packs that are sold directly for money (activities 1601 and 894).
class GiftPacks {
public:
    using Pack = std::shared_ptr<GiftPack>;
    using OldPack = std::shared_ptr<const SCT_czlbhuodonglist>;
    using PopupPack = std::variant<std::monostate, Pack, OldPack>;

    explicit GiftPacks(const ActivityProxy& activities) : activities_(activities) {}

    std::vector<Pack> new_czlbData;
    std::map<double, Pack> new_czlbDataMap;  ///< the same packs by id
    RecordList<SCT_typeInfo> new_czlbInfo;
    std::map<double, std::shared_ptr<const SCT_typeInfo>> new_czlbInfoMap1;                     ///< by type
    std::map<std::pair<double, double>, std::shared_ptr<const SCT_pageInfo>> new_czlbInfoMap2;  ///< by type and page

    // The purchase in progress
    bool mAct1601BuyLock = false;
    double mAct1601BuyDc = 0;      ///< the pack's id
    double mAct1601BuyDepNum = 0;  ///< its `depNum` when the purchase began

    /// Replace the packs, or the types with their pages, and index them.
    void loadPacks(const RecordList<SCT_newczlbhuodonglist>& rows);
    void loadTypes(const RecordList<SCT_typeInfo>& types);
    void mScAct1601GiftList();
    void mScAct1601GiftType();

    /// A pack whose period is 0 or less never gets a new allowance.
    void mExcAct1601GiftData(GiftPack& pack) const;

    /// To be run once the refreshed packs have been loaded.
    void mAct1601_CheckBuyResult();
    void mAct1601_CheckBuyFailed();

    bool mAct1601_IsHasNowGiftPage() const;
    /// The first pack of a running page that holds the item, or null.
    Pack mAct1601_GetGiftBagByItemId(double itemId) const;

    /// The first pack that can be bought now.
    PopupPack mGetGiftBagPopup();
    Pack mGetGiftBagPopup_1601();
    OldPack mGetGiftBagPopup_894() const;

private:
    bool isRunning(double activityId) const;
    /// As type and page id, in order.
    std::vector<std::pair<double, double>> runningPages() const;

    const ActivityProxy& activities_;
};

}  // namespace kingdom
