#include <algorithm>

#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/guide/guide_proxy.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "services/commands/guide_command.h"
#include "services/commands/popup_command.h"
#include "services/game_box_proxy.h"
#include "shell/game_box/game_box.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using State = GameMilestone::State;

/// The maidens who are held in the tower, each until so many levels are cleared.
class GameWifeView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    void using_(GameBoxProxy& box, GuideProxy&) {
        box_ = &box;
        auto& stu = root().add<PanelUI>("gameBox.wifeView");
        stu.addEvent("close", [this] { hideSelf(); });
        const std::vector<GameWifeScene> scenes = box.getGameWifeRenMes();
        for (std::size_t index = 0; index < std::min(scenes.size(), box.wives().size()); ++index) {
            Node& cell = stu.getChild("cells").addChild(StudioItem::create("gameBox.wifeCell"));
            cell.setPosition(scenes[index].p2);
            UITools::getChild<Widget>(cell, "btnSave").onClick([this, index] { claim(static_cast<int>(index) + 1); });
            cells_.push_back(&cell);
        }

        on(upGameBox, [this] { refresh(); });
        followGuideScale(*this);
        on(upNewGuide_GameWifeBtnEvent, [&stu](const std::string& event) { stu.fireEvent(event); });
        on(upNewGuide_GameWifeRenBtnEvent, [this](int number) { claim(number); });
        on(upNewGuide_GameWifeRenBtnScale, [this](int number, float scale) {
            if (exists(number)) UITools::getChild(*cells_[number - 1], "btnSave").setScale(scale);
        });
        refresh();
    }

private:
    bool exists(int number) const { return number >= 1 && number <= std::ssize(cells_); }

    void refresh() {
        const std::vector<GameMilestone> wives = box_->wives();
        for (std::size_t index = 0; index < cells_.size(); ++index) showCell(*cells_[index], wives[index]);
    }

    static void showCell(Node& cell, const GameMilestone& wife) {
        UITools::getChild(cell, "bars").setVisible(wife.state != State::Claimed);
        UITools::getChild(cell, "btnSave").setVisible(wife.state == State::Ready);
        auto& note = UITools::getChild<Text>(cell, "note");
        note.setVisible(wife.state != State::Ready);
        note.setString(wife.state == State::Claimed ? lang("gameBox.rescued") : lang("mainTask_msg_55_1", wife.target));
        if (wife.rewards.empty()) return;
        const Reward& reward = wife.rewards.front();
        UITools::getChild<ImageView>(cell, "figure").loadTexture(UICommon::getWifeIconUrl(reward.id));
        if (const auto thing = getSomeByKindAndId(reward.kind, reward.id))
            UITools::getChild<Text>(cell, "name").setString(thing->name);
    }

    void claim(int number) {
        if (!exists(number) || claiming_) return;
        const GameMilestone wife = box_->wives()[number - 1];
        // The guide may have been left just before it could save this step.
        if (wife.state == State::Claimed) return tellGuide(number);
        claiming_ = true;
        const auto claimed = [this, number] {
            claiming_ = false;
            command(AwardCommand::float_);
            tellGuide(number);
        };
        command(GameBoxCommand::getWifeRwd, wife.id, whileOpen(claimed, [this] { claiming_ = false; }));
    }

    static void tellGuide(int number) {
        dorv().getProxy<GuideProxy>().new_guideCommonCall(GuideSlot::mNewGuide_GameGetWifeCb);
        tellGuideStory(kRescueStories + number);
    }

    const GameBoxProxy* box_ = nullptr;
    std::vector<Node*> cells_;
    bool claiming_ = false;
};

}  // namespace

void installGameWifeView(Hub& hub) {
    hub.defineView<GameWifeView>(kGameWifeView);
}

}  // namespace kingdom
