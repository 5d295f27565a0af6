#include "gameui/common/layout_skins.h"

#include <fmt/core.h>

#include "base/number.h"
#include "gameui/kit/studio_item.h"
#include "services/switch_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

struct SkinnedLayout {
    std::string_view newer;  ///< what follows the set's name
    std::string_view first;  ///< empty for the normal one
    std::string_view normal;
};

double skinNumber() {
    checkSkin();
    return parseNumber(Config().checkSkin.value_or("0")).value_or(0);
}

std::string newerName(std::string_view name) {
    return fmt::format("check1.{}.{}", Config().checkSkin.value_or("0"), name);
}

std::string nameOf(const SkinnedLayout& layout) {
    if (isNewerSkin()) return newerName(layout.newer);
    return std::string(skinNumber() == 1 && !layout.first.empty() ? layout.first : layout.normal);
}

std::unique_ptr<PanelUI> panelOf(const SkinnedLayout& layout) {
    return std::make_unique<PanelUI>(nameOf(layout));
}

}  // namespace

void checkSkin() {
    if (!Config().checkSkin) Config().checkSkin = "0";
}

bool isNewerSkin() {
    return skinNumber() > 1;
}

std::unique_ptr<PanelUI> getBanerView() {
    return panelOf({"routeView", "check.routeView", "dengLuView"});
}

std::unique_ptr<PanelUI> getCreateRoleView() {
    const int style = dorv().getProxy<GobalSwitchProxy>().getSwitchAreaToNum("newHeroStyleServer", 1);
    return panelOf({"sign", "check.sign", style == 1 || style == 2 ? "sign" : "sign3"});
}

std::unique_ptr<PanelUI> getHomeView() {
    return panelOf({"homeView", "check.homeView", "newHomeView"});
}

std::unique_ptr<PanelUI> getServantView() {
    return panelOf({"servantView", {}, "servant.newServantView"});
}

std::unique_ptr<PanelUI> getBagView() {
    return panelOf({"propsView", "check.propsView", "propsView"});
}

std::unique_ptr<PanelUI> getAchievementView() {
    return panelOf({"achieveView", {}, "achievement.archiveView"});
}

std::unique_ptr<PanelUI> getChargeView() {
    return panelOf({"chargeView", "check.chargeView", "charge.chargeView"});
}

std::unique_ptr<PanelUI> getBookView() {
    return panelOf({"bookView", {}, "book.newBookView"});
}

std::unique_ptr<PanelUI> getBossView() {
    return panelOf({"bossReadyView", {}, "boss.bossReadyViewNew"});
}

std::unique_ptr<PanelUI> getLookView() {
    return std::make_unique<PanelUI>("look.look");
}

std::unique_ptr<PanelUI> getRankView() {
    return nullptr;
}

std::unique_ptr<Widget> getChargeVIPItem() {
    return StudioItem::create(nameOf({"chargeVipItem", "check/chargeVipItem", "charge/chargeVipItem"}));
}

std::unique_ptr<Widget> getChargeItem() {
    return StudioItem::create(nameOf({"chargeItem", "check/chargeItem", "charge/chargeItem"}));
}

std::string getAchieveItem() {
    return newerName("itemAchieve");
}

std::string getServantItem() {
    return newerName("itemServant");
}

}  // namespace kingdom::UICommon
