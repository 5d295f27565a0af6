// Picks the builder for a guide, and builds the two trigger guides.

#include "engine/director.h"
#include "game/guide/common_steps.h"
#include "game/guide/step_builders.h"
#include "services/game_box_proxy.h"
#include "services/switch_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

using namespace steps;

constexpr float kDesignHeight = 1334;
constexpr float kEntryLift = 8;

void new_getGuideStep_touch_1000(GuideSteps& conf, const GuideLayout& mes) {
    // For version 0 the list stays empty, yet the number still counts as a trigger, so no other
    // builder is tried.
    if (mes.ver != 1 && mes.ver != 2) return;
    new_pushStep_game_6_1(conf, mes, "game4_1000_1", 0);
    new_pushStep_game_6_2(conf, mes, "game4_1000_2", 0);
    new_pushStep_game_6_3(conf, mes, "game4_1000_3", 0, 0);
}

void letEntryBeTouched(GuideRunner& runner) {
    // Set only until the entry is touched. The first callback clears it and lets the list scroll
    // again.
    runner.mTurnInto = true;
    arm(GuideSlot::mNewGuide_HomeCity_RightToActCb1, runner, [](GuideRunner& touched) {
        touched.mTurnInto = false;
        guide().update(upNewGuide_HomeCity_RightScrollLock, true);
    });
    // Armed on the guide without the runner, since it only has to restore the flag and move on
    // once the opened screen has closed.
    guide().arm(GuideSlot::mNewGuide_HomeCity_RightToActCb2, [] {
        guide().mAllUIShow = false;
        advance();
    });
}

void new_getGuideStep_touch_1001(const std::shared_ptr<GuideSteps>& conf) {
    // The step can only be built once the screen reports the rectangle. The callback shares
    // ownership of the list, so it can fill it even after the builder has returned.
    const std::function<void(Rect)> pointAt = [conf](Rect entry) {
        guide().mAllUIShow = true;
        pressTaskWindow("close");
        // Scrolling stops here so that the entry stays under the highlight measured for it.
        guide().update(upNewGuide_HomeCity_RightScrollLock, false);
        // The rectangle is on the canvas, but the guide layer starts above the bottom inset. An
        // inset of 34 moves it by 8 - 34 = -26.
        entry.y += kEntryLift - Config().LIUDI;
        push(*conf, "game5_1001_1", {.area = entry, .mStepBefore = letEntryBeTouched});
    };
    guide().mAllUIShow = false;
    // The list must be open and scrolled to the entry before its rectangle is asked for, or the
    // highlight would not match where the entry ends up.
    guide().update(upNewGuide_HomeCity_RightScrollOpen, true);
    guide().update(upNewGuide_HomeCity_RightScrollToItem, GuideProxy::kGuidedEntry);
    guide().update(upNewGuide_HomeCity_RightScrollItemRect, GuideProxy::kGuidedEntry, pointAt);
}

/// False when there is no trigger guide of that number.
bool new_getGuideStep_touch(int id, const std::shared_ptr<GuideSteps>& conf, const GuideLayout& mes) {
    if (id == GuideProxy::kCollectTrigger) {
        new_getGuideStep_touch_1000(*conf, mes);
    } else if (id == GuideProxy::kEntryTrigger) {
        new_getGuideStep_touch_1001(conf);
    } else {
        return false;
    }
    return true;
}

}  // namespace

GuideLayout GuideProxy::layout() const {
    const auto& switches = dorv().getProxy<GobalSwitchProxy>();
    // The guide layer stands on the bottom inset, so its screen begins there.
    const float visibleHeight = dorv().director().size().height - Config().LIUDI;
    // The top inset comes off here only. A height of 1500 with insets of 34 below and 46 above
    // gives mh 1420, dh 86 and dh1 132.
    const float mh = visibleHeight - Config().LIUHAI;
    return {.mh = mh,
            .dh = mh - kDesignHeight,
            .dh1 = visibleHeight - kDesignHeight,
            .open1 = switches.getSwitchAreaToNum("newHeroStyleServer", 1),
            .open2 = switches.getSwitchAreaToNum("ThroneRoomStyle", 1),
            .open3 = switches.getSwitch("newKingdomJump").flagOr(false),
            .open4 = isNewGuideHaveWife(),
            .ver = isOpenGameGuide == 1 ? dorv().getProxy<GameBoxProxy>().getGameGuideTyDefault() : 0};
}

// Never returns null. An unknown version gives an empty list, and the list for the entry trigger
// may be filled only when the screen calls back.
std::shared_ptr<GuideSteps> GuideProxy::new_getGuideStep(int id) {
    const GuideLayout mes = layout();
    auto conf = std::make_shared<GuideSteps>();
    // Not every high number is a trigger: the maiden opening has two.
    if (new_getGuideStep_touch(id, conf, mes)) return conf;
    if (mes.ver == 0) {
        new_getGuideStep_old(id, *conf, mes);
    } else if (mes.ver == 1) {
        new_getGuideStep_game(id, *conf, mes);
    } else if (mes.ver == 2) {
        new_getGuideStep_game2(id, *conf, mes);
    }
    return conf;
}

}  // namespace kingdom
