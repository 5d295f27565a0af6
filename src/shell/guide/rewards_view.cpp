#include "shell/guide/rewards_view.h"

#include <algorithm>

#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "services/award_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr float kCellPitch = 128;

class RewardsView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    RewardsView(std::function<void()> onClose, std::string buttonText)
        : onClose_(std::move(onClose)), buttonText_(std::move(buttonText)) {}

    void using_(AwardProxy&) {
        auto& stu = root().add<PanelUI>("guide.rewardsView");
        stu.getChild<Button>("btnContinue").setTitleText(buttonText_);
        stu.addEvent("close", [this] { hideSelf(); });
        on(showRewardsItem, [&stu](const std::vector<ShownReward>& list) { lineUp(stu.getChild("cells"), list); });
    }

private:
    void used() override { callHandler(onClose_); }

    /// In one row, made smaller if it is too long.
    static void lineUp(Node& cells, const std::vector<ShownReward>& list) {
        cells.removeAllChildren();
        const float length = kCellPitch * static_cast<float>(list.size());
        float x = (cells.width() - length + kCellPitch) / 2;
        for (const ShownReward& shown : list) {
            Node& cell = cells.addChild(StudioItem::create("guide.rewardCell"));
            cell.setPosition(std::exchange(x, x + kCellPitch), cells.height() / 2);
            UITools::getChild<ImageView>(cell, shown.sname).loadTexture(shown.icon);
            UITools::getChild<Text>(cell, "count").setString(lang("parseNum", shown.reward.count));
        }
        cells.setScale(cells.width() / std::max(length, cells.width()));
    }

    std::function<void()> onClose_;
    std::string buttonText_;
};

}  // namespace

void installRewardsView(Hub& hub) {
    hub.defineView<RewardsView>(kShopRewardsView);
}

}  // namespace kingdom
