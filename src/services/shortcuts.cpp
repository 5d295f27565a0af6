/*
 * Thin forwards to the client that `dorv()` returns. It is asked again on each call and nothing is
 * cached here.
 */
#include "services/shortcuts.h"

#include <cmath>

#include "base/clocks.h"
#include "base/number.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "services/commands/popup_command.h"
#include "services/player_proxy.h"
#include "services/switch_proxy.h"
#include "services/time_proxy.h"
#include "tolmmvc/game_key.h"

namespace kingdom {

double serverTime() {
    return proxy<TimeProxy>().getTime();
}

double deviceTime() {
    // Rounded down, so 12.9 reads as 12 until the full second has passed.
    return std::floor(dorv().director().clocks().deviceTime());
}

ValueView switchValue(std::string_view key) {
    return proxy<GobalSwitchProxy>().getSwitch(key);
}

KeyValueStore& deviceStore() {
    return dorv().director().store();
}

// Keeps the stored values of several players on one device apart: "seen" for uid 42 becomes
// "seen42".
std::string playerKey(std::string_view key) {
    return std::string(key) + numberText(proxy<PlayerProxy>().uid());
}

void toast(std::string_view textKey) {
    dorv().command(GameKey::TIP, lang(textKey));
}

void floatAwards() {
    dorv().command(AwardCommand::float_);
}

void playClick() {
    dorv().command(GameKey::sound, "general/dianj.mp3");
}

}  // namespace kingdom
