/*
 * Shows the levels of the mini-game box, its progress boxes and the next wife to be won. using_
 * builds the parts once; `refresh` then repaints them from GameBoxProxy, at the opening and
 * whenever the box or the main task reports a change. The levels are reached through LevelChooser,
 * so the rest of the view need not know whether they are a map or rows. The guide works the view
 * through events, many of which take the same path as the player's taps.
 */
#include <algorithm>

#include "catalog/lang.h"
#include "engine/animation/frame_animation.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/guide/guide_proxy.h"
#include "gameui/common/resources.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "services/game_box_proxy.h"
#include "services/main_task_proxy.h"
#include "shell/game_box/game_box.h"
#include "shell/game_box/level_chooser.h"
#include "shell/game_box/progress_boxes.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr int kMapGuideSet = 2;

class GameBoxListView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    void using_(GameBoxProxy& box, MainTaskProxy&, GuideProxy&) {
        box_ = &box;
        stu_ = &root().add<PanelUI>("gameBox.listView");
        stu_->getChild<Text>("gTop/title").setString(box.curGameName());
        // The layout of the levels is chosen here and kept as long as the view is open: guide type
        // 2 gives the map, any other the rows.
        levels_ = box.getGameGuideTy() == kMapGuideSet ? makeLevelMap(*stu_, box) : makeLevelRows(*stu_, box);
        boxes_ = std::make_unique<ProgressBoxes>(*this, stu_->getChild<ScrollView>("boxes"), box);

        stu_->addEvent("close", [this] { hideSelf(); });
        stu_->addEvent("play", [this] { play(); });
        stu_->addEvent("saveWife", [] { dorv().show(kGameWifeView); });
        on(upGameBox, [this] { refresh(); });
        on(upMainTask, [this] { refresh(); });
        // Comes after levels_ and boxes_ have been made, since the guide's handlers and `refresh`
        // use both without a check.
        followGuide();
        refresh();
    }

private:
    void followGuide() {
        followGuideScale(*this);
        // Passes the event's name to the panel, so the guide's "play" or "close" runs the handler
        // that is defined above for the button.
        on(upNewGuide_GameListBtnEvent, [this](const std::string& event) { stu_->fireEvent(event); });
        on(upNewGuide_GameListBarBtnScale, [this](int id, float scale) { boxes_->setScale(id, scale); });
        on(upNewGuide_GameListBarBtnEvent, [this](int id) { boxes_->press(id); });
        on(upNewGuide_GameListPlayEnter, [this] { play(); });
        on(upNewGuide_GameListPushHand, [this] { showHand(); });
        on(upNewGuide_GameListPlayBtnScale, [this](float scale) {
            // There may be no play button at the moment, in which case the scale is dropped.
            if (Node* button = levels_->playButton()) button->setScale(scale);
        });
        on(upNewGuide_GameListGun, [this](int place, const std::function<void()>& arrived) {
            levels_->scrollTo(place);
            // The guide waits for this call before its next step; it comes after scrollTo and may
            // be empty.
            if (arrived) arrived();
        });
    }

    void refresh() {
        // The current level is the one still to be played, so one less is cleared: at level 8 the
        // count is 7. The cap keeps the text from passing the last level: with 50 levels and a
        // current one of 52, it shows 50.
        const int cleared = std::min(box_->getCurGuan(GameBoxProxy::kStickman) - 1, box_->lastGuan());
        stu_->getChild<Text>("gTop/progress").setString(lang("gameBox.progress", cleared, box_->lastGuan()));
        levels_->refresh();
        boxes_->refresh();
        showNextWife();
    }

    // Looks for the first milestone not yet claimed, in the order of the list. The red mark needs
    // it to be ready, while the face shows as soon as it has a reward. If none waits, the mark
    // goes and the face stays as it was.
    void showNextWife() {
        const std::vector<GameMilestone> wives = box_->wives();
        const auto next = std::find_if(wives.begin(), wives.end(),
                                       [](const auto& wife) { return wife.state != GameMilestone::State::Claimed; });
        // Guards the uses of `next` below: at the end of the list it must not be read, and
        // rewards[0] needs at least one reward.
        const bool waits = next != wives.end() && !next->rewards.empty();
        stu_->getChild("wifeBox/red").setVisible(waits && next->state == GameMilestone::State::Ready);
        if (waits)
            stu_->getChild<ImageView>("wifeBox/face").loadTexture(UICommon::getWifeHeadIconUrl(next->rewards[0].id));
    }

    void play() {
        // The hand has done its work once the game is entered, by the player or by the guide.
        if (hand_) hand_->removeFromParent();
        command(GameBoxCommand::enterGame);
    }

    void showHand() {
        Node* button = levels_->playButton();
        // One hand at a time, and none without a button to point at.
        if (hand_ || !button) return;
        auto hand = UICommon::loadArmatureM("armature/shouzhi.ExportJson", "shouzhi");
        if (!hand) return;
        hand->playWithIndex(0);
        // The hand becomes a child of the button, so its place is given in the button's own
        // coordinates, and it moves and scales with the button.
        hand->setPosition(button->contentSize().center());
        hand_ = &button->addChild(std::move(hand));
    }

    const GameBoxProxy* box_ = nullptr;
    PanelUI* stu_ = nullptr;
    std::unique_ptr<LevelChooser> levels_;
    std::unique_ptr<ProgressBoxes> boxes_;
    // Owned by the button. The weak reference turns null when the hand is destroyed, even if that
    // happens with the button, and showHand can then make a new one.
    Weak<Node> hand_;
};

}  // namespace

void installGameListView(Hub& hub) {
    hub.defineView<GameBoxListView>(kGameBoxListView);
}

}  // namespace kingdom
