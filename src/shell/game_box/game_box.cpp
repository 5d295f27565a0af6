/*
 * Defines the commands of the mini-game box and two helpers that its views share. The handlers
 * read the player's progress from GameBoxProxy to choose a view, or send a claim or a log entry to
 * the server. installGameBox defines the commands and then calls the installers of the stickman
 * game, the level list, the wife view and the dialogs.
 */
#include "shell/game_box/game_box.h"

#include <cmath>

#include "catalog/lang.h"
#include "game/gameStickman/game_stickman_command.h"
#include "game/guide/guide_proxy.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/records/mini_games.h"
#include "protocol/records/user.h"
#include "services/commands/guide_command.h"
#include "services/commands/home_command.h"
#include "services/game_box_proxy.h"
#include "services/shortcuts.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

constexpr float kIconStep = 124;

// The order of the checks matters: with all levels cleared, nothing is left to ask a lock about.
// Otherwise a level that waits for a main task leads to the lock dialog, which gets that task's
// number, and an open level leads to the game.
void enterGame() {
    const auto& box = dorv().getProxy<GameBoxProxy>();
    if (box.isAllCleared()) return toast("gameBox.allCleared");
    if (const auto task = box.lockingTask(box.getCurGuan(GameBoxProxy::kStickman)))
        return dorv().show(kGameLockView, *task);
    dorv().show(kGameStickmanMainView);
}

// Leaves the box for the home page from whichever of its views is open. The views are hidden by
// path, because their keys have different types and could not stand in one list.
void mJumpOut() {
    for (std::string_view view : {kGameResultView.path, kGameLockView.path, kGameWifeView.path,
                                  kGameStickmanMainView.path, kGameBoxListView.path}) {
        dorv().hide(view);
    }
    dorv().command(GameKey::showHomePage);
}

// With `skip` 0 the claim goes to the stickman game's own command, which needs just the level;
// `ty` and `add` are then ignored. Any other value sends the general claim with all three.
void getGameLvRwd(double ty, int level, double add, const Done& done, int skip) {
    if (skip == 0) return dorv().command(GameStickmanCommand::CS_user_getMatchManRwd, level, done);
    send(cs::smallGame::getTargetRwd, {.add = add, .type = ty, .id = static_cast<double>(level)}, done);
}

void log_SaveFail(double ty, double level, FailedType reason) {
    send(cs::user::saveFailLog, {.GamesType = ty, .FailureMode = static_cast<double>(reason), .StageID = level});
}

// Logs one tap of the guide as a list with a single record. The view is the last one in the pool,
// or an empty name if there is none. Coordinates are rounded and sent as text: 12.6 becomes "13".
void log_guideSaveUI(const std::string& control, Vec2 touch) {
    const std::vector<std::string> views = dorv().viewPool();
    RecordList<SCT_saveNewGuideUiLog> taps;
    taps.add({.interface_Name = views.empty() ? "" : views.back(),
              .element = control,
              .x = std::to_string(std::lround(touch.x)),
              .y = std::to_string(std::lround(touch.y)),
              .clicks = "1"});
    send(cs::user::saveNewGuideUiLog, taps);
}

}  // namespace

void showRewardRow(Node& holder, const std::vector<Reward>& rewards) {
    holder.removeAllChildren();
    // Places the first icon so that the row is centred on x 0. Three rewards start at (1 - 3) *
    // 124 / 2 = -124 and stand at -124, 0 and 124; two stand at -62 and 62. With no rewards the
    // holder is left empty.
    float x = (1 - static_cast<float>(rewards.size())) * kIconStep / 2;
    for (const Reward& reward : rewards) {
        holder.add<ThingIcon>(reward).setX(x);
        x += kIconStep;
    }
}

void tellGuideStory(int storyId) {
    auto& guide = dorv().getProxy<GuideProxy>();
    // Without a waiting guide no story is shown, so a claim made outside the guide passes without
    // one. If the slot is armed, it is called when the story ends.
    if (!guide.isArmed(GuideSlot::mNewGuide_StoryEndCb)) return;
    dorv().show(kStoryView, storyId, [&guide] { guide.new_guideCommonCall(GuideSlot::mNewGuide_StoryEndCb); });
}

void installGameBox(Hub& hub) {
    hub.define(GameBoxCommand::enterGame, enterGame);
    hub.define(GameBoxCommand::mJumpOut, mJumpOut);
    hub.define(GameBoxCommand::getGameLvRwd, getGameLvRwd);
    hub.define(GameBoxCommand::log_SaveFail, log_SaveFail);
    hub.define(GameBoxCommand::log_guideSaveUI, log_guideSaveUI);
    hub.define(GameBoxCommand::log_guideSaveOut, [](double id) { send(cs::user::saveNewGuideLog, {.id = id}); });
    hub.define(GameBoxCommand::meOpenResultView,
               [&hub](GameResult result) { hub.show(kGameResultView, std::move(result)); });
    hub.define(GameBoxCommand::getBoxRwd,
               [](double id, const Done& done) { send(cs::user::getMatchManBoxRwd, {.id = id}, done); });
    hub.define(GameBoxCommand::getWifeRwd,
               [](double id, const Done& done) { send(cs::smallGame::getCollectWifePhaseRwd, {.id = id}, done); });

    installGameStickman(hub);
    installGameListView(hub);
    installGameWifeView(hub);
    installGameDialogs(hub);
}

}  // namespace kingdom
