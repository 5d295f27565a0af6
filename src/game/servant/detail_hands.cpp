/*
 * Puts pointing hands on the hero detail screen for the guide and the main task, and runs the
 * entry of a limited gift. The flags that say whether a hand is due live in the guide proxy;
 * start() subscribes to its events and then brings two of the hands up to date. Another pair of
 * hands follows the current main task, through the hero and level that taskLevel reads from its
 * configuration. The gift entry refreshes itself by polling once a second.
 */
#include "game/servant/detail_hands.h"

#include "catalog/lang.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "game/activity/activity_proxy.h"
#include "game/guide/guide_events.h"
#include "game/guide/guide_proxy.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/resources.h"
#include "gameui/common/screen_frame.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "services/commands/activity_command.h"
#include "services/commands/guide_command.h"
#include "services/main_task_proxy.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

constexpr Vec2 kOnButton{95, 34};
constexpr float kBackHandY = 1242;
/// The second number counts down from the usable height.
constexpr Vec2 kFirstTaskHand{56, 95};
constexpr Vec2 kGiftEntry{65, 350};

constexpr int kLimitGiftActivity = 1064;
constexpr int kHeroGiftType = 1;

GuideProxy& guide() {
    return dorv().getProxy<GuideProxy>();
}

// The parent owns the hand, and the returned pointer is just for looking at it. Null means that no
// effect could be made, so callers go on without a hand.
Node* addHand(Node& parent, std::string_view name, Vec2 position) {
    std::unique_ptr<Node> hand = UICommon::createHandEff();
    if (!hand) return nullptr;
    hand->setName(name);
    hand->setPosition(position);
    return &parent.addChild(std::move(hand));
}

/// A guide hand is made when it is first needed, and from then on only shown or hidden.
void upNewGuide_ComPushHand(Weak<Node>& hand, bool isDue, Node& parent, std::string_view name, Vec2 position) {
    // A running new guide hides the hand but leaves its flag set, so a later call can show it
    // again. Name and position count only when the hand is made; a later call with another
    // position does not move it.
    const bool shown = isDue && !guide().isNewGuiding;
    if (shown && !hand) hand = addHand(parent, name, position);
    if (hand) hand->setVisible(shown);
}

// The flag is cleared in the proxy itself, through the reference, so the next refresh does not
// bring the hand back.
void upNewGuide_ComHideHand(const Weak<Node>& hand, bool& flag) {
    flag = false;
    if (hand) hand->setVisible(false);
}

}  // namespace

void DetailHands::start() {
    hearGuide();
    initTanEvent();
    // A flag may have been set before this screen listened, so these two hands are checked once
    // here. The hand for the book has no such check and waits for its event.
    upNewGuide_MainTaskPushHand();
    upNewGuide_MainTaskUpHand();
}

void DetailHands::hearGuide() {
    ServantDetailView& view = screen();
    followGuideScale(view);
    view.on(upNewGuide_ServantDetailBtnEvent, [&view](const std::string& event) { view.stu().fireEvent(event); });
    // The event needs the namespace in front: inside this class the plain name finds the method of
    // the same name.
    view.on(kingdom::upNewGuide_MainTaskPushHand, [this] { upNewGuide_MainTaskPushHand(); });
    view.on(kingdom::upNewGuide_MainTaskUpHand, [this] { upNewGuide_MainTaskUpHand(); });
    view.on(kingdom::upNewGuide_MainTaskUpHandHide, [this] { upNewGuide_MainTaskUpHandHide(); });
    view.on(upNewGuide_MainTaskUseBookHand, [this] {
        upNewGuide_ComPushHand(useBookHand_, guide().mNewGuide_MainTaskUseBookHand, child("itemBtn"), "mUseBook",
                               kOnButton);
    });
    view.on(upNewGuide_MainTaskUseBookHandHide,
            [this] { upNewGuide_ComHideHand(useBookHand_, guide().mNewGuide_MainTaskUseBookHand); });
    view.on(showBtnAct, [this](bool isEnd) {
        if (!isEnd || guide().shuoming != kAttributesGuide) return;
        // Must be cleared before upHandNode, because taskLevel gives nothing while a guide is
        // running.
        guide().isGuiding = false;
        upHandNode();
    });
}

void DetailHands::initTanEvent() {
    // The listener does not swallow touches, so the one that removes the hand still reaches the
    // control under it.
    screen().stu().add().addTouchListener(
        {.ended = [this](const Touch&) { mRemoveFirst4TaskHand(); }, .swallows = false});
}

void DetailHands::mRemoveFirst4TaskHand() {
    if (firstTaskHand_) firstTaskHand_->removeFromParent();
}

void DetailHands::initGuide(int id) {
    if (guide().isGuiding || guide().isOpenGameGuide == 1) return;
    // The record is kept per guide id: for id 3 the key is "isGuideServantDetailFirst3", and
    // anything stored there stops the guide.
    if (!proxy<ActivityProxy>().getCommonActRed("isGuideServantDetailFirst" + std::to_string(id)).empty()) return;
    dorv().command(GuideCommand::showGuide, id, true);
}

void DetailHands::upNewGuide_MainTaskPushHand() {
    upNewGuide_ComPushHand(backHand_, guide().mNewGuide_MainTaskPushHand, screen().stu(), "mBackHand",
                           {variant().backHandX, kBackHandY + extraHeight()});
}

void DetailHands::upNewGuide_MainTaskUpHand() {
    const bool isDue = guide().mNewGuide_MainTaskUpHand && proxy<ServantProxy>().mGetHeroNoUpMes(hero().level);
    upNewGuide_ComPushHand(upHand_, isDue, child("page1/btnTba"), "mUpHand", kOnButton);
}

void DetailHands::upNewGuide_MainTaskUpHandHide() {
    upNewGuide_ComHideHand(upHand_, guide().mNewGuide_MainTaskUpHand);
}

// Gives the level the current task asks of the shown hero, or nothing when a guide runs, another
// task is current or the task is about another hero. With a set of 12 and 5, hero 12 gets 5 and
// hero 13 gets nothing.
std::optional<double> DetailHands::taskLevel() const {
    const MainTaskProxy& tasks = proxy<MainTaskProxy>();
    if (guide().isGuiding || tasks.taskId() != tasks.chain().mGetMainTaskFirst4Id()) return std::nullopt;
    const ValueView set = tasks.getTaskConfById(tasks.taskId())["set"];
    // The index 0 is typed because a plain 0 is also a null pointer constant, which can make the
    // call ambiguous where text keys are accepted too; 1 has no such double meaning.
    return set[std::size_t{0}].number() == hero().id ? set[1].number() : std::nullopt;
}

void DetailHands::upHandNode() {
    Node& holder = child("page1/handNode");
    const std::optional<double> level = taskLevel();
    // A hero who has reached the level hides the holder but keeps the hand in it; without a
    // matching task the hand is removed.
    holder.setVisible(level && hero().level < *level);
    if (!level) return holder.removeAllChildren();
    if (holder.childCount() == 0) addHand(holder, "taskHand", {});
}

bool DetailHands::mIsPushFirst4TaskHand(bool before) const {
    if (proxy<MainTaskProxy>().chain().mGetMainTaskVerType() != MainTaskChain::kDefaultVersion) return false;
    const std::optional<double> level = taskLevel();
    // With before set this asks whether the hero is still below the task's level, otherwise
    // whether the level is reached. For a task level of 5, hero level 4 fits the first and 5 the
    // second. A hand already there makes both false.
    return !firstTaskHand_ && level && (hero().level < *level) == before;
}

void DetailHands::mPushFirst4TaskHand() {
    if (!mIsPushFirst4TaskHand(false)) return;
    // Measured from the top: a usable height of 1400 puts the hand at 1305.
    const Vec2 position(kFirstTaskHand.x, UICommon::mTotalHeight() - kFirstTaskHand.y);
    firstTaskHand_ = addHand(screen().stu(), "mFirst4TaskHand", position);
}

LimitGiftEntry::LimitGiftEntry(ServantDetailView& screen)
    : DetailPart(screen, "top"), entry_(node().addChild(StudioItem::create("activity/actItem"))) {
    entry_.node().setName("limitGiftBtnEnter");
    entry_.node().setPosition(kGiftEntry.x, UICommon::mTotalHeight() - kGiftEntry.y);
    entry_.setShown("red", false);
    entry_.setImage("btn", UICommon::getActivityIconUrl(kLimitGiftActivity));
    entry_.setText("title", lang("limitGift.title"));
    entry_.child<Widget>("btn").onClick([this] {
        // dc_ is empty until a gift has been found, so the click is ignored before that, and also
        // while a guide runs.
        if (dc_ && !guide().isGuiding) dorv().show(kLimitGiftView, dc_);
    });
    dorv().director().scheduler().every(screen, 1, [this] { upLimitGiftBtnEnter(); });
}

void LimitGiftEntry::upLimitGiftBtnEnter() {
    const auto gift = proxy<ActivityProxy>().getLimitGiftTimeByData(kHeroGiftType, hero().id);
    entry_.node().setVisible(gift.has_value());
    if (!gift) return;
    // Reached only with a gift on offer; when it ends the entry is hidden and dc_ keeps the last
    // value until another gift replaces it.
    dc_ = gift->dc;
    entry_.setShown("glow", true);
    entry_.setText("time", gift->text).setVisible(true);
}

}  // namespace kingdom
