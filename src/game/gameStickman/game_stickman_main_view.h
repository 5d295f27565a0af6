#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "game/gameStickman/level_play.h"
#include "game/gameStickman/level_tutorial.h"
#include "tolmmvc/view.h"

namespace kingdom {

class GameBoxProxy;
class GuideProxy;
class PlayerProxy;

/// The play screen of the stickman game: its buttons, the building of each attempt, and what follows an outcome.
class GameStickmanMainView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    /// The first runs when the screen has opened, the second when it closes.
    GameStickmanMainView(std::function<void()> callback1, std::function<void()> callback2)
        : callback1_(std::move(callback1)), callback2_(std::move(callback2)) {}

    void using_(GameStickmanProxy& mainProxy, PlayerProxy& playerProxy, GuideProxy& guideProxy);

    /// The attempt on show.
    LevelPlay& play() const { return *play_; }

private:
    void used() override;
    bool onBack() override;
    bool isBackNoClose() const { return play_->isRoleMoving(); }
    bool isCloseLocked() const;

    void initEvent();
    void initUI();
    void initScrollView();
    void changeErasePos();
    void showStreamers();

    void restartLevel();
    void showLevelTitleAndSkip(int level);
    void onBtnBack();
    void onBtnRestart();
    void doBtnSkip();

    /// What asks the server to pass a level: the claim of a won board, or a skip.
    enum class PassBy { Claim, Skip };

    void onGameOver(LevelOutcome outcome);
    /// For the request that passes the level: it holds play until the answer, and shows a success as a win.
    Done awaitPass(PassBy by, std::function<void()> beforeResult = {});
    /// After an answer that left open whether the level was passed.
    void doubtPass(PassBy by, int level);
    void checkLostPass();
    void showPassed(const std::function<void()>& beforeResult);
    void showResult(bool isWin);

    std::function<void()> callback1_;
    std::function<void()> callback2_;
    GameStickmanProxy* mainProxy_ = nullptr;
    GuideProxy* guideProxy_ = nullptr;

    PanelUI* stu_ = nullptr;
    Node* nodeErase_ = nullptr;
    StickmanFigure* streamers_ = nullptr;
    std::unique_ptr<LevelTutorial> tutorial_;
    std::unique_ptr<LevelPlay> play_;
    bool passPending_ = false;             // a claim or a skip waits for its answer; a rebuild does not end that
    bool mCom_LookAdLock_ = false;         // from a skip's press until its answer; a rebuild does not end it either
    std::optional<int> unconfirmedLevel_;  // the one whose claim or skip has failed
};

}  // namespace kingdom
