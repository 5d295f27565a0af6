// The dialogs of the mini-game box: a level's result, a locked level, and the end of the guide.

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/ui/text.h"
#include "game/gameStickman/game_stickman_proxy.h"
#include "game/guide/guide_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "services/game_box_proxy.h"
#include "services/main_task_proxy.h"
#include "shell/game_box/game_box.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr float kFigureScale = 1.6f;
constexpr double kRaysTurnSeconds = 16;

// Shared by the won level and the end of the guide, so both layouts need "rays" and "figure". The
// rays make a full turn in 16 seconds and go on until the panel goes.
void celebrate(PanelUI& stu) {
    stu.getChild("rays").runAction(act::repeatForever(act::rotateBy(kRaysTurnSeconds, 360)));
    stu.getChild("figure")
        .addChild(dorv().getProxy<GameStickmanProxy>().getEff_BlueStickManCheer(kFigureScale))
        .loop("animation");
    dorv().command(GameKey::sound, "general/reward.mp3");
}

// Shows how a level ended and offers the ways on: cb1 plays the next level, cb3 the same one
// again, and cb2 leaves.
class GameResultView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit GameResultView(GameResult result) : result_(std::move(result)) {}

    void using_(GameBoxProxy& box) {
        auto& stu = root().add<PanelUI>("gameBox.resultView");
        const bool canGoOn = result_.win ? showWin(stu, box) : showLoss(stu);
        // The guide's next step expects all its levels won.
        canLeave_ = !canGoOn || box.mPlayCloseLock != 1;

        Node& leave = stu.getChild("btnLeave");
        Node& goOn = stu.getChild(result_.win ? "btnNext" : "btnAgain");
        leave.setVisible(canLeave_);
        goOn.setVisible(canGoOn);
        // If just one of the two buttons is shown, it moves to the middle of its parent. With both
        // shown they keep their places from the layout.
        if (canLeave_ != canGoOn) (canGoOn ? goOn : leave).setX(leave.parent()->width() / 2);

        stu.addEvent("next", [this] { choose(result_.cb1); });
        stu.addEvent("leave", [this] { choose(result_.cb2); });
        stu.addEvent("again", [this] { choose(result_.cb3); });
    }

private:
    bool onBack() override {
        // The back key acts as the leave button. True is returned even when leaving is barred, so
        // the key is taken and does nothing else.
        if (canLeave_) choose(result_.cb2);
        return true;
    }

    /// Gives whether the next level can be played from here.
    bool showWin(PanelUI& stu, const GameBoxProxy& box) const {
        // The win is already counted here, so the current level is the one after it: if getCurGuan
        // gives 8, level 7 was won, and the rewards shown are those of level 7.
        const int next = box.getCurGuan(result_.ty);
        const int won = next - 1;
        const bool locked = box.lockingTask(next).has_value();
        stu.getChild<Text>("title").setString(lang("gameBox.win"));
        // "All cleared" is tested before the lock, so it wins if both hold.
        stu.getChild<Text>("message").setString(box.isAllCleared() ? lang("gameBox.allCleared")
                                                : locked           ? lang("gameBox.nextLocked")
                                                                   : lang("gameBox.levelCleared", won));
        showRewardRow(stu.getChild("rewards"), readRewards(box.getGuanConf(result_.ty, won)["reward"]));
        celebrate(stu);
        // Going on needs a further level that no task locks. It also stops after the level
        // mPlayLastGuan, even if the next one is open.
        return !box.isAllCleared() && !locked && won != box.mPlayLastGuan;
    }

    // The panel is the same as for a win, so the parts that differ are switched here: the advice
    // is shown and the rays are hidden. It returns true because a lost level can be tried again
    // whatever the progress.
    bool showLoss(PanelUI& stu) const {
        const auto& stickman = dorv().getProxy<GameStickmanProxy>();
        stu.getChild<Text>("title").setString(lang("gameBox.lose"));
        stu.getChild<Text>("message").setString(lang("gameBox.powerGone"));
        stu.getChild("advice").setVisible(true);
        stu.getChild("rays").setVisible(false);
        stu.getChild("figure")
            .addChild(stickman.getEff_RedStickMan(kFigureScale))
            .loop(stickman.getRedSM_EffName(WeaponImgNum::NoWeapon, RoleType::Attack));
        dorv().command(GameKey::sound, "general/refuse.mp3");
        return true;
    }

    void choose(const std::function<void()>& callback) {
        // Hides the dialog before the callback opens whatever comes next. The callback lives in
        // result_, so the view must still exist until this method returns. An empty callback just
        // closes the dialog.
        hideSelf();
        if (callback) callback();
    }

    GameResult result_;
    // Set in using_ and read again when the back key is pressed.
    bool canLeave_ = true;
};

// Explains which main task holds the current level back and offers the way to the home page.
class GameLockView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit GameLockView(int task) : task_(task) {}

    void using_(MainTaskProxy& tasks, GuideProxy&) {
        auto& stu = root().add<PanelUI>("gameBox.lockView");
        stu.getChild<Text>("message").setString(lang("gameBox.needTask", task_));
        const ValueView task = tasks.getTaskConfById(task_);
        // If the table has no such task, its text stays as the layout has it, and the message
        // above still gives the number.
        if (task.exists()) stu.getChild<Text>("task").setString(mainTaskMessage(task));
        stu.addEvent("close", [this] { hideSelf(); });
        // mJumpOut hides this dialog together with the other views of the box, so hideSelf is not
        // called here.
        stu.addEvent("go", [this] { command(GameBoxCommand::mJumpOut); });
        followGuideScale(*this);
    }

private:
    int task_;
};

// Closes the guide's part in the box and tells the guide twice: when the dialog is up, and again
// when it goes.
class GameGuideOverView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    void using_(GuideProxy& guide) {
        auto& stu = root().add<PanelUI>("gameBox.guideOverView");
        stu.addEvent("close", [this] { hideSelf(); });
        celebrate(stu);
        // Called last, so that the guide finds the finished panel if it goes on at once.
        guide.new_guideCommonCall(GuideSlot::mNewGuide_GameGuideOverCb1);
    }

private:
    // Placed here and not in the close event, so that the guide goes on however the dialog was
    // closed.
    void used() override { dorv().getProxy<GuideProxy>().new_guideCommonCall(GuideSlot::mNewGuide_GameGuideOverCb2); }
};

}  // namespace

void installGameDialogs(Hub& hub) {
    hub.defineView<GameResultView>(kGameResultView);
    hub.defineView<GameLockView>(kGameLockView);
    hub.defineView<GameGuideOverView>(kGameGuideOverView);
}

}  // namespace kingdom
