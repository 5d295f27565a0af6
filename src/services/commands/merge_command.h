#pragma once

#include <vector>

#include "catalog/things.h"
#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

/// The commands of the server-merge event. One without a `Done` floats its rewards and has its page rebuilt by itself.
namespace kingdom {

inline constexpr ViewKey<> kHeFuView{"game.activity.HeFuView"};

namespace ActivityCommand {

/// Fetches a ranking race afresh, and collects the prize of one that has ended.
inline constexpr Command<double /*actId*/, Done> chongBangAU{"game.activity.ActivityCommand.chongBangAU"};
inline constexpr Command<double /*taskId*/, double /*actId*/, Done> getChongBangRwd{
    "game.activity.ActivityCommand.getChongBangRwd"};

/// Each claims the next tier of the ladder with that activity id: of recharging, of logging in, of spending gems.
inline constexpr Command<double> getActRwd{"game.activity.ActivityCommand.getActRwd"};
inline constexpr Command<double> getHeFuDLRwd{"game.activity.ActivityCommand.getHeFuDLRwd"};
inline constexpr Command<double> getHeFGemRwd{"game.activity.ActivityCommand.getHeFGemRwd"};

/// The state and the daily chest of the recharge page, then those of the gem-spending page.
inline constexpr Command<Done> gethd1109Info{"game.activity.ActivityCommand.gethd1109Info"};
inline constexpr Command<Done> hd1109GetBox{"game.activity.ActivityCommand.hd1109GetBox"};
inline constexpr Command<Done> gethd1117Info{"game.activity.ActivityCommand.gethd1117Info"};
inline constexpr Command<Done> hd1117GetBox{"game.activity.ActivityCommand.hd1117GetBox"};

inline constexpr Command<int /*draws*/, Done> heFuZpNum{"game.activity.ActivityCommand.heFuZpNum"};
/// Shows what a chest of the wheel holds, and offers it if it is due.
inline constexpr Command<double /*tierId*/, bool /*reached*/, bool /*claimed*/> showZPBoxPreView{
    "game.activity.ActivityCommand.showZPBoxPreView"};

inline constexpr Command<double /*giftId*/> buyXG{"game.activity.ActivityCommand.buyXG"};

}  // namespace ActivityCommand

namespace BeautyToastCommand {

/// Offers the goblets that the player lacks of so many.
inline constexpr Command<double> showPropBuy{"game.beautyToast.BeautyToastCommand.showPropBuy"};
inline constexpr Command<int /*goblets*/, Done> buyProp{"game.beautyToast.BeautyToastCommand.buyProp"};
/// Sends `playOpenBox` once the draws have been made; `openOkView` then shows what they brought.
inline constexpr Command<int /*draws*/> lottery{"game.beautyToast.BeautyToastCommand.lottery"};
inline constexpr Command<> openOkView{"game.beautyToast.BeautyToastCommand.openOkView"};
inline constexpr Command<std::vector<Reward>> openRwd1View{"game.beautyToast.BeautyToastCommand.openRwd1View"};

inline constexpr Command<> openTaskView{"game.beautyToast.BeautyToastCommand.openTaskView"};
inline constexpr Command<double /*type*/, bool /*isPersonal*/> getTaskRwd{
    "game.beautyToast.BeautyToastCommand.getTaskRwd"};
inline constexpr Command<> getAllTaskRwd{"game.beautyToast.BeautyToastCommand.getAllTaskRwd"};

inline constexpr Command<double /*tierId*/> openBarRwdView{"game.beautyToast.BeautyToastCommand.openBarRwdView"};
inline constexpr Command<double /*tierId*/, Done> getTargetRwd{"game.beautyToast.BeautyToastCommand.getTargetRwd"};

}  // namespace BeautyToastCommand
}  // namespace kingdom
