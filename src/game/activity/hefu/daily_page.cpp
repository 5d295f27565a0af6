/*
 * Links three sub-tab buttons, a chest and a countdown to one data block of the merge state. The
 * constructor hooks up the events; each tick of the end time then reaches the virtual dida(),
 * which shows the time left and lets refreshOnceADay() ask for new data. Answers raise the rebuild
 * event, which calls the derived class's build(). `refreshLock_`, `retryTime_` and the stored date
 * together keep requests from overlapping or repeating.
 */
#include "game/activity/hefu/daily_page.h"

#include <fmt/core.h>

#include "engine/key_value_store.h"
#include "game/activity/hefu/page_parts.h"
#include "protocol/record.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

constexpr int kSubTabs = 3;
constexpr float kClockMargin = 15;
/// Half an hour short of a day: with more left than this, the clock shows zeros.
constexpr double kLongestShown = 84600;
/// After a failed refresh, so that a bad line does not bring a toast with every tick.
constexpr double kRetrySeconds = 30;

}  // namespace

DailyPage::DailyPage(HeFuScreen& screen, Node& panel, const Params& params) : HeFuPage(screen, panel), params_(params) {
    for (int position = 1; position <= kSubTabs; ++position) {
        subTabs_.addBtn(get<Widget>(fmt::format("btn{}", position)), &get(params.lists[position - 1]));
    }
    subTabs_.onCut([this](int position) { selectSubTab(position); });
    screen.stu.addEvent(params.chestEvent, [this] { openChest(); });
    screen.view.on(params.rebuild, [this] { build(); });
    // followEndTime() shows the end time at once but leaves the callback to the ticks, so the
    // virtual dida() is not called while the derived page is still being constructed.
    followEndTime(params.id, "box1/Text_3", "box1/Image_207_0", [this] { dida(); });
}

void DailyPage::buildFrame() {
    // Cuts to the stored position, so a rebuild comes back to the sub-tab that was open.
    subTabs_.cut(subTab_);

    Node& chest = get("baoxiang");
    // Without a block the chest counts as unopened: lit, with its clock hidden.
    const bool isOpened = block() && block()->hasGetBox != 0;
    hefu::setShown(chest, "imgBox", !isOpened);
    for (const auto name : {"imgBoxEmpty", "txtPoint", "timeBg"}) hefu::setShown(chest, name, isOpened);
    hefu::fitPlate(get("baoxiang/timeBg"), get<Text>("baoxiang/txtPoint"), kClockMargin);
    hefu::lightChest(get("baoxiang/imgLight"), !isOpened);
}

void DailyPage::selectSubTab(int position) {
    subTab_ = position;
    for (int each = 1; each <= kSubTabs; ++each) {
        get(fmt::format("btn{}_se", each)).setVisible(each == position);
        get(fmt::format("btn{}_no", each)).setVisible(each != position);
        hefu::setTextColorfun(get<Text>(fmt::format("btn{}/Text", each)), each == position);
    }
}

void DailyPage::openChest() {
    screen_.view.command(params_.openChest, screen_.view.whileOpen([this] {
        screen_.activities.update(params_.rebuild);
        floatAwards();
        screen_.activities.update(updateRed);
    }));
}

bool DailyPage::knowsResetTime() const {
    return block() && wasReceived(*block(), &SCT_scombinedSevday::resetTime);
}

void DailyPage::dida() {
    if (!knowsResetTime() || refreshLock_) return;
    const double left = block()->resetTime - screen_.time.getTime();
    // With 85000 seconds left the clock is given 0; with 84000 it is given those 84000.
    hefu::setText(panel(), "baoxiang/txtPoint", ActivityProxy::showTime(left <= kLongestShown ? left : 0));
    refreshOnceADay();
}

void DailyPage::refreshOnceADay() {
    const std::string today = screen_.time.today();
    if (deviceStore().getString(params_.dateKey) == today || screen_.time.getTime() < retryTime_) return;
    // Stored before the request goes out, so that the rebuild that follows the answer finds
    // today's date and does not ask again.
    deviceStore().setString(params_.dateKey, today);
    refreshLock_ = true;

    const Done unlock = screen_.view.whileOpen(
        [this] {
            refreshLock_ = false;
            screen_.activities.update(params_.rebuild);
        },
        [this] {
            refreshLock_ = false;
            // A failure at 1000 holds the next try back until 1030, although the stored date is
            // gone by then.
            retryTime_ = screen_.time.getTime() + kRetrySeconds;
        });
    // The day counts as not refreshed even if the screen has closed by the time of the failure.
    screen_.view.command(params_.refresh, Done(unlock, [unlock, key = params_.dateKey] {
                             deviceStore().remove(key);
                             unlock.fail();
                         }));
}

}  // namespace kingdom
