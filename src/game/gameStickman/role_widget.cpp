#include "game/gameStickman/role_widget.h"

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/text.h"
#include "game/gameStickman/board_panel.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom {
namespace {

constexpr int kRoleZOrder = 1000;
constexpr float kGroundLineShortening = 30;
constexpr float kGroundLineThickness = 6;

}  // namespace

RoleWidget::RoleWidget(Node& content, const GameStickmanProxy& proxy, const BoardGeometry& geometry, double power)
    : proxy_(proxy),
      box_(content.addChild(StudioItem::create(GameStickmanProxy::Res("main1.item_role")), kRoleZOrder)),
      holder_(UITools::getChild(box_, "node_role")),
      lineGray_(UITools::getChild(box_, "line_gray")),
      number_(UITools::getChild<Text>(holder_, "txt_num")),
      main_(holder_.addChild(proxy.getEff_BlueStickMan(kRoleEffScale))),
      run_(holder_.addChild(proxy.getEff_BlueStickManRun(kRoleEffScale))),
      cheer_(holder_.addChild(proxy.getEff_BlueStickManCheer(kRoleEffScale))) {
    box_.setName("role");
    box_.setContentSize({geometry.boxSize, geometry.boxSize});
    placeInBox(holder_, geometry);
    lineGray_.setPosition(holder_.x(), holder_.y() - kGroundLineThickness / 2);
    lineGray_.setContentSize({geometry.boxSize - kGroundLineShortening, kGroundLineThickness});
    number_.setString(lang("parseNum", power));
    stand(true);
}

StickmanFigure& RoleWidget::show(StickmanFigure& figure) {
    for (StickmanFigure* each : {&main_, &run_, &cheer_}) each->setVisible(each == &figure);
    return figure;
}

void RoleWidget::changeRoleEffByType(RoleType action) {
    show(main_).loop(nameOf(action));
}

void RoleWidget::walk(LineSide direction) {
    main_.faceRight(direction != LineSide::Left);
    if (direction == LineSide::Left || direction == LineSide::Right) return changeRoleEffByType(RoleType::Walk);
    show(run_).loop(proxy_.getBuleSM_FBRunEffName(direction == LineSide::Top, weapon_));
}

void RoleWidget::stand(bool facesRight) {
    main_.faceRight(facesRight);
    changeRoleEffByType(RoleType::Standby);
}

void RoleWidget::playRoleFightEff(bool wins, bool facesRight) {
    show(main_).faceRight(facesRight);
    if (!wins) return main_.play(nameOf(RoleType::BeHit));
    main_.playThenLoop(nameOf(RoleType::Attack), nameOf(RoleType::Standby));
}

void RoleWidget::playPickupWeaponEff(WeaponImgNum weapon) {
    weapon_ = weapon;
    show(main_).playThenLoop(nameOf(RoleType::PickWeapon), nameOf(RoleType::Standby));
}

void RoleWidget::cheer(bool facesRight, std::function<void()> onComplete) {
    if (weapon_ != WeaponImgNum::NoWeapon) return show(main_).play(nameOf(RoleType::PickWeapon), std::move(onComplete));
    cheer_.faceRight(facesRight);
    show(cheer_).play("animation", std::move(onComplete));
}

void RoleWidget::toNumEffect(NumberCount count, std::function<void()> overBack) {
    number_.setUpdate([&number = number_, count, overBack = std::move(overBack)](double) mutable {
        const double shown = count.step();
        if (!count.done()) return number.setString(fmt::format("{:.0f}", shown));
        number.setString(lang("parseNum", count.target()));
        number.clearUpdate();
        if (overBack) overBack();
    });
}

}  // namespace kingdom
