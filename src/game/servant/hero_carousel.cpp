/*
 * Keeps a page for each owned hero and loads figures for the selected page and its neighbours. A
 * swipe or an arrow locks the carousel; `meRolePageUnLock` waits for the pages to rest, selects
 * the one they stopped on and unlocks. A selection goes through `meSeletRolePageByIdx`, which
 * exchanges the figures and tells the screen the new hero. `roles_` and the pages are built in one
 * order, so the same index serves both.
 */
#include "game/servant/hero_carousel.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/conf.h"
#include "engine/ui/page_view.h"
#include "game/servant/hero_stage.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/figures/animated_figures.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"
#include "tolmmvc/game_key.h"

namespace kingdom {

namespace {

constexpr Vec2 kRestPosition{375, 392};
/// The resting height that the stage reads while no figure is shown.
constexpr float kRestYWithoutFigure = 395;
/// Keeps the tallest hat below the title bar.
constexpr float kFigureScale = 0.9f;
constexpr double kArrowScrollSeconds = 0.75;
// Longer than the arrow's scroll, so that the block covers it; unlocking sends 0 instead.
constexpr double kTouchBlockSeconds = 2;
/// Where the two figures stand that are drawn off their middle.
constexpr float kOffCenterX = 268;

Vec2 meGetRoleRePos(ServantProxy& servants, const std::string& key) {
    // The table is kept in the proxy and filled on first use. Its keys have the form that
    // `meLoadRoleItem` builds: hero, underscore, skin, with 0 for no skin.
    if (!servants.meRoleRePos) {
        auto& places = servants.meRoleRePos.emplace();
        places["329_0"].x = places["204_100204"].x = kOffCenterX;
    }
    const Vec2 rest = kRestPosition + Vec2(0, stageRise());
    const auto found = servants.meRoleRePos->find(key);
    if (found == servants.meRoleRePos->end()) return rest;
    // A place may set one coordinate and leave the other at rest. Hero 329 without a skin stands
    // at x 268, and at y 472 when the stage rises by 80.
    return {found->second.x.value_or(rest.x), found->second.y.value_or(rest.y)};
}

bool showsWholeBody(const ServantVO& hero) {
    // A worn skin decides by its own row, not by the hero's. A row without the field counts as a
    // whole body.
    const ValueView row =
        hero.skinVO ? getConf("servantDress", "id", hero.skinVO->id) : getConf("hero", "heroid", hero.id);
    return row["isFull"].numberOr(1) != 0;
}

}  // namespace

HeroCarousel::HeroCarousel(ServantDetailView& screen)
    : DetailPart(screen, "stage"),
      pages_(child<PageView>("meRolePage")),
      left_(child<Widget>("btnL")),
      right_(child<Widget>("btnR")) {}

void HeroCarousel::meInitRolePage() {
    left_.onClick([this] { meToRolePage(-1); });
    right_.onClick([this] { meToRolePage(1); });
    for (const ServantPtr& servant : proxy<ServantProxy>().servantSortList()) {
        roles_.push_back({.heroId = servant->id, .page = &pages_.add<Layout>()});
    }
    meSeletRolePageByHid(hero().id);
    pages_.onTouch([this](TouchPhase phase) {
        // Even a touch that moved nothing locks; the pages are then at rest, and the next
        // `meRolePageUnLock` lifts it.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) setLocked(true);
    });
}

std::optional<std::size_t> HeroCarousel::pageOf(double heroId) const {
    for (std::size_t index = 0; index < roles_.size(); ++index) {
        if (roles_[index].heroId == heroId) return index;
    }
    return std::nullopt;
}

void HeroCarousel::meToRolePage(int step) {
    const int last = std::max(static_cast<int>(roles_.size()) - 1, 0);
    // The sum is signed, so a step of -1 from page 0 gives -1 and is clamped to 0. `last` is kept
    // from going below 0 for the case of no pages.
    const auto target =
        static_cast<std::size_t>(std::clamp(static_cast<int>(pages_.currentPageIndex()) + step, 0, last));
    // At either end the clamped target is the selected page, and neither a scroll nor a lock
    // begins.
    if (target == selected_) return;
    pages_.scrollToPage(target, kArrowScrollSeconds);
    setLocked(true);
}

void HeroCarousel::meSeletRolePageByHid(double heroId) {
    if (const auto index = pageOf(heroId)) meSeletRolePageByIdx(*index);
}

void HeroCarousel::meSeletRolePageByIdx(std::size_t index) {
    // A swipe that falls back to its own page ends here and reloads nothing.
    if (index == selected_ || index >= roles_.size()) return;
    // Set before `meResetRolePage`, which reads it. If the screen answers by selecting the same
    // hero, the check above ends that call.
    selected_ = index;
    pages_.setCurrentPageIndex(index);
    left_.setVisible(index > 0);
    right_.setVisible(index + 1 < roles_.size());
    meResetRolePage();
}

void HeroCarousel::meResetRolePage() {
    const std::size_t selected = selected_.value_or(0);
    for (std::size_t index = 0; index < roles_.size(); ++index) {
        Role& role = roles_[index];
        // Adding 1 avoids the unsigned wrap of `selected - 1` at page 0. With page 3 selected,
        // pages 2 to 4 are near.
        const bool isNear = index + 1 >= selected && index <= selected + 1;
        role.page->setVisible(isNear);
        if (isNear) {
            meLoadRoleItem(role);
            if (index == selected) screen().mSelectNewHid(role.heroId);
        } else if (role.figure) {
            // The node goes too, so that a download on its way finds nothing to fill.
            role.figure->removeFromParent();
            // Without this, the hero's next load would find its old key, return early and leave
            // the page empty.
            role.key.clear();
        }
    }
}

void HeroCarousel::meLoadRoleItemByHid(double heroId, std::optional<double> skinId) {
    const auto index = pageOf(heroId);
    if (!index) return;
    meLoadRoleItem(roles_[*index], skinId);
    screen().stage().offerWholeBody();
}

void HeroCarousel::meLoadRoleItem(Role& role, std::optional<double> skinId) {
    ServantProxy& servants = proxy<ServantProxy>();
    const ServantPtr record = servants.getServantById(role.heroId);
    if (!record || role.heroId <= 0) return;
    // An absent `skinId` means the skin on record, while an explicit 0 means none.
    const double shownSkin = skinId.value_or(record->skinVO ? record->skinVO->id : 0);
    std::string key = numberText(role.heroId) + "_" + numberText(shownSkin);
    // The figure already shows this hero in this skin, so a neighbour that becomes the selected
    // page keeps its node.
    if (key == role.key) return;

    // The skin is changed on a copy, so that trying one on leaves the proxy's record as it is.
    ServantVO shown = *record;
    if (skinId) shown.skinVO = *skinId == 0 ? nullptr : proxy<DressProxy>().getServantDressByDid(*skinId);
    if (!role.figure) role.figure = &role.page->add();
    role.figure->setName("figure_" + key);
    UICommon::setMenKeDongHuaTEM(role.figure.get(), &shown, kFigureScale);
    role.figure->setPosition(meGetRoleRePos(servants, key));
    // Read after the placing, so that `curHeroY` gives the resting height even if the figure is
    // moved later.
    role.restY = role.figure->y();
    role.isFull = showsWholeBody(shown);
    role.key = std::move(key);
}

void HeroCarousel::setTouchable(bool touchable) {
    pages_.setTouchEnabled(touchable);
    left_.setTouchEnabled(touchable);
    right_.setTouchEnabled(touchable);
}

void HeroCarousel::setLocked(bool locked) {
    isLocked_ = locked;
    setTouchable(!locked);
    dorv().command(GameKey::ka, locked ? kTouchBlockSeconds : 0);
}

void HeroCarousel::meRolePageUnLock() {
    if (!isLocked_ || !pages_.isResting()) return;
    // The page is selected first, so touches return only after the figures and the shown hero have
    // changed.
    meSeletRolePageByIdx(pages_.currentPageIndex());
    setLocked(false);
}

void HeroCarousel::meRolePageWaiLock(bool ok) {
    if (!isLocked_) setTouchable(ok);
}

void HeroCarousel::meRolePageExit() {
    // A finger that is still down must not lock it again.
    pages_.onTouch(nullptr);
    // Lifts the block on touches as well, which would otherwise outlast the carousel.
    if (isLocked_) setLocked(false);
    // The pages that `roles_` points to go here, so no figure may be loaded afterwards.
    pages_.removeAllChildren();
}

const HeroCarousel::Role* HeroCarousel::shownRole() const {
    // Goes by the shown hero, not by `selected_`, because the screen can show a hero that has no
    // page.
    const auto index = pageOf(hero().id);
    return index ? &roles_[*index] : nullptr;
}

Node* HeroCarousel::shownFigure() const {
    const Role* role = shownRole();
    return role ? role->figure.get() : nullptr;
}

bool HeroCarousel::isWholeBody() const {
    const Role* role = shownRole();
    return role && role->isFull;
}

float HeroCarousel::curHeroY() const {
    const Role* role = shownRole();
    return role ? role->restY : kRestYWithoutFigure;
}

void HeroCarousel::setArrowOpacity(int opacity) {
    left_.setOpacity(opacity);
    right_.setOpacity(opacity);
}

}  // namespace kingdom
