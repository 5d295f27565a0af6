/*
 * Builds the palace and the city from one base. Each using_() calls build() first, which adds the
 * panel, its events, the bars and the columns, and then adds its own handlers for the guide. The
 * guide acts through the same paths as a finger: it clicks a building's widget or fires a layout
 * event. Moving between the places goes through the showHomePage command, which closes one view
 * and opens the other.
 */
#include "shell/home/place_views.h"

#include <algorithm>

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/guide/guide_proxy.h"
#include "gameui/common/preset_actions.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/task.h"
#include "services/commands/chat_command.h"
#include "services/commands/fight_command.h"
#include "services/commands/game_box_command.h"
#include "services/commands/home_command.h"
#include "services/commands/huaan_command.h"
#include "services/commands/main_task_command.h"
#include "services/commands/servant_command.h"
#include "services/commands/welfare_command.h"
#include "services/main_task_proxy.h"
#include "shell/home/home_bars.h"
#include "shell/home/home_columns.h"

namespace kingdom {
namespace {

// Seconds between two questions to the server.
constexpr double kPollSeconds = 20;
// For each half of the effect, so growing and shrinking take 0.2 seconds together.
constexpr double kOutEffectSeconds = 0.1;
constexpr float kOutEffectScale = 1.1f;

/// The layout events that only open a view.
constexpr std::pair<std::string_view, ViewKey<>> kDestinations[] = {
    {"throneRoom", kThroneRoomView}, {"backyard", kBackyardView}, {"manorEnter", kFightView},
    {"quest", kGameBoxListView},     {"welfare", kPermanentView}, {"tasks", kMainTaskView},
};

// A task with a goal of zero is never finished, although 0 of 0 would otherwise pass. More than
// the goal counts as finished too.
bool isFinished(const SCT_Stmain& task) {
    return task.max > 0 && task.num >= task.max;
}

}  // namespace

// Defined here, where HomeBars and HomeColumns are complete types: the header only declares them,
// and the unique pointers need the full types to destroy them.
PlaceView::PlaceView() = default;
PlaceView::~PlaceView() = default;

// Must run before anything else uses stu(), which dereferences a null pointer until then.
void PlaceView::build(std::string_view layout, ActivityProxy& activities, GuideProxy& guide) {
    stu_ = &root().add<PanelUI>(layout);
    addDestinations();
    for (Node* node : stu().getChild("buildings").children()) {
        // Each child of "buildings" has to be a widget; the cast throws on any other node.
        auto& building = dynamic_cast<Widget&>(*node);
        building.onTouch([this, &building](TouchPhase phase) {
            // The glow follows the finger: it goes out when a move leaves the building, comes back
            // if the building is highlighted again, and ends with the touch.
            const bool pressed = phase == TouchPhase::Began || (phase == TouchPhase::Moved && building.isHighlighted());
            highlight(building.name(), pressed ? kOpaque : 0);
        });
    }
    // Both look up nodes in the panel and register handlers on this view, so the panel has to be
    // there first.
    bars_ = std::make_unique<HomeBars>(*this, stu());
    columns_ = std::make_unique<HomeColumns>(*this, stu(), activities, guide);
    followGuideScale(*this);

    // The server speaks only when asked, and the ticker and the columns are to show what has happened meanwhile.
    dorv().director().scheduler().every(*this, kPollSeconds, [this, &activities] {
        // Asked at each poll, so the questions pause while the home page may not open and go on by
        // themselves afterwards.
        if (activities.mCommon_HomeCityCanOpen()) command(ChatCommand::adok);
    });
}

void PlaceView::addDestinations() {
    for (const auto& [event, view] : kDestinations) {
        // The key is copied into the handler under its own name, because a structured binding
        // cannot be captured directly before C++20.
        stu().addEvent(event, [view = view] { dorv().show(view); });
    }
    stu().addEvent("servant", [this] { command(PlayerCommand::servant); });
    stu().addEvent("wife", [this] { command(HomeCommand::showWifeView); });
    stu().addEvent("chat", [] { dorv().show(kChatView); });
    stu().addEvent("palace", [this] { command(GameKey::showHomePage, kPalace); });
    stu().addEvent("city", [this] { command(GameKey::showHomePage, kCity); });
}

void PlaceView::used() {
    UICommon::clearRes(*this);
}

void PlaceView::highlight(const std::string& building, int opacity) {
    stu().getChild(building + "/glow").setOpacity(opacity);
}

void PlaceView::enter(const std::string& building) {
    // A real click, so the building does just what it does for the player.
    stu().getChild<Widget>(building).click();
}

void PlaceView::playOutEffect() {
    stu().getChild("btnOut").runAction(
        act::sequence(act::scaleTo(kOutEffectSeconds, kOutEffectScale), act::scaleTo(kOutEffectSeconds, 1)));
}

void HomeView::using_(ActivityProxy& activities, GuideProxy& guide, MainTaskProxy& tasks) {
    build("home.homeView", activities, guide);
    stu().addEvent("mainTaskEvent", [this, &tasks, &guide] { pressTaskBar(tasks, guide); });
    UICommon::repeatScale(&stu().getChild("mainTaskBg/finished/mark"));
    showTask(tasks);
    on(upMainTask, [this, &tasks] { showTask(tasks); });

    // The whole palace is always in view.
    on(upHomeGuideBuildMove, [](int /*building*/, const std::function<void()>& inView) { callHandler(inView); });
    on(upNewGuide_HomeBtnOpacity, [this](const std::string& building, int opacity) { highlight(building, opacity); });
    on(upNewGuide_HomeBtnClick, [this](const std::string& building) { enter(building); });
    on(upNewGuide_HomeBtnEvent, [this](const std::string& event) { stu().fireEvent(event); });
    on(upNewGuide_HomePlayOutEff, [this] { playOutEffect(); });
    // The same event as the player's own way out, so both leave by one path.
    on(upNewGuide_HomeGoOut, [this] { stu().fireEvent("city"); });
}

void HomeView::showTask(const MainTaskProxy& tasks) {
    const SCT_Stmain* task = tasks.taskInfo();
    const ValueView row = tasks.getTaskConfById(tasks.taskId());
    Node& bar = stu().getChild("mainTaskBg");
    // The bar needs both the server's task and its row in the catalog. The return below also
    // guards the uses of the task pointer, which may be null.
    bar.setVisible(task && row.exists());
    if (!bar.isVisible()) return;

    UITools::getChild(bar, "finished").setVisible(isFinished(*task));
    UITools::getChild<Text>(bar, "message").setString(mainTaskMessage(row));
    UITools::getChild<Text>(bar, "progress")
        .setString(lang("home.progress", std::min(task->num, task->max), task->max));
}

void HomeView::pressTaskBar(const MainTaskProxy& tasks, GuideProxy& guide) {
    // A second tap while a claim is under way must not send another.
    if (claiming_) return;
    // With no task, or one still unfinished, the tap opens the task view instead of claiming.
    if (!tasks.taskInfo() || !isFinished(*tasks.taskInfo())) return dorv().show(kMainTaskView);

    // Set before the command: if the answer came at once, setting it afterwards would lock the
    // bar.
    claiming_ = true;
    const Done tellGuide = [&guide] {
        guide.new_guideCommonCall(GuideSlot::mNewGuide_MainTaskFirstCb1);
        guide.new_guideCommonCall(GuideSlot::mNewGuide_MainTaskFirstCb2);
    };
    // The handler given to releasing() lifts the lock, and whileOpen() ties it to this view, whose
    // field it writes.
    command(MainTaskCommand::claim, tellGuide.releasing(whileOpen([this] { claiming_ = false; })));
}

void CityView::using_(ActivityProxy& activities, GuideProxy& guide) {
    build("home.cityView", activities, guide);
    on(upNewGuide_CityBtnOpacity, [this](const std::string& building, int opacity) { highlight(building, opacity); });
    on(upNewGuide_CityBtnClick, [this](const std::string& building) { enter(building); });
    on(upNewGuide_CityPlayOutEff, [this] { playOutEffect(); });
    on(upNewGuide_CityGoOut, [this] { stu().fireEvent("palace"); });
}

bool CityView::onBack() {
    // Back leads from the city to the palace, by the same event as the button; its result tells
    // the caller whether the step was handled.
    return stu().fireEvent("palace");
}

}  // namespace kingdom
