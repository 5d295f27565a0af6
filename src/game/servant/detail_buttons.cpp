#include "game/servant/detail_buttons.h"

#include <algorithm>

#include "catalog/lang.h"
#include "game/activity/activity_proxy.h"
#include "game/servant/detail_tab_bar.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/kit/panel_ui.h"
#include "services/commands/popup_command.h"
#include "services/commands/servant_command.h"
#include "services/hero_support_proxies.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "tolmmvc/game_key.h"

namespace kingdom {

namespace {

constexpr double kMale = 1;
/// On a screen of the design's height, the column's first button stands this far below the list's button, and the
/// stage's arrows this far below the list's button: the column fills the room between the two.
constexpr float kColumnBelowList = 106;
constexpr float kArrowsBelowList = 450;

/// Toasts at the level cap.
bool mayAdvance(const ServantVO& hero) {
    if (hero.level < dorv().getProxy<ServantProxy>().getHero_MaxLv()) return true;
    toast("servent.levelLimit");
    return false;
}

void onRankBtn(const ServantVO& hero) {
    if (!mayAdvance(hero) || hero.senior >= dorv().getProxy<ServantProxy>().getHero_MaxSenior()) return;
    dorv().show(kServantAdvanceView, "hideBtn");
}

void judgeHd(const ServantVO& hero) {
    if (mayAdvance(hero)) dorv().command(ServantCommand::showAdvance);
}

void gohomeHd() {
    dorv().getProxy<ServantProxy>().detailViewHideAll = true;
    dorv().command(SetCommand::closeAllShowHome);
}

}  // namespace

void meInitEvent(ServantDetailView& screen) {
    PanelUI& stu = screen.stu();
    stu.addEvent("helpEvent", [] { dorv().command(HelpCommand::showHelp, "servant"); });
    stu.addEvent("gohome", gohomeHd);
    stu.addEvent("upExp", [] { dorv().show(kUseMoreForTourneyView); });
    stu.addEvent("attrEvent", [&screen] { screen.tabBar().showAttributes(); });
    stu.addEvent("info", [] { dorv().command(ServantCommand::info); });
    if (screen.variant().isFull) stu.addEvent("infoZZ", [] { dorv().command(ServantCommand::infoZZ); });
    stu.addEvent("item", [] { dorv().command(ServantCommand::item); });
    stu.addEvent("advancement", [&screen] { judgeHd(*screen.servantVo()); });
    stu.addEvent("classEvent", [&screen] {
        dorv().command(ServantCommand::showServantClass, screen.servantVo()->id, screen.servantVo());
    });
    stu.getChild<Widget>("safeArea/rankBtn").onClick([&screen] { onRankBtn(*screen.servantVo()); });
}

ButtonColumn::ButtonColumn(ServantDetailView& screen)
    : DetailPart(screen, "column"), extra_(screen.stu().getChild("columnEx")) {
    fitBetween(listButtonY(), screen.stu().getChild("stage/btnR").y());
    screen.stu().addEvent("openEquipEx", [this] { openEquipEx(); });
    screen.stu().addEvent("openEquip", [this] {
        dorv().command(EquipCommand::openEquip, hero().id, hero().sex == kMale ? "hero" : "wife_hero");
    });
}

void ButtonColumn::fitBetween(float listY, float arrowsY) {
    // The list's button keeps its distance from the top and the arrows theirs from the bottom: on a screen shorter than
    // the design's, the column shrinks to the room left between them instead of running into either.
    const float share = std::clamp((listY - arrowsY) / kArrowsBelowList, 0.5f, 1.0f);
    for (Node* column : {&node(), &extra_}) {
        column->setY(listY - kColumnBelowList * share);
        column->setScale(share);
    }
}

void ButtonColumn::meInitBtnList() {
    setVisible(false);
    hasExtra_ = proxy<ActivityProxy>().getCommonArea("openEquipEx");
    setVisible(true);
    NodeScope(inUse()).setShown("equip", proxy<EquipProxy>().isOpenEquip());
    upEquipExRed();
}

void ButtonColumn::upEquipExRed() {
    NodeScope(extra_).setShown("equipEx/entryRed", proxy<EquipExProxy>().isRed(hero().id));
}

void ButtonColumn::openEquipEx() const {
    if (proxy<EquipExProxy>().isOpenEquipEx()) return dorv().command(EquipExCommand::openEquipEx, hero().id);
    const double level = proxy<GobalSwitchProxy>().getSwitch("openEquipExLevel").numberOr(0);
    dorv().command(GameKey::TIP, lang("home.unlock.skin.new.notify", level));
}

}  // namespace kingdom
