#pragma once

#include <string>

#include "services/attendance_proxies.h"
#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

/// Where the tiles of the welfare page and the standing entries of the activity column lead.
namespace kingdom {

/// The welfare page. The home screen may have been closed for it.
inline constexpr ViewKey<> kPermanentView{"game.welfare.PermanentView"};

inline constexpr ViewKey<> kWeeklyCardRevisionView{"game.welfare.WeeklyCardRevisionView"};
inline constexpr ViewKey<> kWeeklyCardEarnView{"game.welfare.WeeklyCardEarnView"};
inline constexpr ViewKey<> kPfView{"game.welfare.PfView"};
inline constexpr ViewKey<int /*page*/> kChargeView{"game.charge.ChargeView"};
inline constexpr ViewKey<> kRecruitPrivilegeMainView{"game.subscribeCard.RecruitPrivilegeMainView"};
inline constexpr ViewKey<> kLookAdvertView{"game.set.LookAdvertView"};
inline constexpr ViewKey<> kLookAdvert2View{"game.set.LookAdvert2View"};

namespace WelfareCommand {
inline constexpr Command<> enterQianDao{"game.welfare.WelfareCommand.enterQianDao"};
/// Brings `WelfareProxy::weeklyCardReward` up to date.
inline constexpr Command<Done> checkWeeklyReward{"game.welfare.WelfareCommand.checkWeeklyReward"};
}  // namespace WelfareCommand

namespace SubscribeCommand {
inline constexpr Command<> showSubscribeMainView{"game.subscribeCard.SubscribeCommand.showSubscribeMainView"};
}
namespace InviteFriendsCommand {
inline constexpr Command<> showInvFriend_MainView{"game.inviteFriends.InviteFriendsCommand.showInvFriend_MainView"};
}
namespace RankCommand {
inline constexpr Command<> openWeekBuffView{"game.rank.RankCommand.openWeekBuffView"};
}
namespace AdCommand {
inline constexpr Command<> openAdMainViewPop{"game.ad.AdCommand.openAdMainViewPop"};
}
namespace SevenDaysCommand {
inline constexpr Command<> showView{"game.sevenDays.SevenDaysCommand.showView"};
}
namespace FourteenDaysCommand {
inline constexpr Command<> showView{"game.fourteenDays.FourteenDaysCommand.showView"};
}
namespace OnlineRwdCommand {
inline constexpr Command<OnlineRwdProxy::Page> openView{"game.onlineRwd.OnlineRwdCommand.openView"};
}
namespace SetCommand {
/// Logs a milestone, such as "open_rate", the first time that this player reaches it.
inline constexpr Command<std::string> submitGameInfoOnce{"game.set.SetCommand.submitGameInfoOnce"};
}  // namespace SetCommand

}  // namespace kingdom
