/*
 * Defines the views of the home screen and switches between its two places. The player proxy's
 * isInHome holds the current place, which outlasts the views, and each login resets it to the
 * palace.
 */
#include "shell/home/home.h"

#include "game/activity/activity_proxy.h"
#include "game/guide/guide_proxy.h"
#include "services/commands/home_command.h"
#include "services/commands/welfare_command.h"
#include "services/main_task_proxy.h"
#include "services/player_proxy.h"
#include "services/time_proxy.h"
#include "shell/home/elsewhere.h"
#include "shell/home/permanent_view.h"
#include "shell/home/place_views.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

void showHomePage(int place) {
    int& isInHome = dorv().getProxy<PlayerProxy>().isInHome;
    // Another number keeps the last place: after kCity, a call with neither place opens the city
    // again.
    if (place == kPalace || place == kCity) isInHome = place;

    const bool inCity = isInHome == kCity;
    const ViewKey<> wanted = inCity ? kCityView : kHomeView;
    dorv().hide(inCity ? kHomeView : kCityView);
    // A place that is already open is left as it is, not built again.
    if (!dorv().isActivate(wanted)) dorv().show(wanted);
}

void hideHomePage() {
    dorv().hide(kHomeView);
    dorv().hide(kCityView);
}

}  // namespace

void installHome(Hub& hub) {
    hub.defineView<HomeView>(kHomeView);
    hub.defineView<CityView>(kCityView);
    hub.defineView<PermanentView>(kPermanentView);
    installElsewhere(hub);
    hub.define(GameKey::showHomePage, showHomePage);
    hub.define(GameKey::hideHomePage, hideHomePage);
    hub.getProxy<PlayerProxy>().subscribe(hub, upLogin, [] { showHomePage(kPalace); });
}

}  // namespace kingdom
