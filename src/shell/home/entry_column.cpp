/*
 * Fills a list with one widget per activity entry and lets each widget run its own countdown.
 * show() discards the old widgets and passes each new one to fill(), which sets its texts and
 * button, calls the entry's create hook and starts the countdown last. Click handlers and
 * countdown steps share ownership of the entry but hold the widget by reference. Once the widgets
 * are in, the list is cut to their height, and that decides whether the fold, the ground and the
 * arrow are seen.
 */
#include "shell/home/entry_column.h"

#include <algorithm>

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "game/activity/activity_registry.h"
#include "gameui/common/preset_actions.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"

namespace kingdom {
namespace {

using Countdown = ActivityEntry::Countdown;
using SharedEntry = std::shared_ptr<ActivityEntry>;
using UITools::getChild;

constexpr std::string_view kEntryLayout = "home.entry";
/// Well under a second, so that the texts keep step with the server's clock.
constexpr double kTickSeconds = 0.2;
constexpr float kMoreMargin = 20;  // a smaller hidden rest gets no arrow

// An empty text hides the whole timer, not only its words.
void showTimer(Node& widget, const std::string& text) {
    getChild(widget, "timer").setVisible(!text.empty());
    getChild<Text>(widget, "timer/time").setString(text);
}

// One step of a countdown. When the time is up it calls the end hook, and then either removes the
// widget or draws what is left.
void tick(ActivityEntry& entry, Node& widget) {
    const TimeProxy& time = proxy<TimeProxy>();
    if (entry.nTime && time.getLong(*entry.nTime) <= 0) {
        // Stopped before the hook runs, so that a countdown which the hook starts under the same
        // tag survives. With nTimeAlways the action goes on, and the hook is called again at each
        // step for as long as the time is up.
        if (!entry.nTimeAlways) widget.stopActionByTag(ActivityEntry::kCountdownTag);
        callHandler(entry.nTimeEnd, widget);
        // Nothing may touch the widget after this.
        if (entry.nBtnHide) return widget.removeFromParent();
    }
    // The hook may have taken the countdown away.
    if (!entry.nTime) return showTimer(widget, "");
    // Read anew, as the hook may have set another time. A time without a text hides the timer.
    showTimer(widget, ActivityRegistry::showTime_3(time.getLong(*entry.nTime)).value_or(""));
}

void startCountdown(const SharedEntry& entry, Node& widget) {
    if (entry->nType == Countdown::None) return;
    if (entry->nType == Countdown::Boss) getChild(widget, "timer/urgent").setVisible(true);
    // Without a time there is nothing to count, so no action is started: a Boss entry shows a
    // fixed text, the others no timer.
    if (!entry->nTime) return showTimer(widget, entry->nType == Countdown::Boss ? lang("home.fighting") : "");

    const auto step = [entry, &widget] { tick(*entry, widget); };
    widget.runAction(act::repeatForever(act::sequence(act::delay(kTickSeconds), act::call(step))),
                     ActivityEntry::kCountdownTag);
    // The first text should not wait for the first delay. This comes after runAction, so that an
    // entry already over can stop the action by its tag, and last, because the step may remove the
    // widget.
    step();
}

void fill(Node& widget, const SharedEntry& entry) {
    widget.setName(widgetNameOf(*entry));
    getChild<Text>(widget, "name").setString(entry->name);
    getChild(widget, "red").setVisible(entry->red);
    getChild(widget, "ring").setVisible(entry->quanShow.value_or(true));

    auto& button = getChild<Button>(widget, "Button_pf");
    // A hero's picture goes before the entry's own.
    const std::optional<double> hero = entry->heroTag;
    button.loadTexture(hero ? UICommon::getServantHalfIconUrl2(*hero) : entry->bgPath);
    button.onClick([entry, &widget] { callHandler(entry->jumpFunc, widget); });
    if (entry->addEff) {
        Node& rays = getChild(widget, "rays");
        rays.setVisible(true);
        UICommon::repeatRotateCircle(&rays);
    }
    // The hook runs before the countdown starts, so what it changes in the entry's time still
    // counts.
    callHandler(entry->createFunc, widget);
    startCountdown(entry, widget);
}

}  // namespace

// Without an id, "assetsRes/res/home/act1148.png" gives "act1148". A path with no slash or no dot
// is also fine: that cut is then left out.
std::string widgetNameOf(const ActivityEntry& entry) {
    if (!entry.id.empty()) return entry.id;
    const std::string file = entry.bgPath.substr(entry.bgPath.rfind('/') + 1);
    return file.substr(0, file.rfind('.'));
}

// The full height and the direction are read here, while the list is still as the layout made it;
// fitToEntries() and setScrolls() change both later.
EntryColumn::EntryColumn(Node& box)
    : box_(box), list_(getChild<ListView>(box, "list")), fullHeight_(list_.height()), direction_(list_.direction()) {
    getChild<Widget>(box, "fold").onClick([this] {
        if (!isHeld_) setOpen(!list_.parent()->isVisible());
    });
    list_.onScroll([this](ScrollEvent) { showWhetherMore(); });
}

void EntryColumn::show(const ActivityEntries& entries) {
    list_.removeAllChildren();
    for (const SharedEntry& entry : entries) fill(list_.addChild(StudioItem::create(kEntryLayout)), entry);
    fitToEntries();
}

/// The list ends with its last entry, so that the buildings below it can be touched.
void EntryColumn::fitToEntries() {
    // With entries 100 high and a full height of 450, three entries give 300 and six give 450, the
    // rest being scrolled to. The children are counted, not the entries, since one that was
    // already over may have removed its widget.
    const float height =
        std::min(fullHeight_, static_cast<float>(list_.childCount()) * StudioItem::sizeOf(kEntryLayout).height);
    for (Node* node : {static_cast<Node*>(&list_), &getChild(box_, "ground")}) {
        if (node->height() != height) node->setContentSize({node->width(), height});
    }
    getChild(box_, "fold").setVisible(height > 0);
    getChild(box_, "ground").setVisible(height > 0);
    showWhetherMore();
}

void EntryColumn::showWhetherMore() {
    // The inner position is below zero by as much as is hidden: at -20 there is no arrow yet, at
    // -21 there is.
    getChild(box_, "more").setVisible(list_.innerPosition().y < -kMoreMargin);
}

bool EntryColumn::isTouched() const {
    const std::vector<Node*> widgets = list_.children();
    return list_.isDragging() || std::any_of(widgets.begin(), widgets.end(), [](Node* widget) {
               return getChild<Button>(*widget, "Button_pf").isHighlighted();
           });
}

void EntryColumn::setOpen(bool open) {
    list_.parent()->setVisible(open);
    getChild(box_, "fold").setFlippedY(!open);
}

/// Held still, the list keeps taking the touches on its entries: around an entry's picture they would otherwise reach
/// the building behind it, and the fold, which overlaps the first entry, would take it away.
void EntryColumn::setScrolls(bool scrolls) {
    // This stops only taps on the fold; setOpen() still works on a held column.
    isHeld_ = !scrolls;
    list_.setDirection(scrolls ? direction_ : ScrollDirection::None);
}

void EntryColumn::scrollTo(const Node& widget) {
    const std::vector<Node*> widgets = list_.children();
    // The widget is sought by address and must be a child of the list, or the index would be one
    // past the last.
    list_.scrollToItem(std::find(widgets.begin(), widgets.end(), &widget) - widgets.begin(), 0);
}

Node* EntryColumn::find(const std::string& name) const {
    return list_.childByName(name);
}

}  // namespace kingdom
