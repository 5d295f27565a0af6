/*
 * Shows a horizontal strip of looks in which the entry nearest the middle is the chosen one.
 * upDress rebuilds the strip and jumps to an entry; from then on the scroll position drives the
 * choice: a tap on a cell just scrolls, onScroll finds the nearest entry, and select highlights it
 * and refreshes the description, figure and buttons. Cells and entries_ are in the same order, so
 * current_ indexes both. updateSkinStatus stores in useAction_ what the use button will do, and
 * useHd acts on it. After forgetChoice the handlers do nothing until the next upDress.
 */
#include "game/servant/skins_page.h"

#include <algorithm>
#include <cmath>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/ui/scroll_view.h"
#include "game/servant/detail_tab_bar.h"
#include "game/servant/hero_carousel.h"
#include "game/servant/hero_stage.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/buttons.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "services/bag_proxy.h"
#include "services/commands/servant_command.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

constexpr std::string_view kCellLayout = "servant.dressSelectItem";
constexpr float kChosenScale = 0.5f;
constexpr float kOtherScale = 0.42f;
constexpr double kScaleSeconds = 0.2;
constexpr double kSecondsPerEntry = 0.3;
/// Moves up to this far do not change the choice.
constexpr float kJitter = 4;
constexpr float kCountGap = 5;
constexpr float kUseAloneX = 645;
constexpr float kUseBesideUpgradeX = 445;
constexpr double kHighestGrade = 4;
constexpr int kHeroSkin = 1;

// Stops the earlier scaling first, so that a cell chosen and left again within 0.2 seconds does
// not have two actions pulling at its scale.
void scaleCell(Node& cell, float scale) {
    cell.stopAllActions();
    cell.runAction(act::scaleTo(kScaleSeconds, scale));
}

}  // namespace

SkinsPage::SkinsPage(ServantDetailView& screen)
    : DetailPart(screen, "safeArea/box6"), strip_(child<ScrollView>("skinScrollView")) {
    strip_.onScroll([this](ScrollEvent) { onScroll(); });
    screen.stu().addEvent("use", [this] { useHd(); });
    screen.stu().addEvent("lvup", [this] { lvupHd(); });
}

void SkinsPage::meInitSkin() {
    setText("wornText", lang("dress.equipped"));
    setText("ownedLabel", lang("dress.have.skin.nums"));
    child<Button>("skinUpBtn").setTitleText(lang("servant.lvUp"));
    // The total leaves out the hero's own look. It is set before updateSkinNum, which lines the
    // texts up by their widths.
    setText("skinTotal", "/" + std::to_string(proxy<DressProxy>().getServantDressesByHid(hero().id).size()));
    updateSkinNum();
}

void SkinsPage::updateSkinNum() {
    Text& count = setText("ownedCount", numberText(proxy<ServantProxy>().getOwnedSkinCount(hero().id)));
    UICommon::ControlAlign(&child("ownedLabel"), {&count, &child("skinTotal")}, kCountGap);
}

void SkinsPage::upDress() {
    // A refresh for the same hero, such as the one after an upgrade, stays on the skin that the player is looking at.
    const bool keepsChoice = current_ && entries_.front().heroid == hero().id;
    // Must be read before initSkinList clears entries_ and current_. A set current_ implies that
    // entries_ is not empty.
    const double chosen = keepsChoice ? entries_[*current_].id : defaultSkinId;
    updateSkinNum();
    initSkinList();
    const double worn = hero().skinVO ? hero().skinVO->id : 0;
    // Id 0 has two meanings here: as a kept choice it is the hero's own look and is honoured, but
    // as defaultSkinId it means no preselection and gives way to the worn skin.
    scrollToIndex(indexOf(keepsChoice || chosen != 0 ? chosen : worn));
}

void SkinsPage::scrollToIndex(std::size_t index) {
    scrollToEntry(index, 0);
    // The jump may already have chosen the entry through onScroll. An empty current_ differs from
    // any index, so a fresh strip gets its selection here at the latest.
    if (current_ != index) select(index);
}

void SkinsPage::forgetChoice() {
    defaultSkinId = 0;
    current_.reset();
    entries_.clear();
    strip_.stopAutoScroll();
}

void SkinsPage::updateRoleData() {
    screen().tabBar().setDot(DetailPage::Skins, proxy<ServantProxy>().isSkinRed(hero().id));
    updateSkinNum();
    updateSkinStatus();
}

void SkinsPage::initSkinList() {
    // Cleared before the strip is emptied and reset, because onScroll returns early while entries_
    // is empty and so cannot select a cell that is gone.
    current_.reset();
    entries_.clear();
    strip_.removeAllChildren();
    pitch_ = StudioItem::sizeOf(kCellLayout).width * kChosenScale;
    const std::vector<const DressVO*> skins = proxy<DressProxy>().getServantDressesByHid(hero().id);
    // There is one more entry than skins, and the first and last must both be able to reach the
    // middle. With a strip of 700, a pitch of 200 and 3 skins, the content is 1300 wide, the cells
    // stand at 350 to 950, and the full scroll of -600 centres the last.
    strip_.setInnerSize({strip_.width() + static_cast<float>(skins.size()) * pitch_, strip_.height()});
    strip_.scrollTo({}, 0);
    // This is the x that onScroll works out for an unscrolled strip, so its first comparison
    // starts from the true position.
    lastX_ = -pitch_ / 2;

    entries_.push_back(proxy<ServantProxy>().getClassicSkinVO(hero()));
    for (const DressVO* skin : skins) entries_.push_back(*skin);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        Widget& cell = strip_.addChild(StudioItem::create(kCellLayout));
        setDressItem(cell, entries_[index]);
        cell.setPosition(strip_.width() / 2 + pitch_ * static_cast<float>(index), strip_.height() / 2);
        cell.onClick([this, index] {
            // Does not select directly: the scrolling moves the choice along, entry by entry.
            if (!current_ || index == *current_) return;
            // The indexes are unsigned, so the smaller is taken from the larger to avoid wrapping.
            // Going from entry 4 to entry 1 takes 0.9 seconds.
            scrollToEntry(
                index, static_cast<double>(std::max(index, *current_) - std::min(index, *current_)) * kSecondsPerEntry);
        });
    }
}

void SkinsPage::setDressItem(Node& node, const DressVO& entry) const {
    node.setName("skin" + numberText(entry.id));
    node.setScale(kOtherScale);
    const NodeScope cell(node);
    cell.setImage("figure", entry.id == 0 ? UICommon::getServantFullIconUrl(hero().id)
                                          : UICommon::getServantfullDressImgUrl(entry.id));
    cell.setText("caption", entry.name);
}

// Searches from the end and stops at 0, so an unknown id yields the hero's own look. entries_ must
// not be empty, or the starting index would wrap.
std::size_t SkinsPage::indexOf(double skinId) const {
    std::size_t index = entries_.size() - 1;
    while (index > 0 && entries_[index].id != skinId) --index;
    return index;
}

void SkinsPage::scrollToEntry(std::size_t index, double seconds) {
    strip_.scrollTo({-pitch_ * static_cast<float>(index), 0}, seconds);
}

void SkinsPage::onScroll() {
    if (entries_.empty()) return;
    // The extra half pitch turns cutting off the fraction into rounding. With a pitch of 200, a
    // strip at -290 gives 390 / 200 = 1.95 and entry 1, and one at -310 gives 2.05 and entry 2.
    const float x = strip_.innerPosition().x - pitch_ / 2;
    const float moved = std::abs(x - std::exchange(lastX_, x));
    // An event without any movement passes, so the choice still settles on a strip that has come
    // to rest. lastX_ is updated even for ignored events, so the limit applies to each step and
    // not to their sum.
    if (moved > 0 && moved <= kJitter) return;
    const auto nearest = static_cast<std::size_t>(toInt(std::abs(x) / pitch_));
    // Scrolling beyond the last entry gives an index out of range and keeps the choice.
    if (nearest < entries_.size() && nearest != current_) select(nearest);
}

void SkinsPage::select(std::size_t index) {
    // Callers pass an index other than current_; for the same one, the two scalings would hit one
    // cell. The first choice after a rebuild is scaled at once, without animation.
    if (current_) {
        scaleCell(strip_.childAt(*current_), kOtherScale);
        scaleCell(strip_.childAt(index), kChosenScale);
    } else {
        strip_.childAt(index).setScale(kChosenScale);
    }
    // Set before the refresh, because updateSkinStatus reads the entry through current_.
    current_ = index;
    updataCurrentSkinInfo(entries_[index]);
}

void SkinsPage::updataCurrentSkinInfo(const DressVO& entry) {
    screen().stage().checkIsNeedToSmall(entry.id == 0 ? nullptr : &entry);

    auto& view = child<ScrollView>("bonusView");
    Text& bonus = setText("bonus", lang("dress.effect_title", entry.intro));
    // The width is fixed to the view's and the height given as 0, so that the height read next is
    // that of the wrapped text.
    bonus.setContentSize({view.width(), 0});
    view.setInnerSize({view.width(), bonus.height()});
    view.jumpToTop();
    // Dragging is allowed just when the text is taller than the view.
    view.setTouchEnabled(bonus.height() > view.height());
    bonus.setY(view.innerSize().height);

    // Steps outside 1 to 4 hide the mark and skip its image and text. Step 3 uses the picture
    // tiao3 and the text dress.quality3.
    const bool isGraded = entry.step >= 1 && entry.step <= kHighestGrade;
    setShown("rarity", isGraded);
    if (isGraded) {
        setImage("rarity", UICommon::artPath("dress/ui/tiao{}.png", entry.step));
        setText("rarityText", lang("dress.quality" + numberText(entry.step)));
    }
    updateSkinStatus();
    screen().carousel().meLoadRoleItemByHid(hero().id, entry.id);
}

void SkinsPage::updateSkinStatus() {
    if (!current_) return;
    const DressVO& entry = entries_[*current_];
    const ServantProxy& servants = proxy<ServantProxy>();
    const DressVO* wornSkin = servants.getCurrentDressedSkin(hero().id);
    const bool isOwnLook = entry.id == 0;
    // No worn skin counts as id 0, which makes the hero's own look the worn one.
    const bool isWorn = (wornSkin ? wornSkin->id : 0) == entry.id;
    const bool isOwned = !isOwnLook && servants.getServantDressByWid(hero().id, entry.id);
    const bool hasItem = !isOwnLook && proxy<BagProxy>().getItemCountById(entry.itemid) > 0;

    // The order decides: a worn look has no action even if its item is in the bag, and an owned
    // skin is put on and not unlocked again. A skin that is neither owned nor backed by an item
    // ends as None, with the button visible but disabled.
    useAction_ = isWorn      ? UseAction::None
                 : isOwnLook ? UseAction::TakeOff
                 : isOwned   ? UseAction::Wear
                 : hasItem   ? UseAction::Unlock
                             : UseAction::None;
    auto& use = child<Button>("useBtn");
    use.setVisible(!isWorn);
    use.setTitleText(lang(isOwnLook || isOwned ? "dress.btnDress" : "dress.btnUse"));
    use.setX(isOwned ? kUseBesideUpgradeX : kUseAloneX);
    UICommon::buttonClickEnabled(&use, useAction_ != UseAction::None);
    setShown("useRed", useAction_ == UseAction::Unlock);
    setShown("worn", isWorn);
    child("worn").setX(use.x());
    // Stays available for an owned skin while it is worn, when the use button is hidden.
    setShown("skinUpBtn", isOwned);
    setShown("skinUpRed", hasItem);
    setText("source", servants.getSkinSource(entry));
}

void SkinsPage::useHd() const {
    if (!current_ || useAction_ == UseAction::None) return;
    if (useAction_ == UseAction::Unlock) return lvupHd();
    // TakeOff and Wear share this command; for TakeOff the id sent is 0.
    dorv().command(DressCommand::heroDress, hero().id, entries_[*current_].id);
}

void SkinsPage::lvupHd() const {
    if (current_) dorv().command(DressCommand::useSkinItem, SkinItemUse{"use", kHeroSkin, entries_[*current_]});
}

}  // namespace kingdom
