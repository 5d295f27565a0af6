/*
 * Calls the installer of each part of the shell, then opens the first views. installShell() must
 * come before startShell(), which shows views by keys that the installers define; installHome()
 * also subscribes to the login that opens the home screen.
 */
#include "shell/install.h"

#include "game/servant/servant_detail_view.h"
#include "shell/activity/activity_commands.h"
#include "shell/advert/advert_view.h"
#include "shell/chat/chat.h"
#include "shell/figures/figure_downloads.h"
#include "shell/game_box/game_box.h"
#include "shell/guide/guide.h"
#include "shell/guide/guide_view.h"
#include "shell/home/home.h"
#include "shell/login/login_view.h"
#include "shell/merge/merge_event.h"
#include "shell/popup/popup_view.h"
#include "shell/realm/realm.h"
#include "shell/recharge/free_recharge.h"
#include "shell/servant/servant.h"
#include "shell/toolkit/toolkit_views.h"
#include "tolmmvc/hub.h"

namespace kingdom {

void installShell(Hub& hub) {
    installPopups(hub);
    installToolkitViews(hub);
    installLoginView(hub);
    installActivities(hub);
    installMergeEvent(hub);
    installFreeRecharge(hub);
    installServants(hub);
    installFigureDownloads(hub);
    installHome(hub);
    installServantDetail(hub);
    installChat(hub);
    installGameBox(hub);
    installAdverts(hub);
    installGuide(hub);
    installRealm(hub);
}

void startShell(Hub& hub) {
    hub.show(kGuideView);
    hub.show(kPopupView);
    // Shown last, since the login view connects as soon as it opens, and the guide and popup
    // layers should be there by then.
    hub.show(kLoginView);
}

}  // namespace kingdom
