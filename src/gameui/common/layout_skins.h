#pragma once

#include <memory>
#include <string>

#include "gameui/kit/panel_ui.h"

/// The main screens' layouts in the set that `Config().checkSkin` selects: 0 the normal one, 1 "check.", and a higher
/// number "check1.<number>.".
namespace kingdom::UICommon {

/// Makes an absent value 0.
void checkSkin();
bool isNewerSkin();

std::unique_ptr<PanelUI> getBanerView();
std::unique_ptr<PanelUI> getCreateRoleView();
std::unique_ptr<PanelUI> getHomeView();
std::unique_ptr<PanelUI> getServantView();
std::unique_ptr<PanelUI> getBagView();
std::unique_ptr<PanelUI> getAchievementView();
std::unique_ptr<PanelUI> getChargeView();
std::unique_ptr<PanelUI> getBookView();
std::unique_ptr<PanelUI> getBossView();
/// The same in every set.
std::unique_ptr<PanelUI> getLookView();
/// No set has a layout for the rankings: always null.
std::unique_ptr<PanelUI> getRankView();

std::unique_ptr<Widget> getChargeVIPItem();
std::unique_ptr<Widget> getChargeItem();

/// Names of item layouts that only the newer sets have.
std::string getAchieveItem();
std::string getServantItem();

}  // namespace kingdom::UICommon
