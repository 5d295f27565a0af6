/*
 * Dresses the area around the hero's figure and runs the mode that clears the screen for it.
 * hideUI enters and leaves that mode, and roleState shrinks the figure or puts it back; both are
 * driven by the layout's events and by followHero after a hero switch. isHideUI_ also decides the
 * background and the button, so it has to be set before those are refreshed. Compact layouts hook
 * up no events, so there the mode stays off.
 */
#include "game/servant/hero_stage.h"

#include "base/random.h"
#include "engine/director.h"
#include "game/servant/detail_buttons.h"
#include "game/servant/hero_carousel.h"
#include "game/servant/hero_drop_down.h"
#include "game/servant/hero_rules.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/animated_figures.h"
#include "gameui/kit/panel_ui.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

using UICommon::artPath;

constexpr float kNameWidth = 300;
constexpr float kNameFontSize = 28;
constexpr float kBannerY = 589;
constexpr float kWholeBodyBannerY = 40;
constexpr int kWholeBodyBackgrounds = 3;
constexpr UICommon::IdPath kConstellation{"hero/constellationBg/{}.png"};
constexpr UICommon::IdPath kNobility{"hero/jw/{}.png"};
/// A figure that is reduced further than this is also raised.
constexpr float kUsualReduction = 0.9f;
constexpr float kReducedRise = 20;

}  // namespace

HeroStage::HeroStage(ServantDetailView& screen) : DetailPart(screen, "safeArea/banner"), layout_(screen.stu()) {
    if (!variant().isFull) return;
    screen.stu().addEvent("hideEvent", [this] { hideUI(!isHideUI_); });
    screen.stu().addEvent("jiaBtnEvent", [this] { roleState(!isShowSmall_); });
}

void HeroStage::meLoadPage() {
    layout_.setShown("stage/effect", false);
    layout_.setShown("stage/constellation", hero().constellation.has_value());
    if (hero().constellation) {
        layout_.setImage("stage/constellation", kConstellation(hero().constellation));
    }
    showBackground();
    showNobility();
}

// The full layout uses the whole background for a hero with a constellation, in or out of the
// mode, and for others only within it. The half background with stars is therefore seen only in
// the compact layout. Without stars the whole picture is drawn at random from three, so a further
// call may change it.
void HeroStage::showBackground() {
    const bool hasStars = hero().constellation.has_value();
    const bool isWhole = variant().isFull && (hasStars || isHideUI_);
    layout_.setShown("halfBg", !isWhole);
    if (variant().isFull) layout_.setShown("wholeBg", isWhole);

    if (!isWhole) {
        layout_.setImage("halfBg", hasStars ? artPath("hero/constellationBg/bg.png")
                                            : artPath("hero/bg/{}.jpg", backgroundCode(hero())));
    } else if (hasStars) {
        layout_.setImage("wholeBg", artPath("hero/constellationBg/lbg.jpg"));
    } else {
        const int number = dorv().director().random().between(1, kWholeBodyBackgrounds);
        layout_.setImage("wholeBg", artPath("hero/bg/l{}.jpg", number));
    }
}

void HeroStage::showName() {
    Text& name = setText("heroName", proxy<ServantProxy>().getSkinInfo(hero()).name + hero().name);
    UICommon::setMaxWidthForText(&name, kNameWidth, kNameFontSize);
}

void HeroStage::showNobility() {
    // An id below 1 shows the first picture.
    setImage("nobility", kNobility(std::max(hero().nobilityConf.id, 1.0)));
}

// Within the mode the button stays for any figure, since it is the way back.
void HeroStage::offerWholeBody() {
    if (variant().isFull) setShown("hideBtn", isHideUI_ || screen().carousel().isWholeBody());
}

// A skin with a spine of its own is measured by that; a missing skin or one without falls back to
// the hero's figure, such as "servant12" for id 12.
void HeroStage::checkIsNeedToSmall(const DressVO* skin) {
    if (!variant().isFull) return;
    if (skin && !skin->spine.empty()) return UICommon::isNeedToScale("menkeSkin", skin->spine);
    UICommon::isNeedToScale("menke", "servant" + numberText(hero().id));
}

// If the mode goes on, roleState is run again with the same choice, which restores the old figure
// and applies the reduction to the new one.
void HeroStage::followHero() {
    if (!isHideUI_) return;
    if (!screen().carousel().isWholeBody()) return hideUI(false);
    screen().buttonColumn().setVisible(false);
    roleState(isShowSmall_);
}

void HeroStage::hideUI(bool hide) {
    isHideUI_ = hide;
    // Leaving the mode also undoes the reduction, so the figure is back at full size beside the
    // pages.
    if (!hide) roleState(false);
    offerWholeBody();
    setShown("jiaBtn", hide && screen().carousel().isWholeBody());
    screen().buttonColumn().setVisible(!hide);
    screen().carousel().setArrowOpacity(hide ? 0 : kOpaque);
    layout_.setShown("safeArea/infoNode", !hide);
    layout_.setShown("mask", hide);
    showBackground();
    setImage("hideBtn", artPath(hide ? "betroom/up.png" : "betroom/down.png"));
    node().setY(hide ? kWholeBodyBannerY : kBannerY);
    if (hide) screen().dropDown().close();
}

void HeroStage::roleState(bool small) {
    isShowSmall_ = small;
    setImage("jiaBtn", artPath(small ? "betroom/jia.png" : "betroom/jian.png"));
    // The reduced figure may be that of the hero shown before.
    if (Node* reduced = std::exchange(reduced_, nullptr).get()) {
        reduced->setScale(1);
        reduced->setY(reducedRestY_);
    }
    Node* figure = screen().carousel().shownFigure();
    if (!small || !figure) return;
    const float factor = proxy<ServantProxy>().needToScale;
    reduced_ = figure;
    reducedRestY_ = screen().carousel().curHeroY();
    figure->setScale(factor);
    // With a factor of 0.8 a figure resting at 100 goes to 120; with 0.9 or more it stays at 100.
    figure->setY(reducedRestY_ + (factor < kUsualReduction ? kReducedRise : 0));
}

}  // namespace kingdom
