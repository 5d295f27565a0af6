#include "shell/game_box/progress_boxes.h"

#include <algorithm>
#include <array>

#include "catalog/lang.h"
#include "engine/ui/progress.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/guide/guide_proxy.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"
#include "services/commands/guide_command.h"
#include "services/commands/popup_command.h"
#include "services/game_box_proxy.h"
#include "shell/game_box/game_box.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using State = GameMilestone::State;

constexpr Vec2 kFirstPlace{86, 5};
constexpr float kStep = 150;
constexpr int kBoxesPerPage = 4;
constexpr std::array kChestPictures{"assetsRes/res/ui/chest_closed.png", "assetsRes/res/ui/chest_open.png",
                                    "assetsRes/res/ui/chest_empty.png"};  // by state

}  // namespace

ProgressBoxes::ProgressBoxes(View& view, ScrollView& bar, const GameBoxProxy& box) : view_(view), bar_(bar), box_(box) {
    const int count = static_cast<int>(box.boxes().size());
    bar.setInnerSize({kFirstPlace.x + static_cast<float>(count) * kStep, bar.height()});
    for (int id = 1; id <= count; ++id) {
        Widget& item = bar.addChild(StudioItem::create("gameBox.progressBox"));
        item.setPosition(kFirstPlace + Vec2(static_cast<float>(id - 1) * kStep, 0));
        item.onClick([this, id] { press(id); });
        items_.push_back(&item);
    }
    scrollToFirstUnclaimed();
}

void ProgressBoxes::refresh() {
    const int cleared = box_.getCurGuan(GameBoxProxy::kStickman) - 1;
    int before = 0;
    auto item = items_.begin();
    for (const GameMilestone& chest : box_.boxes()) {
        if (item == items_.end()) break;
        Node& node = **item++;
        UITools::getChild<ImageView>(node, "chest").loadTexture(kChestPictures[static_cast<std::size_t>(chest.state)]);
        UITools::getChild(node, "glow").setVisible(chest.state == State::Ready);
        UITools::getChild(node, "red").setVisible(chest.state == State::Ready);
        UITools::getChild<Text>(node, "target").setString(std::to_string(chest.target));
        UITools::getChild<LoadingBar>(node, "bar").setPercent(100.0 * (cleared - before) / (chest.target - before));
        before = chest.target;
    }
}

void ProgressBoxes::scrollToFirstUnclaimed() {
    const std::vector<GameMilestone> chests = box_.boxes();
    const auto unclaimed =
        std::find_if(chests.begin(), chests.end(), [](const auto& chest) { return chest.state != State::Claimed; });
    const auto pageStart = (unclaimed - chests.begin()) / kBoxesPerPage * kBoxesPerPage;
    bar_.scrollTo({-static_cast<float>(pageStart) * kStep, 0}, 0);
}

bool ProgressBoxes::exists(int id) const {
    return id >= 1 && id <= std::ssize(items_);
}

void ProgressBoxes::setScale(int id, float scale) {
    if (exists(id)) UITools::getChild(*items_[id - 1], "chest").setScale(scale);
}

void ProgressBoxes::press(int id) {
    if (!exists(id) || claiming_) return;
    const GameMilestone chest = box_.boxes()[id - 1];
    if (chest.state == State::Closed) return view_.command(GameKey::TIP, lang("mainTask_msg_55_1", chest.target));
    if (chest.state == State::Claimed) {
        view_.command(GameKey::TIP, lang("server.alreadyClaimed"));
        return tellGuide(id);  // it may have been left just before it could save this step
    }
    claiming_ = true;
    const auto claimed = [this, id] {
        claiming_ = false;
        view_.command(AwardCommand::float_);
        tellGuide(id);
    };
    view_.command(GameBoxCommand::getBoxRwd, chest.id, view_.whileOpen(claimed, [this] { claiming_ = false; }));
}

void ProgressBoxes::tellGuide(int id) {
    dorv().getProxy<GuideProxy>().new_guideCommonCall(GuideSlot::mNewGuide_GameGetBarCb);
    tellGuideStory(kProgressBoxStories + id);
}

}  // namespace kingdom
