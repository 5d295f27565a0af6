/*
 * Opens the screen, creates the pages and ties each listed sub-activity to a tab. using_() makes
 * the shared `screen_` first, then initWidget() creates the pages against it and loadTotalBtns()
 * adds the tabs. A cut of the tab bar goes to mSelectTab(), which lets the page build itself if it
 * has not yet done so. `pages_` follows `kTabParams` by index and `tabs_` follows the tab bar by
 * position, so each pair must be filled in step.
 */
#include "game/activity/hefu/hefu_view.h"

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/animation/animation_library.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "game/activity/hefu/hefu_page.h"
#include "game/activity/hefu/page_parts.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/studio_item.h"
#include "protocol/records/activity_list.h"
#include "services/commands/player_command.h"
#include "services/player_proxy.h"

namespace kingdom {
namespace {

using UITools::getChild;

struct TabParams {
    double id;
    std::string_view labelKey;
    std::string_view panel;
    std::unique_ptr<HeFuPage> (*handFunc)(HeFuScreen&, Node& panel);
};

// The order here fixes the index of a page in `pages_`; the order of the tabs comes from the
// server's list instead.
constexpr TabParams kTabParams[] = {
    {MergeId::ranking, "hefutitle.love", "chongBangPanel", hefuChongBang},
    {MergeId::recharge, "hefu.lianchongBtn", "chongZhiPanel", hefuChongZhi},
    {MergeId::wheel, "hefu.zhuanpanBtn", "zhuanPanPanel", hefuZP},
    {MergeId::shop, "hefu.xiangouBtn", "xianGouPanel", hefuXG},
    {MergeId::login, "hefu.dengluBtn", "dengLuPanel", hefuDL},
    {MergeId::gems, "hefu.GemBtn", "useGemPanel", hefuUseGem},
    {MergeId::toast, "activity.com_title_1448", "beautyToastPanel", hefuBeautyToast},
};

std::string_view labelKeyOf(const TabParams& tab, const MergeState& merge) {
    const SCT_Scbcscfg* race = merge.heFuChongBangCfg();
    return tab.id == MergeId::ranking && race && race->cb_type == "shili" ? "hefutitle.shili" : tab.labelKey;
}

}  // namespace

// Defined here, where HeFuScreen and HeFuPage are complete types: the header merely declares them,
// and the unique_ptr members need the full types to delete them.
HeFuView::HeFuView() = default;
HeFuView::~HeFuView() = default;

void HeFuView::using_(ActivityProxy& activities, TimeProxy& time, PlayerProxy& player, BeautyToastProxy& beautyToast) {
    auto& stu = root().add<PanelUI>("activity.heFuView", true);
    // Made before the pages, and on the heap, since they keep a reference to it. It is declared
    // ahead of `pages_`, so it is destroyed after them.
    screen_ = std::make_unique<HeFuScreen>(HeFuScreen{*this, stu, activities, time, player, beautyToast, {}});
    stu.addEvent("close", [this] { hefu::leave(*this); });
    stu.addEvent("goldBuy", [this] { command(PlayerCommand::goldBuy); });
    on(upUser, [this] { UICommon::setResData(resourceBar_); });
    on(updateRed, [this] { showBadges(); });

    initWidget();
    UICommon::setResData(resourceBar_);
    activities.update(upChangeActView3, false);
}

void HeFuView::used() {
    // The counterpart of the `false` that using_() sends at the opening.
    screen_->activities.update(upChangeActView3, true);
    for (const std::string_view effect : {hefu::kItemSparks, hefu::kFeaturedSparks}) {
        dorv().director().animations().removeFile(hefu::effectFile(effect));
    }
    for (const auto& page : pages_) page->used();
}

bool HeFuView::onBack() {
    hefu::leave(*this);
    return true;
}

void HeFuView::initWidget() {
    PanelUI& stu = screen_->stu;
    resourceBar_ = &stu.getChild("gRes");
    titleBar_ = &stu.getChild("gTop");
    hefu::setText(*titleBar_, "title", lang("hefu.title"));
    UICommon::resMainPos(resourceBar_, titleBar_);

    // A page is created even if it gets no tab, as its constructor hooks up events and clocks.
    // That matters for the gem-spending page, whose clock runs those of others.
    for (const TabParams& tab : kTabParams) {
        Node& panel = stu.getChild(tab.panel);
        panel.setVisible(false);
        pages_.push_back(tab.handFunc(*screen_, panel));
    }
    loadTotalBtns();
}

void HeFuView::loadTotalBtns() {
    PanelUI& stu = screen_->stu;
    const MergeState& merge = screen_->activities.merge();
    // Goes through the server's list, so the tabs take its order; an id that is not in
    // `kTabParams` gets no tab.
    for (const double id : merge.heFuInfo()) {
        for (std::size_t index = 0; index < pages_.size(); ++index) {
            if (kTabParams[index].id == id) addTab(id, labelKeyOf(kTabParams[index], merge), *pages_[index]);
        }
    }
    showBadges();
    stu.setUpdate([&list = stu.getChild<ListView>("btnList"), &left = stu.getChild("btnL"),
                   &right = stu.getChild("btnR")](double) { hefu::checkArrows(list, left, right); });
    // The handler must be in place before the first cut, so that the first tab's page is built.
    tabBar_.onCut([this](int position) { mSelectTab(position); });
    tabBar_.cut(1);
}

void HeFuView::addTab(double id, std::string_view labelKey, HeFuPage& page) {
    Widget& tab = screen_->stu.getChild("btnList").addChild(StudioItem::create("activity/hefuBtnDown"));
    tab.setName(fmt::format("tab{}", id));
    hefu::setText(tab, "txt", lang(labelKey));

    auto& icon = getChild<Button>(tab, "icon");
    const std::string lit = fmt::format("assetsRes/res/hefu/{}.png", id);
    icon.loadTexture(fmt::format("assetsRes/res/hefu/copy/{}.png", id));
    icon.loadTexturePressed(lit);
    getChild<ImageView>(icon, "on").loadTexture(lit);

    // Button and entry are added together, so position 1 of the bar is `tabs_[0]`.
    tabBar_.addBtn(icon, &page.panel());
    tabs_.push_back({id, &page, &getChild(tab, "red")});
}

void HeFuView::mSelectTab(int position) {
    const Tab& tab = tabs_[position - 1];
    tab.page->select();
    // The toasts bring bars of their own.
    resourceBar_->setVisible(tab.id != MergeId::toast);
    titleBar_->setVisible(tab.id != MergeId::toast);
}

bool HeFuView::redPoint(double id) const {
    const SCT_Shdallinfo* activity = screen_->activities.getActivityInfo(id);
    return activity && activity->news == 1;
}

void HeFuView::showBadges() {
    for (const Tab& tab : tabs_) tab.red->setVisible(redPoint(tab.id));
}

}  // namespace kingdom
