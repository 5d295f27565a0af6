/*
 * Fills the two columns and ties the right one to the guide. News of the activities only sets a
 * flag; the panel's update later rebuilds both columns, once no finger is on either. The same
 * update notices when an event opened from the right column has closed again, and tells the guide.
 */
#include "shell/home/home_columns.h"

#include "base/number.h"
#include "catalog/lang.h"
#include "game/activity/activity_ids.h"
#include "game/activity/activity_proxy.h"
#include "game/guide/guide_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/activity_list.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

struct HomeEvent {
    double id;
    const char* picture;
    std::string_view titleKey;
};

constexpr HomeEvent kEvents[] = {
    {1107, "assetsRes/res/hefu/entry.png", "hefu.title"},
    {1148, "assetsRes/res/home/act1148.png", "activity.title"},
    {ActivityId::act1633, "assetsRes/res/home/act1633.png", "home.festival"},
};

// Both the entries and the guide's lookups make their names here, so that 1148 finds the widget
// "act1148".
std::string eventName(double id) {
    return "act" + numberText(id);
}

}  // namespace

HomeColumns::HomeColumns(View& view, PanelUI& stu, ActivityProxy& activities, GuideProxy& guide)
    : view_(view),
      activities_(activities),
      guide_(guide),
      leftBox_(stu.getChild("activities")),
      left_(leftBox_),
      right_(stu.getChild("events")) {
    // The event may come from the hook of a widget that the rebuild would replace.
    view.on(loadTestLeftAct, [this] { outOfDate_ = true; });
    stu.setUpdate([this](double) { update(); });
    followGuide();
    rebuild();
    update();
}

void HomeColumns::followGuide() {
    view_.on(upNewGuide_HomeCity_RightScrollOpen, [this](bool open) { right_.setOpen(open); });
    view_.on(upNewGuide_HomeCity_RightScrollLock, [this](bool scrolls) { right_.setScrolls(scrolls); });
    view_.on(upNewGuide_HomeCity_RightScrollToItem, [this](int id) {
        if (Node* widget = eventWidget(id)) right_.scrollTo(*widget);
    });
    view_.on(upNewGuide_HomeCity_RightScrollItemRect, [this](int id, const std::function<void(Rect)>& answer) {
        if (Node* widget = eventWidget(id)) callHandler(answer, widget->worldBox());
    });
}

// Runs at each update of the panel, so the left column follows the guide without an event of its
// own.
void HomeColumns::update() {
    leftBox_.setVisible(guide_.isGuideUIShow());
    if (outOfDate_ && !left_.isTouched() && !right_.isTouched()) rebuild();
    // This view is at the back of the pool again, so what the event opened is gone. The flag is
    // cleared before the call, so the guide hears of each opening once.
    if (eventIsOpen_ && dorv().viewPool().back() == view_.path()) {
        eventIsOpen_ = false;
        guide_.new_guideCommonCall(GuideSlot::mNewGuide_HomeCity_RightToActCb2);
    }
}

void HomeColumns::rebuild() {
    // Cleared first: news that comes while the columns are being drawn sets it again and is not
    // lost.
    outOfDate_ = false;
    left_.show(activities_.getLeftAct());
    right_.show(eventEntries());
}

ActivityEntries HomeColumns::eventEntries() {
    ActivityEntries entries;
    for (const HomeEvent& event : kEvents) {
        const SCT_Shdallinfo* open = activities_.getActivityInfo(event.id);
        // An event the server has not listed gets no button.
        if (!open) continue;
        ActivityEntry& entry = *entries.emplace_back(std::make_shared<ActivityEntry>());
        entry.id = eventName(event.id);
        entry.bgPath = event.picture;
        entry.name = lang(event.titleKey);
        // One event has a rule of its own for the badge; the others show it when their record
        // counts any news.
        entry.red = event.id == ActivityId::act1633 ? activities_.mAct1633_GetHomeRed() : open->news > 0;
        entry.addEff = true;
        entry.nType = ActivityEntry::Countdown::Time;
        entry.nTime = ActivityEntry::ownTime(open->eTime);
        entry.jumpFunc = [this, id = event.id](Node& widget) { openEvent(id, widget); };
    }
    return entries;
}

void HomeColumns::openEvent(double id, Node& widget) {
    // Looked up at the tap, as the record may have changed or gone since the button was drawn.
    // Without one, the id serves as the type.
    const SCT_Shdallinfo* open = activities_.getActivityInfo(id);
    guide_.new_guideCommonCall(GuideSlot::mNewGuide_HomeCity_RightToActCb1);
    view_.command(ActivityCommand::openActView, open ? open->type : id, id, &widget,
                  view_.whileOpen([this] { eventIsOpen_ = true; }), OpenActParams{.fromHome = true});
}

Node* HomeColumns::eventWidget(int id) {
    // Rebuilds at once, even under a finger: otherwise the guide could get a widget that the next
    // update replaces. The pointer is good only until the next rebuild.
    if (outOfDate_) rebuild();
    return right_.find(eventName(id));
}

}  // namespace kingdom
