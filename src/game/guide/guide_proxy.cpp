/*
 * Answers which guides may run, finds a step by its identifier and keeps the callbacks that steps
 * wait on. A step arms a slot, and a screen later fires it by one of two calls: the first uses the
 * callback up, the second leaves it in place. Each slot holds one callback, so arming it again
 * replaces the one before. Firing an empty slot does nothing.
 */
#include "game/guide/guide_proxy.h"

#include <algorithm>

#include "game/guide/guide_services.h"
#include "game/guide/guide_tables.h"
#include "services/guide_gate.h"
#include "services/switch_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr int kNewFunctionGuides = 10000;

}  // namespace

GuideProxy::GuideProxy() : services_(std::make_unique<GuideServices>()), tables_(std::make_unique<GuideTables>()) {}

// Defined here, where both held types are complete, because unique_ptr needs that to delete them.
GuideProxy::~GuideProxy() = default;

bool GuideProxy::noShowGuide() const {
    return dorv().getProxy<GuideGate>().noShowGuide;
}

bool GuideProxy::checkNewFunc(int functionId) const {
    // With no guide set every function passes. Otherwise only the matching one does, and only
    // while unlocked: function 12 needs guide 10012.
    if (!newFuncGuidId) return true;
    return !newFuncGuidLock && *newFuncGuidId == kNewFunctionGuides + functionId;
}

bool GuideProxy::isNewGuideHaveWife() const {
    return dorv().getProxy<GobalSwitchProxy>().getSwitch("LadysMnewGuideStory").isSet();
}

std::size_t GuideProxy::new_guideGetStepIdByNewId(const GuideSteps& steps, const GuideStepId& newId) {
    // An empty or unknown identifier gives 0, which a caller cannot tell from a match on the first
    // step.
    if (newId == GuideStepId{}) return 0;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const auto& step) { return step.newId == newId; });
    return found == steps.end() ? 0 : static_cast<std::size_t>(found - steps.begin());
}

void GuideProxy::arm(GuideSlot slot, std::function<void()> callback) {
    slots_[slot] = std::move(callback);
}

void GuideProxy::new_guideCommonCall(GuideSlot slot) {
    // The callback leaves the map before it runs, so it can arm the same slot again without being
    // overwritten or erased.
    if (const auto taken = slots_.extract(slot)) taken.mapped()();
}

void GuideProxy::new_guideCommonCall2(GuideSlot slot) {
    const auto found = slots_.find(slot);
    // The copy keeps a callback that replaces itself.
    if (found != slots_.end()) std::function<void()>{found->second}();
}

}  // namespace kingdom
