#pragma once

#include "game/servant/detail_part.h"

namespace kingdom {

/// What surrounds the figure: the backgrounds, the name banner and the full layout's whole-body mode, in which the
/// pages make way for the figure.
class HeroStage : DetailPart {
public:
    explicit HeroStage(ServantDetailView& screen);

    /// The backgrounds and the banner's art.
    void meLoadPage();
    void showName();
    void showNobility();

    // These do nothing in the compact layout.

    /// Shows the button for whole-body mode if the shown figure has a whole body.
    void offerWholeBody();
    /// Works out the reduced size of the hero in this skin, which may be null.
    void checkIsNeedToSmall(const DressVO* skin);
    /// After a hero switch the mode goes on only for a figure that has the button to end it.
    void followHero();

private:
    void showBackground();
    void hideUI(bool hide);
    void roleState(bool small);

    NodeScope layout_;
    bool isHideUI_ = false;
    bool isShowSmall_ = false;
    Weak<Node> reduced_;
    float reducedRestY_ = 0;
};

}  // namespace kingdom
