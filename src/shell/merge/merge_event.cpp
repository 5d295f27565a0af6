/*
 * Connects the screens of the merge event to the server. Commands defined on the hub turn taps
 * into requests, and their answers raise events on ActivityProxy or BeautyToastProxy that tell the
 * pages to redraw. Requests by which the player claims or spends go through recovering(), so a
 * failure leads to a new fetch before the redraw. Subscriptions to the activity list, the login
 * days and new sessions keep the screen current without a tap.
 */
#include "shell/merge/merge_event.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "catalog/lang.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/hefu/hefu_view.h"
#include "game/activity/merge_state.h"
#include "protocol/records/activity_list.h"
#include "protocol/records/activity_requests_1.h"
#include "protocol/records/rush_events.h"
#include "services/award_proxy.h"
#include "services/beauty_toast_proxy.h"
#include "services/commands/merge_command.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"
#include "services/universe_proxy.h"
#include "shell/merge/merge_dialogs.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

MergeState& merge() {
    return proxy<ActivityProxy>().merge();
}

/// The server may have granted a request whose answer was lost, and refuses it when it is asked again. So after a
/// failure the event is fetched afresh and `rebuild` shows what is now true, instead of what the player can no longer
/// do.
Done recovering(const Done& done, std::function<void()> rebuild) {
    return {[done] { done(); },
            [done, rebuild = std::move(rebuild)] {
                // The caller hears of the failure at once, before the new fetch is answered, so a
                // button that waits for it is released early. `rebuild` has to wait for that
                // fetch, or it would draw the old data again.
                done.fail();
                send(cs::huodong::hd1107Info, {}, rebuild);
            }};
}

// Makes the `rebuild` step that recovering() expects for a page of ActivityProxy.
std::function<void()> sendingPage(Event<> page) {
    return [page] { proxy<ActivityProxy>().update(page); };
}

// Serves the toast commands as sendingPage() serves the others, with the event going through
// BeautyToastProxy.
void showToasts() {
    proxy<BeautyToastProxy>().update(upBeautyRes);
}

/// What follows a claim or a purchase.
Done rebuilding(Event<> page) {
    // Awards float on success only. After a failure the page is raised from the newly fetched
    // data, with nothing announced.
    return recovering(
        [page] {
            proxy<ActivityProxy>().update(page);
            floatAwards();
        },
        sendingPage(page));
}

/// Gems that have been spent count on the gem-spending page.
Done spending(const Done& done) {
    return done.after([] { proxy<ActivityProxy>().update(loadUseGemBtns); });
}

// Ties a ladder to the request that claims its tiers and to the event that redraws its page.
// Ladders may share a page: recharge, rechargeTotal and rechargeDays all raise loadChongZhiBtns.
struct LadderClaim {
    double actId;
    Request<SCT_CxshdRwd> request;
    Event<> page;
};

constexpr LadderClaim kLadderClaims[] = {
    {MergeId::recharge, cs::huodong::hd1109Rwd, loadChongZhiBtns},
    {MergeId::rechargeTotal, cs::huodong::hd1110Rwd, loadChongZhiBtns},
    {MergeId::rechargeDays, cs::huodong::hd1111Rwd, loadChongZhiBtns},
    {MergeId::login, cs::huodong::hd1115Rwd, initDLWidge},
    {MergeId::gems, cs::huodong::hd1117Rwd, loadUseGemBtns},
    {MergeId::gemsTotal, cs::huodong::hd1118Rwd, loadUseGemBtns},
    {MergeId::gemsDays, cs::huodong::hd1119Rwd, loadUseGemBtns},
};

// The request of a daily chest carries no id, so the command alone decides which chest is opened.
struct DailyChest {
    Command<Done> command;
    Request<SCT_NULL> request;
    Event<> page;
};

constexpr DailyChest kDailyChests[] = {
    {ActivityCommand::hd1109GetBox, cs::huodong::hd1109GetBox, loadChongZhiBtns},
    {ActivityCommand::hd1117GetBox, cs::huodong::hd1117GetBox, loadUseGemBtns},
};

/// A ladder's configuration may name it by an id of the server's choosing.
void claimTier(double actId) {
    // A row matches by its fixed id or by the id its ladder reports, and the reported one is sent
    // if there is a ladder. If the login ladder reports 5000, both 5000 and MergeId::login send
    // 5000 through hd1115Rwd. Without a ladder the fixed id goes out. The first match ends the
    // search.
    for (const LadderClaim& claim : kLadderClaims) {
        const std::optional<Ladder> ladder = merge().ladder(claim.actId);
        if (claim.actId != actId && !(ladder && ladder->actId == actId)) continue;
        return send(claim.request, {.id = ladder ? ladder->actId : actId}, rebuilding(claim.page));
    }
    // Reached when the id belongs to no row and to no ladder now configured.
    toast("activity.end");
}

void refreshRanking(double actId, const Done& done) {
    // The prize status is read only after the ranking has been fetched. A prize that is due is
    // then claimed without a tap, and its awards float; with any other status nothing more is
    // sent.
    send(cs::huodong::hd1108Info, {.id = actId}, done.after([actId] {
        if (stateOf(sc::cbhuodong.myCombinedSevRwdStatus).rwd_stat != RankPrize::due) return;
        send(cs::huodong::hd1108Rwd, {.id = actId}, floatAwards);
    }));
}

void turnWheel(int draws, const Done& done) {
    // Marks the draw as begun before the request goes out, so the state already says so when the
    // answer comes in.
    merge().beginDraw();
    send(cs::huodong::hd1112turnRwd, {.num = static_cast<double>(draws)},
         recovering(spending(done).after([] { merge().endDraw(); }), sendingPage(upZPRwdInfo)));
}

void previewWheelChest(double id, bool reached, bool claimed) {
    const SCT_CSevzpcfg_jdrwd* tier = merge().heFuZhuanPanCfg().phases_rewards.find(id);
    // An id that the configuration doesn't hold opens no prompt.
    if (!tier) return;
    RewardsPrompt prompt{lang("hefu.chestFor", tier->num), toRewards(tier->items)};
    // The claim handler is what turns the prompt's button into a claim. A chest not yet reached,
    // or already claimed, shows the same rewards as a mere preview.
    if (reached && !claimed) {
        prompt.claim = [id] { send(cs::huodong::hd1112PhasesRwd, {.id = id}, rebuilding(upZPRwdInfo)); };
    }
    dorv().show(kRewardsPromptView, prompt);
}

/// Midnight adds a day while the page may be open, and the page has no clock to ask for it.
void followLoginDays(Hub& hub, ActivityProxy& activities) {
    // `days` keeps the last count seen and is shared by copies of the handler. It starts at 0, so
    // a first count of 3 raises the page, another notice with 3 does not, and 4 does again.
    hub.state().subscribe(sc::xshuodong.CombinedSevDL, activities, [&activities, days = std::make_shared<double>()] {
        const double now = stateOf(sc::xshuodong.CombinedSevDL).cons;
        if (std::exchange(*days, now) != now) activities.update(initDLWidge);
    });
}

/// A new session may find the event changed or over, and the screen would go on showing the old one: it is made
/// afresh, or closed.
void followNewSessions(Hub& hub) {
    hub.getProxy<PlayerProxy>().subscribe(hub, upLogin, [&hub] {
        if (!hub.isActivate(kHeFuView)) return;
        // The player may have left it meanwhile.
        const auto remake = [&hub] {
            if (!hub.isActivate(kHeFuView)) return;
            hideMergeDialogs(hub);
            hub.show(kHeFuView);
        };
        const auto close = [&hub] {
            hideMergeDialogs(hub);
            hub.hide(kHeFuView);
        };
        // A successful fetch remakes the screen. A failed one closes it, because nothing confirms
        // what it shows.
        send(cs::huodong::hd1107Info, {}, {remake, close});
    });
}

void defineEventCommands(Hub& hub) {
    using namespace ActivityCommand;
    hub.define(chongBangAU, refreshRanking);
    hub.define(getChongBangRwd, [](double taskId, double actId, const Done& done) {
        // The activity goes out as huodongId and the task as id. Both are plain doubles, so the
        // compiler would not notice if they were swapped.
        send(cs::huodong::hdCbGetRwd, {.huodongId = actId, .id = taskId},
             recovering(done, sendingPage(upActPopView3NewPage)));
    });
    // One handler is enough for the three commands, as claimTier() finds the request and the page
    // from the id.
    for (const auto claim : {getActRwd, getHeFuDLRwd, getHeFGemRwd}) hub.define(claim, claimTier);
    // This only reads, so there is nothing to recover: the answer goes straight to `done`.
    hub.define(gethd1109Info, [](const Done& done) { send(cs::huodong::hd1109Info, {.id = MergeId::recharge}, done); });
    hub.define(gethd1117Info, [](const Done& done) { send(cs::huodong::hd1117Info, {.id = MergeId::gems}, done); });
    for (const DailyChest& chest : kDailyChests) {
        hub.define(chest.command,
                   [chest](const Done& done) { send(chest.request, {}, recovering(done, sendingPage(chest.page))); });
    }
    hub.define(heFuZpNum, turnWheel);
    hub.define(showZPBoxPreView, previewWheelChest);
    // A purchase touches two pages: rebuilding() raises its own, and spending() adds the one that
    // counts gems.
    hub.define(buyXG,
               [](double id) { send(cs::huodong::hd1114BuyGift, {.id = id}, spending(rebuilding(initXGWidge))); });
}

void showGains() {
    showToasts();
    floatAwards();
}

// Shows the rewards without a claim handler, so the button only closes the prompt. An unknown id
// shows nothing.
void previewToastChest(double id) {
    const SCT_wifeFlopPhasesRewards* tier = proxy<BeautyToastProxy>().phasesRewards().find(id);
    if (tier) dorv().show(kRewardsPromptView, RewardsPrompt{lang("hefu.chestFor", tier->num), toRewards(tier->items)});
}

void defineToastCommands(Hub& hub) {
    using namespace BeautyToastCommand;
    // Opens the shop with the number still missing, rounded up: 10 wanted with 7 in hand gives 3.
    // With 12 in hand the result is -2, which the shop raises to 1.
    hub.define(showPropBuy, [&hub](double wanted) {
        hub.show(kGobletShopView, toInt(std::ceil(wanted - proxy<BeautyToastProxy>().sc_info().goblet)));
    });
    hub.define(buyProp, [](int count, const Done& done) {
        send(cs::huodong::hd1448Buy, {.num = static_cast<double>(count)},
             recovering(spending(done.after(showGains)), showToasts));
    });
    // Success raises playOpenBox and floats no awards here. The openOkView command is the one that
    // takes rewards from AwardProxy and lists them.
    hub.define(lottery, [](int draws) {
        send(cs::huodong::hd1448Play, {.num = static_cast<double>(draws)},
             recovering([] { proxy<BeautyToastProxy>().update(playOpenBox); }, showToasts));
    });
    hub.define(openOkView, [&hub] {
        hub.show(kRewardsPromptView,
                 RewardsPrompt{lang("common.rewards"), toRewards(proxy<AwardProxy>().takeRewards())});
    });
    hub.define(openRwd1View, [&hub](const std::vector<Reward>& rewards) {
        hub.show(kRewardsPromptView, RewardsPrompt{lang("xunbao.preview"), rewards});
    });
    hub.define(openTaskView, [&hub] { hub.show(kToastTasksView); });
    hub.define(getTaskRwd, [](double type, bool isPersonal) {
        send(cs::huodong::hd1448GetRwd, {.type = type, .is_personal = isPersonal ? 1.0 : 0.0},
             recovering(showGains, showToasts));
    });
    hub.define(getAllTaskRwd, [] { send(cs::huodong::hd1448OneTapGetRwd, {}, recovering(showGains, showToasts)); });
    hub.define(openBarRwdView, previewToastChest);
    // Success is left to the caller's `done`: unlike the task claims, this command neither floats
    // awards nor raises the toast event then.
    hub.define(getTargetRwd, [](double id, const Done& done) {
        send(cs::huodong::hd1448GetPhaseRwd, {.id = id}, recovering(done, showToasts));
    });
}

}  // namespace

void openMergeEvent(const Done& done) {
    // The screen is shown from the completion, so it is built after the event's data has been
    // asked for and answered.
    send(cs::huodong::hd1107Info, {}, done.after([] { dorv().show(kHeFuView); }));
}

void installMergeEvent(Hub& hub) {
    hub.getProxy<BeautyToastProxy>();
    hub.defineView<HeFuView>(kHeFuView);
    defineEventCommands(hub);
    defineToastCommands(hub);
    installMergeDialogs(hub);

    ActivityProxy& activities = hub.getProxy<ActivityProxy>();
    hub.state().subscribe(sc::huodonglist.all, activities, [&activities] { activities.update(updateRed); });
    followLoginDays(hub, activities);
    followNewSessions(hub);
}

}  // namespace kingdom
