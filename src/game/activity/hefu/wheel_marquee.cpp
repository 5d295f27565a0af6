/*
 * Feeds the draw log into a fixed set of labels that rise through a window. Starting a log stacks
 * the slots one below another; from then on each slot looks after itself, taking the next line
 * when it has left at the top and queueing beneath the slot filled last. The shared pointer to
 * that last slot keeps lines from overlapping, and the number of the next line lives in the device
 * store.
 */
#include "game/activity/hefu/wheel_marquee.h"

#include <algorithm>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/key_value_store.h"
#include "gameui/common/resources.h"
#include "gameui/kit/rich_label.h"
#include "gameui/kit/ui_tools.h"
#include "services/shortcuts.h"
#include "services/universe_proxy.h"

namespace kingdom {
namespace {

using UITools::getChild;

constexpr std::string_view kNextLineKey = "HeFuAct_run_text";
constexpr float kStartY = -50;
constexpr float kTopY = 483 + 50;  // which a line's lower edge reaches before it comes round again
constexpr float kLineGap = 30;
constexpr float kSpeed = 100;  // points a second
constexpr float kLineWidth = 400;

std::string lineOf(const SCT_CSevzp_zmd& entry) {
    // The name goes into markup, so it is escaped; otherwise a bracket in it could be read as a
    // tag.
    const std::string name =
        fmt::format("<div fontcolor=#19120B fontSize=24 fontName=def>{}</div>", escapeMarkup(entry.name));
    const std::string item =
        fmt::format("<div fontcolor=#F44419 fontSize=24 fontName=assetsRes/ttf/Cardo-Regular.ttf>{} </div>",
                    escapeMarkup(proxy<UniverseProxy>().thingOf(toReward(entry.item)).name));
    return lang("hefu.paomadeng", name, entry.cost, item, entry.item.count);
}

}  // namespace

// Needs a slot whose label has been filled. At y = -50 with a label 30 high it gives -50 - 30 - 30
// = -110.
float WheelMarquee::Slot::below() const {
    return node->y() - label->height() - kLineGap;
}

void WheelMarquee::runZPText(const RecordList<SCT_CSevzp_zmd>& log) {
    log_.assign(log.begin(), log.end());
    addEff2(!log_.empty());
    Node& window = getChild(panel_, "racePanel");
    window.setVisible(!log_.empty());

    last_ = nullptr;
    int number = 0;
    for (Slot& slot : slots_) {
        slot.node = &getChild(window, fmt::format("Panel_{}", ++number));
        // Stops the rise under the old log, whose last step would call send() again. With an empty
        // new log, takeLine() would then have no line to read.
        slot.node->stopAllActions();
        if (!log_.empty()) send(slot, last_ ? last_->below() : kStartY);
    }
}

void WheelMarquee::send(Slot& slot, float y) {
    if (!slot.label) {
        slot.label = &slot.node->add<RichLabel>(RichLabelOptions{.fontName = std::string(UICommon::getTTFName()),
                                                                 .fontSize = 24,
                                                                 .fontColor = {25, 18, 11},
                                                                 .maxWidth = kLineWidth});
    }
    slot.label->setString(takeLine());
    slot.label->setPosition(-slot.label->width() / 2, 0);
    slot.node->setY(y);
    last_ = &slot;

    // The distance grows with the label's height, so a tall line is fully out before its slot is
    // reused. From -50 with height 30 it is 533 + 50 + 30 = 613 points, or 6.13 seconds. All lines
    // share one speed, which keeps the gaps.
    const float rise = kTopY - y + slot.label->height();
    // The smaller value wins: if the last line is already high up, this one starts at -50; if it
    // has hardly entered, this one goes below it.
    slot.node->runAction(act::sequence(act::moveBy(rise / kSpeed, {0, rise}),
                                       act::call([this, &slot] { send(slot, std::min(last_->below(), kStartY)); })));
}

std::string WheelMarquee::takeLine() {
    std::int64_t number = deviceStore().getInteger(kNextLineKey, 1);
    // Covers both running past the end and a log shorter than the remembered one: with three
    // lines, a stored 4 reads as 1. The log must not be empty.
    if (number < 1 || number > std::ssize(log_)) number = 1;
    deviceStore().setInteger(kNextLineKey, number + 1);
    return lineOf(log_[static_cast<std::size_t>(number - 1)]);
}

void WheelMarquee::addEff2(bool loop) {
    Node& holder = getChild(panel_, "eff2");
    holder.removeAllChildren();
    auto gears = SkeletonAnimation::create("assetsRes/res/eff/hfhd_chilundh/hfhd_chilundh.json",
                                           "assetsRes/res/eff/hfhd_chilundh/hfhd_chilundh.atlas");
    if (!gears) return;
    gears->setName("actor");
    // Without a looping animation the skeleton stays still.
    if (loop) gears->setAnimation(0, "animation", true);
    holder.addChild(std::move(gears));
}

}  // namespace kingdom
