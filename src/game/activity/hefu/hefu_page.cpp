/*
 * Builds a page on its first selection and keeps the end times of sub-activities current through
 * named ticks of the view.
 */
#include "game/activity/hefu/hefu_page.h"

#include <fmt/core.h>

#include "catalog/lang.h"
#include "game/activity/hefu/page_parts.h"
#include "protocol/records/activity_list.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

constexpr float kEndTimeMargin = 30;

void setEndTime(const HeFuScreen& screen, Text& text, double type, double id) {
    const SCT_Shdallinfo* activity = screen.activities.findActivity(type, id);
    // An activity that is not found leaves the text as it was.
    if (!activity) return;
    const bool runs = screen.time.getLong(activity->cd) > 0;
    text.setString(runs ? lang("activity.endtime", screen.time.showTime(activity->cd)) : lang("activity.end"));
}

}  // namespace

void HeFuPage::select() {
    // The flag is set before build() runs, so a select() from within it would not build again.
    if (!std::exchange(built_, true)) build();
}

void HeFuPage::followEndTime(double id, std::string_view path, std::string_view background,
                             std::function<void()> afterTick) {
    const auto show = [this, id, &text = get<Text>(path), plate = background.empty() ? nullptr : &get(background)] {
        setEndTime(screen_, text, MergeId::event, id);
        if (plate) hefu::fitPlate(*plate, text, kEndTimeMargin);
    };
    // Fills the text before the first tick; `afterTick` is not run here.
    show();
    screen_.view.onTick(fmt::format("huodong_{}_ltime", id), [show, afterTick = std::move(afterTick)] {
        show();
        if (afterTick) afterTick();
    });
}

}  // namespace kingdom
