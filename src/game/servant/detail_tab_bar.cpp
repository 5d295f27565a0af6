/*
 * Lays out the hero screen's tabs, sets their red dots and turns a selection into a page change.
 * `refresh` works out from the hero which tabs show, then places them and sets the dots.
 * Selections in the tab group arrive in `onCut`, which records the page and has the screen rebuild
 * its list. `showAttributes` goes past that path and changes the page alone.
 */
#include "game/servant/detail_tab_bar.h"

#include <algorithm>
#include <array>

#include "engine/director.h"
#include "engine/ui/scroll_view.h"
#include "game/servant/detail_hands.h"
#include "game/servant/hero_carousel.h"
#include "game/servant/hero_rules.h"
#include "game/servant/servant_detail_view.h"
#include "game/servant/skins_page.h"
#include "gameui/kit/panel_ui.h"
#include "services/bag_proxy.h"
#include "services/commands/guide_command.h"
#include "services/dress_proxy.h"
#include "services/game_box_proxy.h"
#include "services/mark_proxy.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

// The order must match `DetailPage`, whose values start at 1. Bond is 4, so `button` takes entry
// 3, `gBtnDy`.
constexpr std::array btnOrder{"gBtnAttr", "gBtnZz", "gBtnJr", "gBtnDy", "gBtnGh", "gBtnSkin"};
constexpr int kTabsInView = 4;
constexpr float kRoomyGap = 10;
constexpr Color kSelectedColor{255, 239, 212};
/// The bar runs to the skins tab at an even speed.
constexpr double kScrollSeconds = 0.2;
constexpr int kDotsFromPuzzleLevel = 30;

}  // namespace

bool isSmallGameCanRed() {
    return dorv().getProxy<GameBoxProxy>().isGameGuide0417Check_2(kDotsFromPuzzleLevel);
}

DetailTabBar::DetailTabBar(ServantDetailView& screen)
    : DetailPart(screen, "safeArea"), bar_(child<ScrollView>("gBottom")) {
    // The tabs join the group in page order, because `onCut` casts the group's position straight
    // to a page.
    for (const char* name : btnOrder) tabs_.addBtn(UITools::getChild<Widget>(bar_, name));
    tabs_.onCut([this](int position) { onCut(static_cast<DetailPage>(position)); });
}

Widget& DetailTabBar::button(DetailPage page) const {
    return UITools::getChild<Widget>(bar_, btnOrder[static_cast<int>(page) - 1]);
}

void DetailTabBar::refresh() {
    button(DetailPage::Bond).setVisible(hero().wid > 0);
    button(DetailPage::Aura).setVisible(!hero().ghskill.empty());
    button(DetailPage::Skins).setVisible(!proxy<DressProxy>().getServantDressesByHid(hero().id).empty());
    // The places depend on which tabs show, so this follows the visibility calls. `keepInView` in
    // turn needs the new places.
    resetPos();
    // Before the first selection `current_` is only the default, and there is nothing to keep in
    // sight.
    if (isInitTabMenu_) keepInView();

    const auto isMarked = [this](const char* key) { return proxy<MarkProxy>().getVal("servant", hero().id, key) > 0; };
    setDot(DetailPage::Attributes, isMarked("pkSkill") || isMarked("advancement"));
    upSpNewRed();
    setDot(DetailPage::Arena, isMarked("pkSkill"));
    upJrSkillTabRed();
    upGhSkillTabRed();
    setDot(DetailPage::Skins, proxy<ServantProxy>().isSkinRed(hero().id));
}

void DetailTabBar::resetPos() {
    std::vector<Node*> shown = bar_.children();
    // This shortens the local list alone; the hidden tabs stay in the bar.
    std::erase_if(shown, [](const Node* tab) { return !tab->isVisible(); });
    const bool isCrowded = shown.size() > kTabsInView;
    const float gap = isCrowded ? variant().crowdedTabGap : kRoomyGap;
    // The gap also stands before the first tab and after the last. Two tabs 100 wide with a gap of
    // 10 stand at 10 and 120, and the inner width becomes 230.
    float x = gap;
    for (Node* tab : shown) {
        tab->setX(x);
        x += tab->width() + gap;
    }
    bar_.setTouchEnabled(isCrowded);
    bar_.setInnerSize({x, bar_.height()});
}

void DetailTabBar::keepInView() {
    // A hidden tab is left to `leaveHiddenPage`.
    if (!button(current_).isVisible()) return;
    const Rect tab = button(current_).boundingBox();
    const float shownLeft = -bar_.innerPosition().x;
    // Moves no further than needed. If a bar 700 wide shows from 0 and the tab spans 720 to 860,
    // `left` becomes 160 and the tab ends at the bar's right edge. A tab already in full view
    // leaves `left` as it was.
    float left = std::max(std::min(shownLeft, tab.x), tab.right() - bar_.width());
    // When the tabs are narrower than the bar, the upper bound would be negative; raising it to 0
    // keeps the clamp's bounds in order.
    left = std::clamp(left, 0.0f, std::max(bar_.innerSize().width - bar_.width(), 0.0f));
    if (left != shownLeft) bar_.scrollTo({-left, bar_.innerPosition().y}, 0);
}

void DetailTabBar::upTabMenu(int page) {
    if (std::exchange(isInitTabMenu_, true)) return;
    // The number comes from the caller and is checked before the cast, since `button` uses it as
    // an index without a check.
    const bool exists = page >= 1 && page <= static_cast<int>(btnOrder.size());
    if (exists && button(static_cast<DetailPage>(page)).isVisible()) current_ = static_cast<DetailPage>(page);
    if (button(current_).boundingBox().right() > kDesignSize.width) bar_.scrollToPercentHorizontal(100, 0);
    tabs_.cut(static_cast<int>(current_));
}

void DetailTabBar::onCut(DetailPage page) {
    // The skins page may have put another skin on the figure, so leaving it reloads the figure
    // from the hero's record. This must run while `current_` still holds the old page.
    if (current_ == DetailPage::Skins && page != DetailPage::Skins) {
        screen().carousel().meLoadRoleItemByHid(hero().id);
        screen().skinsPage().forgetChoice();
    }
    current_ = page;
    for (Node* tab : bar_.children()) {
        UITools::getChild<Text>(*tab, "label")
            .setTextColor(tab == &button(page) ? kSelectedColor : variant().plainTabColor);
    }
    if (page == DetailPage::Aptitude) screen().hands().initGuide(DetailHands::kAptitudeGuide);
    screen().upSkillList();
    setShown("page1", page == DetailPage::Attributes);
    if (page == DetailPage::Attributes) screen().hands().initGuide(DetailHands::kAttributesGuide);
    dorv().command(GuideCommand::goTaskStep);
}

void DetailTabBar::showAttributes() {
    current_ = DetailPage::Attributes;
    screen().upSkillList();
}

void DetailTabBar::showSkin(double skinId) {
    // Set before the cut, because the cut leads to `onCut`, which rebuilds the list.
    screen().skinsPage().defaultSkinId = skinId;
    bar_.scrollToPercentHorizontal(100, kScrollSeconds, false);
    tabs_.cut(static_cast<int>(DetailPage::Skins));
}

void DetailTabBar::leaveHiddenPage() {
    // Reads the visibility that `refresh` sets, so it has to run after the refresh for the new
    // hero.
    if (button(current_).isVisible()) return;
    bar_.scrollToPercentHorizontal(0, 0);
    tabs_.cut(static_cast<int>(DetailPage::Attributes));
}

void DetailTabBar::setDot(DetailPage page, bool shown) {
    UITools::getChild(button(page), "red").setVisible(shown);
}

void DetailTabBar::upSpNewRed() {
    setDot(DetailPage::Aptitude,
           isSmallGameCanRed() && hasAptitudeNews(hero(), proxy<ServantProxy>(), proxy<BagProxy>()));
}

void DetailTabBar::upJrSkillTabRed() {
    setDot(DetailPage::Bond, hasBondNews(proxy<WifeProxy>().getWifeById(hero().wid).get()) && isSmallGameCanRed());
}

void DetailTabBar::upGhSkillTabRed() {
    setDot(DetailPage::Aura, hasAuraNews(hero(), proxy<BagProxy>()));
}

}  // namespace kingdom
