/*
 * Shows three dialogs over the merge event: a list of rewards with an optional claim, a goblet
 * purchase and a list of tasks. None of them talks to the server itself: their buttons run
 * commands or the caller's handler, and results come back through callbacks or an event. Each view
 * is reached by its key once installMergeDialogs has defined it on the hub.
 */
#include "shell/merge/merge_dialogs.h"

#include <algorithm>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "game/activity/hefu/tier_list.h"
#include "gameui/common/reward_rows.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/thing_icon.h"
#include "services/beauty_toast_proxy.h"
#include "services/commands/merge_command.h"
#include "shell/toolkit/toolkit_views.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

class RewardsPromptView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit RewardsPromptView(RewardsPrompt prompt) : prompt_(std::move(prompt)) {}

    void using_() {
        PanelUI& stu = openDialog(*this, "common.rewardPanel");
        stu.getChild<Text>("titleText").setString(prompt_.title);
        // The caption is replaced only when there is something to claim; otherwise the button
        // keeps the one from the layout.
        if (prompt_.claim) stu.getChild<Button>("btn").setTitleText(lang("receive.receive"));
        UICommon::setCommandRwd(&stu, prompt_.rewards, [this] {
            hideSelf();
            callHandler(prompt_.claim);
        });
    }

private:
    RewardsPrompt prompt_;
};

class GobletShopView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit GobletShopView(int count) : count_(count) {}

    void using_(BeautyToastProxy& event) {
        price_ = event.sc_cfg().buyItemCost;
        stu_ = &openDialog(*this, "activity.gobletShopView");
        stu_->getChild("slot").add<ThingIcon>(Reward{.id = kGobletItem, .count = 0});
        stu_->addEvent("less", [this] { choose(count_ - 1); });
        stu_->addEvent("more", [this] { choose(count_ + 1); });
        stu_->addEvent("buy", [this] { buy(); });
        // stu_ and price_ must be set by now, because choose() writes both labels. It also brings
        // the caller's count into range, so a request for -2 goblets opens at 1.
        choose(count_);
    }

private:
    void choose(int count) {
        // At either limit the "less" or "more" button leaves the count as it is. The total uses
        // the clamped count: 3 goblets at 20 each show 60.
        count_ = std::clamp(count, 1, kMostGobletsAtOnce);
        stu_->getChild<Text>("count").setString(std::to_string(count_));
        stu_->getChild<Text>("price").setString(lang("parseNum", count_ * price_));
    }

    void buy() {
        auto& button = stu_->getChild<Widget>("buy");
        // Disabled until the answer arrives, so that a second tap can't buy twice. Success closes
        // the dialog, and failure enables the button again.
        button.setEnabled(false);
        command(BeautyToastCommand::buyProp, count_,
                whileOpen([this] { hideSelf(); }, [&button] { button.setEnabled(true); }));
    }

    PanelUI* stu_ = nullptr;
    int count_;
    double price_ = 0;
};

class ToastTasksView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    void using_(BeautyToastProxy& event) {
        PanelUI& stu = openDialog(*this, "activity.toastTasksView");
        stu.addEvent("claimAll", [this] { command(BeautyToastCommand::getAllTaskRwd); });
        auto& list = stu.getChild<ListView>("tasks");
        list.plus(StudioItem::sizeOf(kTierRowLayout), [] { return StudioItem::create(kTierRowLayout); });

        // Holds references to the proxy and to widgets of this dialog, so it must not outlive
        // them. It runs once at opening and again at each upBeautyPageRed; the claim commands are
        // given no callback, so that event is what redraws the rows.
        const auto show = [&event, &list, &claimAll = stu.getChild<Widget>("claimAll")] {
            list.upList(event.tasks(), showTask);
            claimAll.setEnabled(event.isTaskRed());
        };
        on(upBeautyPageRed, show);
        show();
    }

private:
    static void showTask(Node& row, const ToastTask& task) {
        const std::string key = fmt::format("toast.{}Task_{}", task.isPersonal ? "own" : "server", task.type);
        // A task type that has no text of its own gets the general label.
        const std::string label = lang(hasText(key) ? key : "Progress");
        // The claim handler keeps its own copy of the task, since it runs after this call has
        // returned.
        fillTierRow(row, {task.tier, label, task.num, task.max, task.state, task.rewards},
                    [task] { dorv().command(BeautyToastCommand::getTaskRwd, task.type, task.isPersonal); });
    }
};

}  // namespace

void installMergeDialogs(Hub& hub) {
    hub.defineView<RewardsPromptView>(kRewardsPromptView);
    hub.defineView<GobletShopView>(kGobletShopView);
    hub.defineView<ToastTasksView>(kToastTasksView);
}

void hideMergeDialogs(Hub& hub) {
    hub.hide(kRewardsPromptView);
    hub.hide(kGobletShopView);
    hub.hide(kToastTasksView);
}

}  // namespace kingdom
