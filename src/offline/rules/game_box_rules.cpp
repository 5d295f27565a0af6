// The mini-game box: the stickman levels, their chests and maidens, and the logs of failed attempts and of the guide.

#include <nlohmann/json.hpp>

#include "catalog/conf.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/records/mini_games.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

constexpr std::string_view kStore = "gameBox";
constexpr int kStickman = 3;
constexpr int kFailureModes = 3;

// Ids come from the client, so one without a row in the table fails the request here, before
// anything is changed.
ValueView requiredRow(std::string_view table, double id) {
    const ValueView row = getConf(table, "id", id);
    require(row.exists());
    return row;
}

/// Levels are passed in order, each once. The client shows the reward in its result popup.
void passLevel(Context& context, double level) {
    const ValueView row = requiredRow("gameBoxGuan", level);
    // A reference into the state: assigning to it below records the level as passed.
    double& cleared = context.edit(sc::smallGame.MatchManInfo).floor;
    // With 4 levels cleared, level 4 or lower is answered as already claimed, level 5 passes, and
    // level 6 fails the second test. Keeping the two apart gives a repeated claim its own message.
    require(level > cleared, kAlreadyClaimed);
    require(level == cleared + 1);
    cleared = level;
    for (const Reward& reward : readRewards(row["reward"])) grantQuietly(context, reward);
    context.report({.what = "puzzleLevelCleared", .id = level});
}

void skipLevel(Context& context, const SCT_CS_smallGame_getTargetRwd& params) {
    const ValueView row = requiredRow("gameBoxGuan", params.id);
    require(params.type == kStickman && params.add == 1);
    // Either column is enough to make a level skippable. The order of levels still holds, because
    // `passLevel` checks it as for a level that was played.
    require(row["skip"].numberOr(0) != 0 || row["skip2"].numberOr(0) != 0);
    passLevel(context, params.id);
}

void claimMilestone(Context& context, std::string_view table, RecordList<SCT_PhasesStatus>& claims, double id) {
    const ValueView row = requiredRow(table, id);
    // Both kinds of milestone are measured by the number of stickman levels cleared; the caller
    // chooses only the table and the list of claims.
    require(context.get(sc::smallGame.MatchManInfo).floor >= row["target"].numberOr(0));
    SCT_PhasesStatus* claim = claims.find(id);
    if (!claim) claim = &claims.add({.id = id});
    // Status 1 marks a claimed reward. A row that exists with another status can still be claimed.
    require(claim->status != 1, kAlreadyClaimed);
    claim->status = 1;
    grantAll(context, readRewards(row["reward"]));
}

/// Counts the failures of each level by their reason: {"failures": {"12": {"2": 3}}}.
void saveFailLog(Context& context, const SCT_saveFailLog& params) {
    require(params.GamesType == kStickman);
    const std::string reason = std::to_string(requiredWhole(params.FailureMode, 1, kFailureModes));
    // The key is taken from the table's row, so failures are filed only under levels that exist.
    const std::string level = std::to_string(requiredRow("gameBoxGuan", params.StageID)["id"].intOr(0));
    // A level or reason not seen before reads as 0, so its first failure is stored as 1.
    const double before = context.stored(kStore)["failures"][level][reason].numberOr(0);
    context.store(kStore)["failures"][level][reason] = whole::addedTo(before, 1);
}

}  // namespace

void addGameBoxRules(Rulebook& rules) {
    const StoreShape count = shape::whole(whole::count());
    // The nested maps follow the path that `saveFailLog` writes: level, then reason, then count.
    rules.declareStore(kStore, shape::fields({{"failures", shape::mapOf(shape::mapOf(count))},
                                              {"guidePoint", shape::number()},
                                              {"guideTaps", count}}));
    rules.at(Moment::Login, [](Context& context) { context.send(sc::smallGame); });
    rules.on(cs::user::getMatchManRwd,
             [](Context& context, const SCT_paramsId& level) { passLevel(context, level.id); });
    rules.on(cs::smallGame::getTargetRwd, skipLevel);
    rules.on(cs::user::getMatchManBoxRwd, [](Context& context, const SCT_paramsId& box) {
        claimMilestone(context, "MatchManBoxRwd", context.edit(sc::smallGame.MatchManInfo).phaseStatus, box.id);
    });
    rules.on(cs::smallGame::getCollectWifePhaseRwd, [](Context& context, const SCT_paramsId& wife) {
        claimMilestone(context, "gameWifeRwd2", context.edit(sc::smallGame.collectWife).phaseStatus, wife.id);
    });

    rules.on(cs::user::saveFailLog, saveFailLog);
    rules.on(cs::user::saveNewGuideLog, [](Context& context, const SCT_saveNewGuideLog& point) {
        // Only the latest point is kept; each save replaces the one before.
        context.store(kStore)["guidePoint"] = point.id;
    });
    rules.on(cs::user::saveNewGuideUiLog, [](Context& context, const RecordList<SCT_saveNewGuideUiLog>& taps) {
        // One request may bring several taps. Only their number is added to the count, and the
        // taps themselves are not stored.
        const double before = context.stored(kStore)["guideTaps"].numberOr(0);
        context.store(kStore)["guideTaps"] = whole::addedTo(before, static_cast<double>(taps.size()));
    });
}

}  // namespace kingdom::offline
