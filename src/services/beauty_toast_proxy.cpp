/*
 * Joins the event's task settings with the player's and the server's progress into one list, and
 * derives the red mark from it. Nothing is cached: `tasks` is rebuilt at each call, and
 * `upBeautyPageRed` tells screens when to ask again.
 */
#include "services/beauty_toast_proxy.h"

#include <algorithm>

#include <fmt/core.h>

#include "protocol/state_tree.h"
#include "services/universe_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

void addTasks(std::vector<ToastTask>& tasks, bool isPersonal, const RecordList<SCT_MSECTasks>& all,
              const RecordList<SCT_WTasks>& progress) {
    for (const SCT_MSECTasks& task : all) {
        // `back()` below needs at least one tier.
        if (task.dcCfg.empty()) continue;
        const SCT_WTasks* found = progress.find(task.type);
        // A task without progress yet is treated as a default record, so it is still listed.
        const SCT_WTasks done = found ? *found : SCT_WTasks{};
        // `rwd` acts as the id of the last tier claimed. With tiers 1 to 3, a `rwd` of 1 selects
        // tier 2; a `rwd` of 3 finds no tier 4 and stays on tier 3.
        const SCT_MSECTasksDcCfg* next = task.dcCfg.find(done.rwd + 1);
        const SCT_MSECTasksDcCfg& tier = next ? *next : task.dcCfg.back();
        tasks.push_back({task.type, isPersonal, tier.id, done.num, tier.max,
                         tierState(tier.id, tier.max, done.num, done.rwd), toRewards(tier.items)});
    }
}

}  // namespace

BeautyToastProxy::BeautyToastProxy() {
    dorv().state().subscribe(sc::CombinedSevDrink, *this, [this] { update(upBeautyPageRed); });
}

const SCT_SC_CombinedSevDrinkCfg& BeautyToastProxy::sc_cfg() const {
    return dorv().state().get(sc::CombinedSevDrink.cfg);
}

const SCT_SC_CombinedSevDrinkInfo& BeautyToastProxy::sc_info() const {
    return dorv().state().get(sc::CombinedSevDrink.info);
}

// A tier without a status record counts as unclaimed.
bool BeautyToastProxy::phasesStatus(double tierId) const {
    const SCT_PhasesStatus* tier = sc_info().phasesStatus.find(tierId);
    return tier && tier->status == 1;
}

std::vector<ToastTask> BeautyToastProxy::tasks() const {
    const SCT_SC_CombinedSevDrink& state = dorv().state().get(sc::CombinedSevDrink);
    std::vector<ToastTask> tasks;
    addTasks(tasks, true, state.cfg.personalTasks, state.personalTask);
    addTasks(tasks, false, state.cfg.serverTasks, state.serverTask);
    return tasks;
}

bool BeautyToastProxy::isTaskRed() const {
    const std::vector<ToastTask> all = tasks();
    return std::any_of(all.begin(), all.end(), [](const auto& task) { return task.state == TierState::Claimable; });
}

// Takes the bare file name, without folder or extension: "a" plays "beautyToast/a.mp3".
void BeautyToastProxy::playSound(std::string_view name) const {
    dorv().command(GameKey::sound, fmt::format("beautyToast/{}.mp3", name));
}

}  // namespace kingdom
