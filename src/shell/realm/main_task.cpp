/*
 * Shows the player's current main task with its progress and rewards, and either leads to the
 * place where it is done or claims it. The view looks the task up through currentTask at each
 * drawing, so it follows upMainTask without keeping a copy. Its "act" event chooses between go and
 * claim by isFinished; both run commands that installMainTask defines, one to find the way and one
 * to send the claim to the server.
 */
#include <algorithm>

#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "protocol/records/task.h"
#include "services/commands/game_box_command.h"
#include "services/commands/guide_command.h"
#include "services/commands/home_command.h"
#include "services/commands/main_task_command.h"
#include "services/commands/popup_command.h"
#include "services/main_task_proxy.h"
#include "shell/realm/realm.h"
#include "shell/realm/realm_view.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

ValueView currentTask() {
    const MainTaskProxy& tasks = dorv().getProxy<MainTaskProxy>();
    return tasks.getTaskConfById(tasks.taskId());
}

bool isOfType(ValueView task, MainTaskType type) {
    return task["type"].intOr(0) == static_cast<int>(type);
}

/// False when the target is no part of this client.
bool jump(ValueView target) {
    const std::string path = target["val"].textOr("");
    std::vector<std::string> arguments;
    // A parameter is passed on as text, so 3 becomes "3"; without one the argument list stays
    // empty.
    if (target["param"].exists()) arguments.push_back(std::to_string(target["param"].intOr(0)));
    if (target["type"].textOr("") == "command") return dorv().hasCommand(path) && dorv().command(path, arguments);
    const std::vector<std::string> views = dorv().definedViews();
    // The binary search relies on definedViews being sorted; an unknown path gives false before
    // anything is shown.
    return std::binary_search(views.begin(), views.end(), path) && dorv().show(path, arguments);
}

void goToTask() {
    const ValueView task = currentTask();
    if (!task.exists()) return;
    if (isOfType(task, MainTaskType::PuzzleLevels)) {
        dorv().show(kGameBoxListView);
    } else if (!jump(task["jumpTo"])) {
        // There is no way to the target, so a view with the task's name is shown instead, and the
        // return skips the guide's hint.
        return dorv().show(kElsewhereView, tools::setLangForConf(task["name"]));
    }
    dorv().command(GuideCommand::showTaskGuide, task["id"].intOr(0));
}

class MainTaskView final : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    void using_(MainTaskProxy& tasks) {
        tasks_ = &tasks;
        build("mainTaskView");
        stu().addEvent("goEvent", [this] { go(); });
        stu().addEvent("getEvent", [this] { claim(); });
        stu().addEvent("act", [this] { isFinished() ? claim() : go(); });
        on(upMainTask, [this] { refresh(); });
        on(upNewGuide_MainTaskBtnOnceEvent, [this](int counter, const std::string& event) {
            // An event fires only when the counter differs from the last one seen: after a 1,
            // another 1 is ignored and a 2 fires. The count starts from 0, so a first 0 fires
            // nothing.
            if (std::exchange(lastCounter_, counter) != counter) stu().fireEvent(event);
        });
        refresh();
    }

private:
    // The existence test comes first, so the counts are read only for a task that has a
    // configuration. Reaching max suffices: 5 of 5 is finished.
    bool isFinished() const { return currentTask().exists() && tasks_->taskInfo()->num >= tasks_->taskInfo()->max; }

    void refresh() {
        const ValueView task = currentTask();
        stu().getChild("details").setVisible(task.exists());
        setText("message", task.exists() ? mainTaskMessage(task) : lang("realm.questOver"));
        if (!task.exists()) return;

        setText("name", std::to_string(task["id"].intOr(0)) + ". " + tools::setLangForConf(task["name"]));
        showGauge("progress", tasks_->taskInfo()->num, tasks_->taskInfo()->max);
        showRewards("rewards", readRewards(task["rwd"]));
        stu().getChild<Button>("btnGo").setTitleText(lang(isFinished() ? "realm.claim" : "realm.go"));
        stu().getChild("btnGo/red").setVisible(isFinished());
    }

    // Closes the window before leading away, except when a new player is being guided and the task
    // is of the type Affairs.
    void go() {
        // The guide comes back from the affairs to press this window's button.
        if (!guide().isNewGuiding || !isOfType(currentTask(), MainTaskType::Affairs)) hideSelf();
        dorv().command(MainTaskCommand::goToTask);
    }

    void claim() {
        if (!isBusy())
            command(MainTaskCommand::claim, awaiting([] { tellGuide(GuideSlot::mNewGuide_MainTaskFirstCb1); }));
    }

    const MainTaskProxy* tasks_ = nullptr;
    int lastCounter_ = 0;
};

}  // namespace

void installMainTask(Hub& hub) {
    hub.defineView<MainTaskView>(kMainTaskView);
    hub.define(MainTaskCommand::goToTask, goToTask);
    hub.define(MainTaskCommand::claim, [](const Done& done) {
        send(cs::task::taskdo, {.id = dorv().getProxy<MainTaskProxy>().taskId()},
             done.after([] { dorv().command(AwardCommand::float_); }));
    });
}

}  // namespace kingdom
