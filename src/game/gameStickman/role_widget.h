#pragma once

#include <functional>

#include "game/gameStickman/game_stickman_proxy.h"
#include "game/gameStickman/rules/board_geometry.h"
#include "game/gameStickman/rules/number_count.h"

namespace kingdom {

class Text;

/// The player's stick figure with its power and its ground line. Of its three figures one shows at a time.
/// The nodes belong to the scrolled content.
class RoleWidget {
public:
    RoleWidget(Node& content, const GameStickmanProxy& proxy, const BoardGeometry& geometry, double power);

    /// As large as a box, and placed like one.
    Node& node() const { return box_; }
    void showGroundLine(bool shown) { lineGray_.setVisible(shown); }

    /// Loops an action of the main figure, which keeps its facing.
    void changeRoleEffByType(RoleType action);
    void walk(LineSide direction);
    void stand(bool facesRight);
    void playRoleFightEff(bool wins, bool facesRight);
    void playPickupWeaponEff(WeaponImgNum weapon);
    void cheer(bool facesRight, std::function<void()> onComplete);

    /// Counts the shown power on, a step a frame. A later count stops this one, whose `overBack` then never runs.
    void toNumEffect(NumberCount count, std::function<void()> overBack);

private:
    StickmanFigure& show(StickmanFigure& figure);
    std::string nameOf(RoleType action) const { return proxy_.getBlueSM_MainEffName(weapon_, action); }

    const GameStickmanProxy& proxy_;
    Node& box_;
    Node& holder_;
    Node& lineGray_;
    Text& number_;
    StickmanFigure& main_;
    StickmanFigure& run_;
    StickmanFigure& cheer_;
    WeaponImgNum weapon_ = WeaponImgNum::NoWeapon;
};

}  // namespace kingdom
