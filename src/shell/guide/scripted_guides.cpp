#include "shell/guide/scripted_guides.h"

#include "base/whole_number.h"
#include "catalog/guide_progress.h"
#include "engine/director.h"
#include "game/activity/activity_proxy.h"
#include "game/guide/guide_proxy.h"
#include "game/guide/guide_services.h"
#include "game/guide/guide_tables.h"
#include "game/guide/step_builders.h"
#include "gameui/common/timers.h"
#include "protocol/records/guide.h"
#include "protocol/records/user.h"
#include "services/commands/fight_command.h"
#include "services/commands/game_box_command.h"
#include "services/commands/home_command.h"
#include "services/game_box_proxy.h"
#include "services/main_task_proxy.h"
#include "services/player_proxy.h"
#include "shell/guide/guide_view.h"
#include "shell/login/login_view.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/request.h"
#include "tolmmvc/view.h"
#include "tolmmvc/view_stack.h"

namespace kingdom {
namespace {

constexpr int kClassicBossList = 7;
constexpr int kClassicTaskList = 8;
constexpr int kLastStepInGameList = 5;  // the sets' first lists have no step that leads there
constexpr double kResendSeconds = 5;
constexpr double kWatchSeconds = 1;

Scheduler& scheduler() {
    return dorv().director().scheduler();
}

StepRunner& runner() {
    return GuideView::current()->scripted();
}

/// Closes the screens and dialogs over the home screen but the title screen, which closes itself once the game is
/// entered.
void closeScreensOfLastSession() {
    for (const View* view : dorv().views().topFirst()) {
        const bool covers = view->style() == ViewStyle::Screen || view->style() == ViewStyle::Dialog;
        if (covers && view->path() != kLoginView.path) dorv().hide(view->path());
    }
}

}  // namespace

ScriptedGuides::ScriptedGuides() : guide_(dorv().getProxy<GuideProxy>()) {
    dorv().getProxy<PlayerProxy>().subscribe(*this, upLogin, [this] { enterServer(); });
    dorv().getProxy<PopupProxy>().subscribe(*this, requestFailed, [this](const RequestFailure* failure) {
        if (failure->kind != RequestFailure::Kind::Refused) answerLost_ = true;
    });
    scheduler().every(*this, kWatchSeconds, [this] {
        catchUp();
        watchForEntry();
    });
}

void ScriptedGuides::enterServer() {
    const double saved = dorv().state().get(sc::user.guide).gnew;
    guide_.gnew = intWithin(saved, kGuideProgress, "user.guide.gnew").value_or(kPastEveryGuide);
    guide_.isOpenGameGuide = dorv().getProxy<GameBoxProxy>().getGameGuideTy() != 0 ? 1 : 0;
    guide_.tables().mInitGuideChange();
    scheduler().cancel(resend_);
    answerLost_ = entryAskedFor_ = false;
    abandonList();
    // The list begins on a screen of its own: one left open by the last session (a board with its tutorial, say)
    // would cover it, and the steps that it was showing are gone.
    if (!isFinished() && !guide_.noShowGuide()) closeScreensOfLastSession();
    start();
}

/// What a step has armed or locked must not outlast its list: a slot would save its number for whoever plays next.
void ScriptedGuides::abandonList() {
    runner().stop();
    guide_.disarmAll();
    guide_.mInGameGuideGetRen = false;
    dorv().getProxy<GameBoxProxy>().mPlayCloseLock = 0;
}

bool ScriptedGuides::isFinished() const {
    const int ver = guide_.layout().ver;
    const int total = ver == 0 ? guide_.totalStep : ver == 1 ? guide_.totalGameStep : guide_.totalGameStep2;
    return isLaterProgress(guide_.gnew, total);
}

void ScriptedGuides::start() {
    if (runner().isRunning() || guide_.noShowGuide() || dorv().getProxy<PlayerProxy>().mHomeStepLock) return;
    int number = guide_.gnew + 1;
    // The game may have been left between a deed and the saving of its step.
    while (isDoneAlready(number)) ++number;
    save(number - 1);
    if (isFinished()) return setPlaying(false);
    openScreenFor(number);
    play(number);
}

/// If the server has acted but its answer was lost, no screen will fire the slot that the step waits for.
void ScriptedGuides::catchUp() {
    if (!answerLost_ || !runner().isRunning() || dorv().network().pending() > 0) return;
    if (!isDoneAlready(guide_.gnew + 1)) return;
    abandonList();
    UICommon::closeAllView();
    dorv().command(GameKey::showHomePage, kPalace);
    start();
}

bool ScriptedGuides::isDoneAlready(int number) const {
    const int ver = guide_.layout().ver;
    if (ver != 0) return steps::isGameStepDone(ver, number);
    return number == kClassicTaskList && dorv().getProxy<MainTaskProxy>().taskId() > 1;
}

void ScriptedGuides::openScreenFor(int number) const {
    const GuideLayout layout = guide_.layout();
    if (layout.ver != 0 && number <= kLastStepInGameList) {
        if (!dorv().isActivate(kGameBoxListView)) dorv().show(kGameBoxListView);
    } else if (layout.ver == 0 && number == kClassicBossList) {
        dorv().command(GameKey::showHomePage, layout.open3 ? kPalace : kCity);
        dorv().show(kFightView);
    } else {
        dorv().command(GameKey::showHomePage, kPalace);
    }
}

void ScriptedGuides::showStep(int number) {
    if (!guide_.noShowGuide()) play(number);
}

void ScriptedGuides::play(int number) {
    const GuideLayout layout = guide_.layout();
    const bool beginsWithTutorial =
        layout.ver != 0 && number == 1 && dorv().getProxy<GameBoxProxy>().getCurGuan(GameBoxProxy::kStickman) == 1;
    std::shared_ptr<GuideSteps> list;
    if (beginsWithTutorial) {
        list = std::make_shared<GuideSteps>();
        steps::pushTutorialLevel(*list, layout);
    } else {
        list = guide_.new_getGuideStep(number);
    }
    runner().play(list, {.onStart = [this] { setPlaying(true); }, .onEnd = [this, number] { onListEnded(number); }});
    if (!runner().isRunning()) setPlaying(false);
}

void ScriptedGuides::onListEnded(int number) {
    // That list saves nothing itself, and would be played for ever.
    if (number == kClassicBossList && guide_.layout().ver == 0) save(kClassicBossList);
    if (isFinished()) return setPlaying(false);
    // The last step may yet start the next list, or save the end.
    scheduler().after(*this, 0, [this] { start(); });
}

void ScriptedGuides::setPlaying(bool playing) {
    guide_.isNewGuiding = playing;
    guide_.isGuiding = playing || GuideView::current()->onScreen().isRunning();
}

void ScriptedGuides::save(int number) {
    if (!isLaterProgress(number, guide_.gnew)) return;
    guide_.gnew = number;
    answerLost_ = false;
    sendProgress();
}

void ScriptedGuides::sendProgress() {
    scheduler().cancel(resend_);
    const auto resend = [this] {
        scheduler().cancel(resend_);
        resend_ = scheduler().after(*this, kResendSeconds, [this] { sendProgress(); });
    };
    send(cs::guide::guide, {.gnew = static_cast<double>(guide_.gnew)}, {{}, whileAlive(*this, resend)});
}

/// It counts as seen from its start: it may use up what it points at.
void ScriptedGuides::trigger(int id) {
    if (guide_.isOpenGameGuide != 1 || guide_.isGuiding || guide_.noShowGuide() || !isFinished()) return;
    if (guide_.services().getIsYinDaoGuo(id)) return;
    const auto begin = [this, id] {
        guide_.services().setYinDaoLe(id);
        setPlaying(true);
    };
    runner().play(guide_.new_getGuideStep(id), {.onStart = begin, .onEnd = [this] { setPlaying(false); }});
}

/// The entry is pointed out when the player is first at leisure on the home screen.
void ScriptedGuides::watchForEntry() {
    if (entryAskedFor_ || guide_.isOpenGameGuide != 1 || guide_.mMainFuncTipNoOpen) return;
    const auto& activities = dorv().getProxy<ActivityProxy>();
    if (!activities.mCommon_HomeCityCanOpen() || !activities.getActivityInfo(GuideProxy::kGuidedEntry)) return;
    entryAskedFor_ = true;
    trigger(GuideProxy::kEntryTrigger);
}

}  // namespace kingdom
