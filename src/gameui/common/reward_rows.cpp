/*
 * Lays out reward icons in two ways. setCommandRwd refills the scroll view of a ready panel and
 * picks a single row or a growing grid by the number of rewards. The three showRewardItems
 * variants share addRow, which does not clear the box, so repeated calls add further icons.
 */
#include "gameui/common/reward_rows.h"

#include "engine/ui/scroll_view.h"
#include "gameui/common/grids.h"
#include "gameui/kit/thing_icon.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom::UICommon {
namespace {

using UITools::getChild;

constexpr int kPanelColumns = 5;
constexpr float kPanelIconScale = 0.9f;
constexpr float kPanelCell = 108;
constexpr Vec2 kPanelGap{14, 17};

constexpr float kRowStep = 135;
constexpr float kLowRowY = 6;
constexpr float kHighRowY = 120;

void centreRow(ScrollView& view) {
    // Needs at least one child. Icons at 50 and 150 in a view 500 wide have their middle at 100,
    // so each moves 150 to the right.
    const float middle = (view.childAt(0).x() + view.childAt(view.childCount() - 1).x()) / 2;
    for (Node* icon : view.children()) icon->setX(icon->x() + view.width() / 2 - middle);
}

std::vector<ThingIcon*> addRow(Node* box, const std::vector<Thing>& items, bool isShowInfo, bool withLight, float scale,
                               float y) {
    if (!box) return {};
    box->setScale(scale);
    std::vector<ThingIcon*> icons;
    // Three items stand at -135, 0 and 135. The cast comes before the subtraction, so the unsigned
    // size of an empty list cannot wrap.
    float x = -kRowStep * (static_cast<float>(items.size()) - 1) / 2;
    for (const Thing& item : items) {
        auto& icon = box->add<ThingIcon>(item, withLight);
        icon.setPosition(x, y);
        if (isShowInfo) icon.pickShow();
        icons.push_back(&icon);
        x += kRowStep;
    }
    return icons;
}

}  // namespace

void setCommandRwd(Node* stu, const std::vector<Reward>& rewards, std::function<void()> btnCall) {
    if (!stu) return;
    getChild<Widget>(*stu, "btn").onClick(std::move(btnCall));
    auto& view = getChild<ScrollView>(*stu, "ScrollView_3");
    view.setAnchor(kAnchorBottomLeft);
    view.removeAllChildren();
    view.setScrollBarEnabled(false);
    for (const Reward& reward : rewards) {
        auto& icon = view.add<ThingIcon>(reward, true);
        icon.setScale(kPanelIconScale);
        icon.pickShow();
    }

    if (std::ssize(rewards) > kPanelColumns) {
        auto& grid = view.ensureAttachment<AdaptiveGrid>();
        grid.stretchPool = {&getChild(*stu, "imgBg")};
        grid.upPool = {&getChild(*stu, "title"), &getChild(*stu, "close")};
        adaptiveWidget(&view, kPanelCell, kPanelCell, kPanelColumns, kPanelGap.x, kPanelGap.y, true);
    } else if (!rewards.empty()) {
        // Exactly five rewards are not shifted afterwards. An empty list must skip this branch,
        // since centreRow reads the first child.
        setScrollNodePos(&view, kPanelCell, kPanelCell, kHorizontalGrid, 1, kPanelGap.x, 0, true);
        if (std::ssize(rewards) < kPanelColumns) centreRow(view);
    }
}

void showRewardItems(Node* box, const std::vector<Thing>& items, bool isShowInfo, bool, float scale) {
    addRow(box, items, isShowInfo, true, scale, kLowRowY);
}

void showRewardItemsCopy(Node* box, const std::vector<Thing>& items, bool isShowInfo, bool isEffect, float scale) {
    addRow(box, items, isShowInfo, isEffect, scale, kLowRowY);
}

void showRewardItemsMM(Node* box, const std::vector<Thing>& items, bool isShowInfo, bool isEffect, float scale) {
    // The icons are made without the light, and the frame effect is added to them afterwards.
    for (ThingIcon* icon : addRow(box, items, isShowInfo, false, scale, kHighRowY)) {
        if (isEffect) icon->addFrameEffect();
    }
}

}  // namespace kingdom::UICommon
