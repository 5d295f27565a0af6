/*
 * Works out levels, milestones and the red dot afresh on each call from the server's state and the
 * tables, so no result is kept here that could go stale. A change in the smallGame state is passed
 * on as upGameBox. The version of the main quest selects the guide set, which in turn decides
 * whether tasks lock levels and whether maidens count for the red dot.
 */
#include "services/game_box_proxy.h"

#include <algorithm>

#include "base/whole_number.h"
#include "catalog/conf.h"
#include "catalog/lang.h"
#include "protocol/records/mini_games.h"
#include "protocol/state_tree.h"
#include "services/main_task_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr std::string_view kLevelTable = "gameBoxGuan";
constexpr int kFirstPuzzleQuest = 3;  // the version of the main quest that goes with the first guide set

const SCT_SC_MatchManInfo& progress() {
    return dorv().state().get(sc::smallGame.MatchManInfo);
}

std::vector<GameMilestone> milestonesOf(std::string_view table, const RecordList<SCT_PhasesStatus>& claims) {
    std::vector<GameMilestone> milestones;
    for (const ValueView row : getConf(table).items()) {
        GameMilestone milestone{row["id"].intOr(0), row["target"].intOr(0), readRewards(row["reward"])};
        const SCT_PhasesStatus* claim = claims.find(milestone.id);
        // The order matters: a claim overrides Ready, so a reached and claimed milestone does not
        // light the red dot again.
        if (milestone.target <= progress().floor) milestone.state = GameMilestone::State::Ready;
        if (claim && claim->status == 1) milestone.state = GameMilestone::State::Claimed;
        milestones.push_back(std::move(milestone));
    }
    return milestones;
}

}  // namespace

Vec2 GameBoxList2Map::positionOf(int level) {
    // Raising the level to 1 first keeps the unsigned index from wrapping. The level after the
    // last placement starts again at the first one, a page height further.
    const std::size_t index = std::max(level, 1) - 1;
    const std::size_t page = index / kPlacements.size();
    return kPlacements[index % kPlacements.size()] + Vec2(0, static_cast<float>(page) * kPageHeight);
}

GameBoxProxy::GameBoxProxy() {
    dorv().state().subscribe(sc::smallGame, *this, [this] { update(upGameBox); });
}

std::string GameBoxProxy::curGameName() const {
    return lang("mainTask_typeName_55");
}

int GameBoxProxy::getCurGuan(int ty) const {
    if (ty != kStickman) return 1;
    // Past the table is past its last level, as when all are cleared; a floor that is no count is none won.
    const int won = intWithin(progress().floor, whole::count(), "smallGame.MatchManInfo.floor").value_or(0);
    // With 100 rows, floor 0 gives level 1, while floors 100 and 250 both give 101.
    return std::min(won, lastGuan()) + 1;
}

int GameBoxProxy::lastGuan() const {
    // The row count serves as the last level's number, which holds while ids run from 1 without
    // gaps.
    return static_cast<int>(getConf(kLevelTable).size());
}

ValueView GameBoxProxy::getGuanConf(int ty, int level) const {
    return ty == kStickman ? getConf(kLevelTable, "id", level) : ValueView();
}

std::optional<int> GameBoxProxy::lockingTask(int level) const {
    const int task = getGuanConf(kStickman, level)["task"].intOr(0);
    // The named task itself still locks: for task 20, a current task of 20 locks the level and 21
    // opens it.
    if (task == 0 || getGameGuideTy() == 0 || dorv().getProxy<MainTaskProxy>().taskId() > task) return std::nullopt;
    return task;
}

int GameBoxProxy::getGameGuideTy() const {
    // Version 3 gives set 1 and version 4 gives set 2; lower versions give 0, no set.
    return std::max(dorv().getProxy<MainTaskProxy>().chain().mGetMainTaskVerType() - kFirstPuzzleQuest + 1, 0);
}

int GameBoxProxy::getGameGuideTyDefault() const {
    return std::max(getGameGuideTy(), 1);
}

bool GameBoxProxy::isGameGuide0417Check_2(int levels) const {
    return getGameGuideTy() == 0 || progress().floor >= levels;
}

std::vector<GameMilestone> GameBoxProxy::boxes() const {
    return milestonesOf("MatchManBoxRwd", progress().phaseStatus);
}

std::vector<GameMilestone> GameBoxProxy::wives() const {
    // Only the claims differ from the boxes: maidens' targets are measured against the same floor.
    return milestonesOf("gameWifeRwd2", dorv().state().get(sc::smallGame.collectWife).phaseStatus);
}

std::vector<GameWifeScene> GameBoxProxy::getGameWifeRenMes() const {
    return {{{135, 500}}, {{375, 560}}, {{615, 500}}};
}

bool GameBoxProxy::isRed() const {
    const auto isReady = [](const GameMilestone& milestone) { return milestone.state == GameMilestone::State::Ready; };
    const auto anyReady = [&](const auto& list) { return std::any_of(list.begin(), list.end(), isReady); };
    return anyReady(boxes()) || (getGameGuideTy() == 2 && anyReady(wives()));
}

}  // namespace kingdom
