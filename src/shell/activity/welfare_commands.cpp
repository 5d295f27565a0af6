/*
 * Binds the welfare views and commands to their destinations, each named by the text key of its
 * title. Some lead there directly, while others send a request first and lead on from its
 * callback. The rest are the weekly reward request, a log of milestones and two openers placed in
 * the function preview.
 */
#include "shell/activity/welfare_commands.h"

#include "base/log.h"
#include "protocol/records/welfare.h"
#include "services/commands/welfare_command.h"
#include "services/func_preview_proxy.h"
#include "services/offer_proxies.h"
#include "services/welfare_proxies.h"
#include "shell/home/elsewhere.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

/// The command fetches the destination's state first.
template <class... Args>
void leadElsewhere(Hub& hub, Command<Args...> command, std::string_view titleKey, const Request<SCT_NULL>& request) {
    // The handler accepts the command's arguments and ignores them. It keeps its own copy of the
    // request, but titleKey is only a view, so the text must live as long as the handler; the
    // string literals below do.
    hub.define(command,
               [titleKey, request](const Args&...) { send(request, {}, [titleKey] { showElsewhere(titleKey); }); });
}

void logMilestoneOnce(const std::string& milestone) {
    MiningProxy& notes = dorv().getProxy<MiningProxy>();
    // An empty note means that the milestone has not been logged. The note is written before the
    // log line, so a repeated call with the same name stops here.
    if (!notes.getComState(milestone).empty()) return;
    notes.setComState(milestone, "ok");
    logInfo("Milestone: {}", milestone);
}

}  // namespace

void installWelfareCommands(Hub& hub) {
    leadElsewhere(hub, kWeeklyCardRevisionView, "superCard.title");
    leadElsewhere(hub, kWeeklyCardEarnView, "superCard.title");
    leadElsewhere(hub, kPfView, "pf_title");
    leadElsewhere(hub, kChargeView, "czbtn_title2");
    leadElsewhere(hub, kRecruitPrivilegeMainView, "recruitPrivilege.title");
    leadElsewhere(hub, kLookAdvertView, "lookAdvert.title");
    leadElsewhere(hub, kLookAdvert2View, "AD.theatre");

    leadElsewhere(hub, RankCommand::openWeekBuffView, "weekRank.buffTitle");
    leadElsewhere(hub, AdCommand::openAdMainViewPop, "ad.redpacket.title");
    leadElsewhere(hub, SevenDaysCommand::showView, "sevenDays.title");
    // From here on the fourth argument picks the overload above, which fetches before it leads on.
    leadElsewhere(hub, WelfareCommand::enterQianDao, "title_7", cs::fuli::qiandaoInfo);
    leadElsewhere(hub, SubscribeCommand::showSubscribeMainView, "subscribe.new.main.title",
                  cs::fuli::cardAutoSubscribeInfo);
    leadElsewhere(hub, InviteFriendsCommand::showInvFriend_MainView, "inviteFriends.enter.title",
                  cs::fuli::getInviteInfo);
    leadElsewhere(hub, FourteenDaysCommand::showView, "fourteenDays.title", cs::fuli::fourteenDaysSignInInfo);
    leadElsewhere(hub, OnlineRwdCommand::openView, "onlineRwd.title", cs::fuli::totalOnlineInfo);

    // The request names the card by its number, so the weekly card is sent as id 3.
    hub.define(WelfareCommand::checkWeeklyReward,
               [](const Done& done) { send(cs::fuli::weekRwd, {.id = static_cast<double>(CardId::Week)}, done); });
    hub.define(SetCommand::submitGameInfoOnce, logMilestoneOnce);

    // Taken by reference, so the openers are set in the proxy's own list and replace what stood
    // under these two keys.
    auto& openers = hub.getProxy<FuncPreviewProxy>().funcForesList;
    openers[FuncPreviewProxy::kCourtBattle] = [] { showElsewhere("yamen.title"); };
    openers[FuncPreviewProxy::kWorldBoss] = [] { showElsewhere("boss.title"); };
}

}  // namespace kingdom
