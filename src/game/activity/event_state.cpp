/*
 * Turns event records into the maps, lists and flags that screens read. The load methods rebuild
 * their containers from an argument or from the stored server state, while most getters compute
 * their answer anew at each call. The group buy checks join both kinds: they read maps filled by
 * loadGroupBuyCfgMap and loadGroupBuyInfoMap, so both must have run after a change of those
 * records for the badge to be current.
 */
#include "game/activity/event_state.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "base/log.h"
#include "base/number.h"
#include "catalog/conf.h"
#include "catalog/things.h"
#include "engine/key_value_store.h"
#include "gameui/figures/art_paths.h"
#include "protocol/codec.h"
#include "protocol/records/christmas_guardian.h"
#include "protocol/records/lantern_draw.h"
#include "protocol/records/rank_race.h"
#include "services/shortcuts.h"

namespace kingdom {
namespace {

constexpr std::size_t kLanternRewardsPerRow = 4;
constexpr double kLanternPreviewItems[] = {346, 347};

void fillFestivalRewards(EventState::FestivalRewards& rewards, const RecordList<SCT_ItemInfo>& rows) {
    if (rows.empty()) return;
    rewards.clear();
    for (const SCT_ItemInfo& row : rows) {
        // Kind and count come from the item table, and the row's own values serve only where the
        // table gives no number. A row whose id the table lacks is logged and left out, so the
        // result can be shorter than the input.
        const ValueView conf = getConf("item", "id", row.id);
        if (!conf.exists()) {
            logError("道具配置不存在id:{}", numberText(row.id));
            continue;
        }
        rewards.push_back({conf["kind"].numberOr(row.kind), row.id, conf["count"].numberOr(row.count),
                           UICommon::getIconUrl(conf["icon"].number()), clone(conf)});
    }
}

}  // namespace

std::optional<RushTasks> EventState::getChongBangTaskList(double actId) const {
    const SCT_ScbhdTaskType* last = nullptr;
    for (const auto& row : stateOf(sc::cbhuodong.cbTask)) {
        // The scan does not stop at the first match, so with several rows of one id the last one
        // counts.
        if (row.id == actId) last = &row;
    }
    if (!last) return std::nullopt;

    RushTasks tasks{.id = actId};
    // A task value that is not a list leaves `task` unset. Callers can thus tell a race without
    // tasks from an unknown race, which gives nothing at all.
    if (last->task.view().isList()) fromJson(last->task.json(), tasks.task.emplace());
    return tasks;
}

// Nothing means that there is no status row for the race, whereas an empty set means that the row
// lists no claimed tier.
std::optional<std::set<double>> EventState::getChongBangRewardStatus(double actId) const {
    const auto* row = stateOf(sc::cbhuodong.cbTaskStatus).find(actId);
    if (!row) return std::nullopt;
    std::set<double> claimed;
    for (const ValueView tier : row->taskStatus.view().items()) claimed.insert(tier["id"].numberOr(0));
    return claimed;
}

bool EventState::getProcessRed(double actId) const {
    const auto tasks = getChongBangTaskList(actId);
    const auto rank = cbMyRank.find(actId);
    if (!tasks || rank == cbMyRank.end()) return false;
    const std::optional<RecordList<SCT_ScbhdTask>>& tiers = tasks->task;
    if (!tiers) return false;
    // A missing status row counts as nothing claimed. With a score of 500, tiers at 300 and 600
    // and the first one claimed, the answer is false: 300 is reached but claimed, and 600 is not
    // reached.
    const auto claimed = getChongBangRewardStatus(actId).value_or(std::set<double>());
    return std::any_of(tiers->begin(), tiers->end(), [&](const SCT_ScbhdTask& tier) {
        return tier.target <= rank->second.score && !claimed.contains(tier.id);
    });
}

void EventState::loadGroupBuyCfgMap() {
    groupBuy_CfgMap.clear();
    groupBuy_CfgDcMap.clear();
    const auto& rows = stateOf(sc::kuafuGroupBuy.cfg);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Both maps share one record. If a type or `dc` occurs twice, the later row replaces the
        // earlier one in that map.
        groupBuy_CfgMap[rows[index].type] = groupBuy_CfgDcMap[rows[index].dc] = rows.share(index);
    }
}

void EventState::loadGroupBuyInfoMap() {
    groupBuy_InfoMap.clear();
    for (const auto& row : stateOf(sc::kuafuGroupBuy.info)) {
        // Assigning a whole new value also empties the claimed set, so a repeated `dc` does not
        // inherit stages from the row before it.
        GroupBuyProgress& progress = groupBuy_InfoMap[row.dc] = {.info = row};
        for (const auto& stage : row.status) progress.status.insert(stage.id);
    }
}

// Goes from the type to the offer and, by the offer's `dc`, to the player's progress. An unknown
// type gives nothing, but an offer without progress, or whose `buyStatus` is not 1, gives false.
std::optional<bool> EventState::getJinduRed(double type) const {
    const auto offer = groupBuy_CfgMap.find(type);
    if (offer == groupBuy_CfgMap.end()) return std::nullopt;
    const auto found = groupBuy_InfoMap.find(offer->second->dc);
    if (found == groupBuy_InfoMap.end() || found->second.info.buyStatus != 1) return false;

    const GroupBuyProgress& progress = found->second;
    double position = 0;
    for (const auto& stage : offer->second->stageTarget) {
        ++position;
        // Claimed stages are matched by position, not by target. With targets 10, 50 and 100, a
        // total of 60 and stage 1 claimed, the loop skips position 1 and returns true at position
        // 2.
        if (progress.info.totalNum >= stage.num && !progress.status.contains(position)) return true;
    }
    return false;
}

bool EventState::getGroupBuyAllRed() const {
    const auto& rows = stateOf(sc::kuafuGroupBuy.cfg);
    // The clock is read once, so all rows are judged at the same moment. An offer counts from its
    // start time up to, but not including, its end time.
    return std::any_of(rows.begin(), rows.end(), [this, now = serverTime()](const auto& row) {
        return row.startTime <= now && now < row.endTime && getJinduRed(row.type).value_or(false);
    });
}

void EventState::loadZp5log(RecordList<SCT_Szplog>& rows) {
    // Sorting has to come before the numbering below, which gives index 1 to the newest record.
    rows.sort([](const SCT_Szplog& left, const SCT_Szplog& right) { return left.time > right.time; });
    zp5log.clear();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        zp5log.push_back({rows.share(index), static_cast<int>(index) + 1});
    }
    // As the list is newest first, this is the oldest record, the one with the highest index.
    lastZpLog = zp5log.empty() ? std::nullopt : std::optional(zp5log.back());
}

void EventState::loadCashCowInfo(const SCT_Szhaocai& state) {
    // Assigning a whole new value also drops the old reward index. The loop then reads the stored
    // state, not the argument, so the index refers to the rows kept here.
    cashCowInfo = {.state = state};
    const auto& rows = cashCowInfo.state.cfg.rwd.list;
    for (std::size_t index = 0; index < rows.size(); ++index) cashCowInfo.rewards[rows[index].id] = rows.share(index);
}

void EventState::setIsShake(bool flag) {
    isShake = flag;
    deviceStore().setBool("isShake", flag);
}

void EventState::loadYxRwd(double score) {
    // Keyed by item id in descending order, so the highest id is shown first.
    std::map<double, SCT_ItemInfo, std::greater<>> sums;
    for (const auto& tier : stateOf(sc::yxhuodong.yuanxiao).cfg.crwd) {
        if (tier.jifen > score) continue;
        for (const SCT_ItemInfo& item : tier.items) {
            // The first occurrence is inserted with its own count, and only later ones are added.
            // With a score of 20 and tiers at 10, 20 and 30, the first two count; an item that
            // they give 2 and 3 times ends up at 5.
            const auto [sum, isFirst] = sums.try_emplace(item.id, item);
            if (!isFirst) sum->second.count += item.count;
        }
    }

    preRwd.clear();
    for (const auto& [id, item] : sums) {
        // Opens a new row at the start and whenever the last one is full, so nine items make rows
        // of 4, 4 and 1.
        if (preRwd.empty() || preRwd.back().size() == kLanternRewardsPerRow) preRwd.emplace_back();
        preRwd.back().push_back(item);
    }
    proList.clear();
    for (const double id : kLanternPreviewItems) proList.push_back({.kind = ThingKind::eventItem, .id = id});
}

void EventState::loadNewTicket(const RecordList<SCT_Sjrlist>& rows) {
    const auto& vote = stateOf(sc::jrtphuodong.jiarentoupiao).cfg;
    const bool isOver = serverTime() > vote.info.eTime;
    newJrlist.clear();
    totalTnum = 0;
    // Goes through the configured candidates rather than the received rows, so a candidate without
    // a row still appears and a row for an unlisted id is ignored.
    for (const double candidate : vote.heroId) {
        const SCT_Sjrlist* row = rows.find(candidate);
        newJrlist.push_back(row ? *row : SCT_Sjrlist{.id = candidate});
        if (isOver) totalTnum += newJrlist.back().count;
    }
    std::stable_sort(newJrlist.begin(), newJrlist.end(), [isOver](const auto& left, const auto& right) {
        // Count and time are swapped between the two sides, which sorts votes downwards but time
        // upwards. Rows of 5 votes at time 20, 5 at 10 and 7 at 30 come out as 7, then 5 at 10,
        // then 5 at 20.
        return isOver ? std::tie(right.count, left.time) < std::tie(left.count, right.time) : left.id < right.id;
    });
}

void EventState::loadThingList(const RecordList<SCT_ItemInfo>& rows, const RecordList<SCT_ItemInfo>& mysteryRows) {
    fillFestivalRewards(qixiThingList, rows);
    fillFestivalRewards(qixiThingList3, mysteryRows);
}

void EventState::loadThingList2(const RecordList<SCT_ItemInfo>& rows) {
    fillFestivalRewards(qixiThingList2, rows);
}

void EventState::loadUnlockCfg(std::string_view text) {
    act1490unlockCfg.clear();
    const ParsedValue kinds = parseValue(text);
    for (const auto& [target, id] : kinds.view()["main_task"].fields()) {
        // Only the keys matter, and the values beside them are not read. A key that does not parse
        // as a number is skipped.
        if (const auto taskId = parseNumber(target)) act1490unlockCfg.push_back(*taskId);
    }
}

bool EventState::checkPop1490ByTaskId(double taskId) const {
    return std::find(act1490unlockCfg.begin(), act1490unlockCfg.end(), taskId) != act1490unlockCfg.end();
}

const SCT_SC_christmasGuardian_itemTime* EventState::getAct1433ItemTime(double id) const {
    return stateOf(sc::christmasGuardian.itemTime).findBy(&SCT_SC_christmasGuardian_itemTime::id, id);
}

ValueView EventState::getDebrisItems() const {
    return getConf("debrisExchange");
}

}  // namespace kingdom
