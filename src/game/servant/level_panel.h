#pragma once

#include "game/servant/detail_part.h"

namespace kingdom {

class CheckBox;
class LoadingBar;

/// The first page: the attribute total, the four attributes with the specialities aglow, and the buttons beside them.
class AttributesPage : DetailPart {
public:
    explicit AttributesPage(ServantDetailView& screen);

    void refresh();

private:
    /// A tap on an attribute explains it.
    void initGuideEvent();
    void showTotal();
    /// The glows of the specialities.
    void addGhEffect();
    /// The glow and the dot of the items button.
    void upEffShow();
    void showClassButton();
};

/// The level, the experience bar, the costs, and the buttons that raise the hero by one level or by ten.
class LevelPanel : DetailPart {
public:
    explicit LevelPanel(ServantDetailView& screen);

    /// The bar runs from `previous`, the same hero's record before this refresh, to the present one.
    void refresh(const ServantVO& previous);
    /// The coins and items that the next tap needs, against those held.
    void servantUpCoin();
    /// The coins alone.
    void resetLvUpCoin();
    void hidePromoteEff();
    /// Drops a running bar without its effect.
    void stopBar();

    /// Every opening starts with ten levels ticked.
    static void resetTenLevelSwitch();

private:
    bool isBlocked() const;
    bool isAtCap() const;
    double ownedItems() const;

    void showLevel();
    void showButtons();
    void resetNoUpState();
    void runBar(const ServantVO& previous);
    void showPercent(double percent);
    void playLevelEffect();
    void showItemCost();
    void showCoinCost(std::string_view text);
    /// The cost pulses in red, or rests.
    void alterUpText();
    void resetUpText();
    void setMaxData();
    void checkUpLvTen();
    void upCheckBox();
    void onTenLevelsChanged(bool ticked);
    void lvUp();

    LoadingBar& bar_;
    CheckBox& tenLevels_;
    NodeScope itemCost_;
    bool isInFlight_ = false;
};

}  // namespace kingdom
