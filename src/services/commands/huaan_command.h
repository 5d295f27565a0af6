#pragma once

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

inline constexpr ViewKey<> kThroneRoomView{"game.huaan.ThroneRoomView"};
/// The tax collection screen.
inline constexpr ViewKey<> kHuaanView{"game.huaan.HuaanView"};
/// The affairs of state.
inline constexpr ViewKey<> kShiyeView{"game.huaan.ShiyeView"};

namespace HuaanCommand {
inline constexpr Command<Done> showHuaanView{"game.huaan.HuaanCommand.showHuaanView"};
/// Each collects once: coin, food, soldiers.
inline constexpr Command<Done> jyCoin{"game.huaan.HuaanCommand.jyCoin"};
inline constexpr Command<Done> jyFood{"game.huaan.HuaanCommand.jyFood"};
inline constexpr Command<Done> jyArmy{"game.huaan.HuaanCommand.jyArmy"};
/// Answers the petition that waits.
inline constexpr Command<int /*ruling*/, Done> zhengWu{"game.huaan.HuaanCommand.zhengWu"};
}  // namespace HuaanCommand

}  // namespace kingdom
