#pragma once

#include "game/servant/detail_part.h"
#include "gameui/kit/tab_fm.h"

namespace kingdom {

class ScrollView;

/// The six tabs with their red dots. Those of the pages that a hero lacks are hidden, and the rest close up.
class DetailTabBar : DetailPart {
public:
    explicit DetailTabBar(ServantDetailView& screen);

    /// Which tabs show, where, and with what dots.
    void refresh();
    /// Makes the first selection, once: `page` if its tab shows, else the first.
    void upTabMenu(int page);

    DetailPage current() const { return current_; }
    /// Shows the attributes page and leaves the bar as it is.
    void showAttributes();
    /// Scrolls to the last tab and opens it on this skin.
    void showSkin(double skinId);
    /// After a hero switch: falls back to the first page if the new hero lacks the selected one.
    void leaveHiddenPage();

    void setDot(DetailPage page, bool shown);
    void upJrSkillTabRed();
    void upGhSkillTabRed();

private:
    Widget& button(DetailPage page) const;
    void resetPos();
    /// The tabs close up or spread out for another hero; the selected one stays in sight.
    void keepInView();
    void upSpNewRed();
    void onCut(DetailPage page);

    ScrollView& bar_;
    TabFM tabs_;
    DetailPage current_ = DetailPage::Attributes;
    bool isInitTabMenu_ = false;
};

/// Whether the mini-game guide has come far enough for the dots that would lead the player away from it.
bool isSmallGameCanRed();

}  // namespace kingdom
