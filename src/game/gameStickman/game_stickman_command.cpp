/*
 * Registers the stickman game's commands and play screen with the hub: a win claim goes to the
 * server as a request, while a fail log is forwarded to the mini-game box's log command.
 */
#include "game/gameStickman/game_stickman_command.h"

#include "game/gameStickman/game_stickman_main_view.h"
#include "game/guide/guide_proxy.h"
#include "protocol/records/user.h"
#include "services/game_box_proxy.h"
#include "services/player_proxy.h"
#include "tolmmvc/request.h"

namespace kingdom {

void installGameStickman(Hub& hub) {
    hub.define(GameStickmanCommand::CS_user_getMatchManRwd, [](int level, const Done& done) {
        send(cs::user::getMatchManRwd, {.id = static_cast<double>(level)}, done);
    });
    hub.define(GameStickmanCommand::CS_user_saveFailLog, [&hub](int level, FailedType reason) {
        // Adds the stickman game's id, which callers of this command leave out.
        hub.command(GameBoxCommand::log_SaveFail, GameBoxProxy::kStickman, level, reason);
    });
    hub.defineView<GameStickmanMainView>(kGameStickmanMainView);
}

}  // namespace kingdom
