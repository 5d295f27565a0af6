#include "game/gameStickman/game_stickman_main_view.h"

#include <tuple>

#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/gameStickman/game_stickman_command.h"
#include "game/gameStickman/level_skip.h"
#include "game/guide/guide_proxy.h"
#include "gameui/common/buttons.h"
#include "gameui/common/screen_frame.h"
#include "gameui/common/text_fitting.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/network.h"
#include "protocol/records/user.h"
#include "services/game_box_proxy.h"
#include "services/player_proxy.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

constexpr int kEraseZOrder = 1001;
constexpr float kEraseAngle = -45;
constexpr float kTitleWidth = 285;
constexpr double kFreshBtnCooltime = 1;    // seconds
constexpr Vec2 kStreamersPlace{375, 300};  // on the design canvas, when that hangs from the top of the screen
constexpr Color kTestTint{253, 228, 182};

constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
    {"btnBack/txt", "return.return"}, {"btnSkip/txt", "copy.fightSkip"}, {"btnRestart/txt", "gameBox.reset"}};

Node& addEraser(Node& panel, std::string_view name, int zOrder) {
    Node& eraser = panel.addChild(std::make_unique<ImageView>(GameStickmanProxy::Img("mainImgs/erase2.png")), zOrder);
    eraser.setName(name);
    eraser.setRotation(kEraseAngle);
    eraser.setVisible(false);
    return eraser;
}

void setTitle(Text& title, const std::string& words) {
    title.setString(words);
    UICommon::setMaxWidthForText2(&title, kTitleWidth, 1);
}

}  // namespace

void GameStickmanMainView::using_(GameStickmanProxy& mainProxy, PlayerProxy&, GuideProxy& guideProxy) {
    mainProxy_ = &mainProxy;
    guideProxy_ = &guideProxy;
    stu_ = &root().add<PanelUI>(GameStickmanProxy::Res("ui_mainView"));
    initEvent();
    initUI();
    restartLevel();
    if (callback1_) callback1_();
}

void GameStickmanMainView::used() {
    play_->changeViewBackAndClick(false);
    tutorial_->end();
    dorv().getProxy<GameBoxProxy>().mPlayLastGuan = 0;
    guideProxy_->new_guideCommonCall(GuideSlot::mNewGuide_GamePlayWinCb2);
    if (callback2_) callback2_();
}

bool GameStickmanMainView::onBack() {
    if (!isBackNoClose()) onBtnBack();
    return true;
}

bool GameStickmanMainView::isCloseLocked() const {
    return dorv().getProxy<GameBoxProxy>().mPlayCloseLock == 1;
}

void GameStickmanMainView::initEvent() {
    stu_->addEvent("onBtnBack", [this] { onBtnBack(); });
    stu_->addEvent("onBtnRestart", [this] { onBtnRestart(); });
    stu_->addEvent("onBtnSkip", [this] { doBtnSkip(); });
    on(upGameStickMan_restartLevel, [this] { restartLevel(); });
    bindProxy(dorv().getProxy<GameBoxProxy>());
    on(upGameBox, [this] { checkLostPass(); });
}

void GameStickmanMainView::initUI() {
    auto& back = stu_->getChild<Widget>("btnBack");
    UICommon::EnabledBtn(&back, !isCloseLocked());
    back.setVisible(!isCloseLocked());
    setTitle(stu_->getChild<Text>("imgTitleBg/txt_title"), lang("gameStickman.killAll"));
    for (const auto& [path, key] : kCaptions) {
        auto& caption = stu_->getChild<Text>(path);
        caption.setString(lang(key));
        UICommon::shrinkFontSize(&caption);
    }
    if (Config().isShowTest) stu_->getChild("Panel_bg").setColor(kTestTint);

    streamers_ = &stu_->addChild(mainProxy_->getEff_BlueStickManCheerCd(1));
    streamers_->setPosition(kStreamersPlace + Vec2(0, UICommon::mTotalHeight() - kDesignSize.height));
    nodeErase_ = &addEraser(*stu_, "erase", kEraseZOrder);
    tutorial_ = std::make_unique<LevelTutorial>(*this, addEraser(*stu_, "guideErase", kEraseZOrder + 1));
    initScrollView();
}

void GameStickmanMainView::initScrollView() {
    stu_->getChild<ScrollView>("ScrollView_1").setTouchEnabled(false);
    const auto following = [this](auto handle) {
        return [this, handle](const Touch& touch) {
            handle(*play_, touch.location);
            changeErasePos();
        };
    };
    stu_->addTouchListener({.began = [this](const Touch& touch) { return play_->press(touch.location); },
                            .moved = following([](LevelPlay& play, Vec2 point) { play.move(point); }),
                            .ended = following([](LevelPlay& play, Vec2 point) { play.release(point); }),
                            .cancelled = following([](LevelPlay& play, Vec2) { play.cancel(); }),
                            .swallows = false});
    dorv().director().scheduler().everyFrame(*this, [this](double) { play_->updateThings(); });
}

void GameStickmanMainView::changeErasePos() {
    const std::optional<Vec2> point = play_->erasePos();
    nodeErase_->setVisible(point.has_value());
    if (point) nodeErase_->setPosition(*point);
}

void GameStickmanMainView::showStreamers() {
    streamers_->setVisible(true);
    streamers_->play("animation", [this] { streamers_->setVisible(false); });
}

void GameStickmanMainView::restartLevel() {
    if (play_ && play_->isRoleMoving()) play_->changeViewBackAndClick(false);
    tutorial_->end();
    streamers_->setVisible(false);

    const int level = mainProxy_->getNowLevel();
    showLevelTitleAndSkip(level);
    play_ =
        std::make_unique<LevelPlay>(*stu_, stu_->getChild<ScrollView>("ScrollView_1"), *mainProxy_,
                                    StickmanPuzzle(level, mainProxy_->getCfgMapData(level)),
                                    LevelPlay::Hooks{.arrived = [this] { tutorial_->onArrival(); },
                                                     .cheered = [this] { showStreamers(); },
                                                     .over = [this](LevelOutcome outcome) { onGameOver(outcome); }});
    changeErasePos();
    // The answer that is on its way decides this board too.
    if (passPending_) std::ignore = play_->puzzle().beginSkip();
    tutorial_->showGuide(play_->puzzle(), play_->geometry());
}

void GameStickmanMainView::showLevelTitleAndSkip(int level) {
    setTitle(stu_->getChild<Text>("imgTitleBg/txt_lv"), lang("towerDefense.stage", level));
    const SkipState skip = getFail_SkipState(level);
    stu_->getChild("btnSkip").setVisible(skip != SkipState::None);
    stu_->getChild("btnSkip/sp").setVisible(skip == SkipState::AfterAdvert);
}

void GameStickmanMainView::onBtnBack() {
    if (!isCloseLocked()) hideSelf();
}

void GameStickmanMainView::onBtnRestart() {
    Node& button = stu_->getChild("btnRestart");
    stu_->stopAllActions();
    button.setVisible(false);
    command(GameStickmanCommand::CS_user_saveFailLog, play_->puzzle().level(), FailedType::Fresh);
    restartLevel();
    nodeDelayCall(*stu_, kFreshBtnCooltime, [&button] { button.setVisible(true); });
}

void GameStickmanMainView::doBtnSkip() {
    if (mCom_LookAdLock_ || passPending_ || !play_->puzzle().beginSkip()) return;
    mCom_LookAdLock_ = true;
    const int level = play_->puzzle().level();
    skipLevel(level, awaitPass(PassBy::Skip, [this, level] {
                  command(GameBoxCommand::log_SaveFail, GameBoxProxy::kStickman, level, FailedType::Other);
              }));
}

void GameStickmanMainView::onGameOver(LevelOutcome outcome) {
    if (outcome == LevelOutcome::Lost) return showResult(false);
    command(GameStickmanCommand::CS_user_getMatchManRwd, play_->puzzle().level(), awaitPass(PassBy::Claim));
}

Done GameStickmanMainView::awaitPass(PassBy by, std::function<void()> beforeResult) {
    passPending_ = true;
    const int level = play_->puzzle().level();
    const auto passed = [this, by, level, beforeResult = std::move(beforeResult)] {
        passPending_ = false;
        // The lock is the skip's own: a claim's answer leaves a lock that an earlier skip kept.
        if (by == PassBy::Skip) mCom_LookAdLock_ = false;
        // An answer that does not bring the level passed is no pass, whatever it says.
        if (mainProxy_->getNowLevel() <= level) return doubtPass(by, level);
        showPassed(beforeResult);
    };
    // A skip whose advert or claim ends badly keeps its lock: the skip stays out of reach until the screen is opened
    // again, while restart and back go on working. While the guide keeps the player in, the screen cannot be left to
    // be opened again, and a lock kept then would leave a player who cannot solve the level no way on.
    return whileOpen(passed, [this, by, level] {
        passPending_ = false;
        if (isCloseLocked()) mCom_LookAdLock_ = false;
        doubtPass(by, level);
    });
}

// The server may have granted a request whose answer was lost, or that it answered wrongly. A later answer says so,
// and it would refuse a second claim: the next request asks for what was missed. A claim asks at once; a skip sends
// nothing of its own, and the next request that the player makes brings the news.
void GameStickmanMainView::doubtPass(PassBy by, int level) {
    unconfirmedLevel_ = level;
    play_->puzzle().cancelSkip();
    dorv().network().distrustLastAnswer();
    if (by == PassBy::Claim) send(cs::user::adok, {});
}

void GameStickmanMainView::checkLostPass() {
    if (passPending_ || !unconfirmedLevel_ || mainProxy_->getNowLevel() <= *unconfirmedLevel_) return;
    mCom_LookAdLock_ = false;
    std::ignore = play_->puzzle().beginSkip();
    showPassed({});
}

void GameStickmanMainView::showPassed(const std::function<void()>& beforeResult) {
    unconfirmedLevel_.reset();
    tutorial_->end();
    guideProxy_->new_guideCommonCall(GuideSlot::mNewGuide_GamePlayWinCb1);
    if (beforeResult) beforeResult();
    showResult(true);
}

void GameStickmanMainView::showResult(bool isWin) {
    const auto rebuild = [&proxy = *mainProxy_] { proxy.update(upGameStickMan_restartLevel); };
    command(GameBoxCommand::meOpenResultView, GameResult{.win = isWin,
                                                         .ty = GameBoxProxy::kStickman,
                                                         .cb1 = rebuild,
                                                         .cb2 = whileAlive(*this, [this] { hideSelf(); }),
                                                         .cb3 = rebuild});
}

}  // namespace kingdom
