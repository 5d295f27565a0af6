/*
 * Merges reported rank changes into one waiting tip per activity and hands them out on request,
 * rises and drops separately. Loading fills clashingTipsMap and then issues
 * PopupCommand::showRankNum; getRankTips walks kRaces in order and erases each tip of the wanted
 * kind that it meets. The last two methods keep a fetch time per ranking in the device store.
 */
#include "game/activity/rank_tips.h"

#include <utility>

#include "base/number.h"
#include "engine/key_value_store.h"
#include "game/activity/activity_registry.h"
#include "services/commands/popup_command.h"
#include "services/main_task_proxy.h"
#include "services/shortcuts.h"

namespace kingdom {
namespace {

constexpr double kUnranked = 9999;
constexpr double kLastTaskWithoutDrops = 30;

using enum RankTips::Entry;

struct Race {
    double type;
    double id;
    int rankType = 1;
    RankTips::Entry entry = OwnServer;
};

/// In the order in which their tips are handed out.
// clang-format off
constexpr Race kRaces[] = {
    {3, 252}, {3, 253}, {3, 1078}, {3, 1075}, {3, 258}, {3, 311}, {3, 1098}, {3, 254}, {3, 251},
    {3, 256}, {3, 250}, {3, 255},  {3, 257},  {3, 259}, {3, 310}, {3, 312},  {3, 315}, {3, 1602},
    {32, 338, 1, Activity},
    {9, 300, 2, CrossServer}, {22, 313, 2, CrossServer}, {22, 314, 2, CrossServer}, {62, 319, 2, CrossServer},
    {1095, 1095, 2, Activity},
    {22, 1137, 2, CrossServer}, {22, 1138, 2, CrossServer},
};
// clang-format on

constexpr std::pair<double, const char*> kOwnTitles[] = {
    {338, "braveHeart.title"}, {319, "juediyamen_title"}, {1095, "crossUnion.title"}, {1602, "title1602"}};

std::string stampKey(double id) {
    return playerKey("actAllRank_") + "_" + numberText(id);
}

}  // namespace

void RankTips::loadClashingTips(const RecordList<SCT_SC_Clashing_tips>& tips) {
    const double task = proxy<MainTaskProxy>().taskId();
    if (task <= switchValue("rankingTipTaskId").numberOr(0)) return;

    for (const auto& tip : tips) {
        // Zero stands for no earlier rank. As 9999 it makes a first entry at rank 50 count as a
        // rise, since a smaller rank is better.
        const double oldRank = tip.oldRank == 0 ? kUnranked : tip.oldRank;
        const std::optional<double> id = parseNumber(tip.id);
        if (!id || (tip.rank >= oldRank && task <= kLastTaskWithoutDrops)) continue;
        // A tip already waiting keeps its oldRank and takes just the new rank: 10 to 7, then 7 to
        // 12, ends as one drop from 10 to 12.
        clashingTipsMap.try_emplace(*id, RankTip{.id = *id, .oldRank = oldRank}).first->second.rank = tip.rank;
    }
    dorv().command(PopupCommand::showRankNum);
}

std::optional<RankTip> RankTips::getRankTips(Kind kind, Entry entry) {
    const bool wantsRise = kind == Kind::Rise;
    std::optional<RankTip> chosen;
    for (const Race& race : kRaces) {
        const auto found = clashingTipsMap.find(race.id);
        if (found == clashingTipsMap.end()) continue;
        RankTip tip = found->second;
        // A rise is taken whatever its entry. A rank that is back at oldRank is neither kind and
        // stays in the map.
        if (!(wantsRise ? tip.rank < tip.oldRank : race.entry == entry && tip.rank > tip.oldRank)) continue;

        // Erased before the running time is checked, so tips of ended races go too; tip is a copy
        // and outlives the entry. Once a drop is chosen, the loop goes on just to clear the
        // others.
        clashingTipsMap.erase(found);
        if (chosen || !activities_.getAnyActTime(ActTime::eTime, race.type, race.id)) continue;
        if (wantsRise) {
            tip.rankType = race.rankType;
            return tip;
        }
        tip.type = race.type;
        chosen = tip;
    }
    return chosen;
}

std::string RankTips::getChallengeName(double id) {
    for (const auto& [raceId, key] : kOwnTitles) {
        if (raceId == id) return key;
    }
    return "challenge.title_" + numberText(id);
}

void RankTips::recordRankTime(double id, double stamp) const {
    deviceStore().setInteger(stampKey(id), toInt64(stamp));
}

double RankTips::getRankDepTime(double id) const {
    return serverTime() - static_cast<double>(deviceStore().getInteger(stampKey(id)));
}

}  // namespace kingdom
