/*
 * Shows the hero's horse on a card above a grid of horses, in a panel that slides over the screen,
 * and keeps the horse button in the button column up to date. readHorse fetches the horse and
 * fills the card; setAnimalItemSatte then shows or hides the card and resizes the grid, so it has
 * to come second. testZhenShow slides the panel, and the first opening builds the grid while later
 * ones refill it. The grid's children, listed_ and cellPlaces_ share one index, so a new sort
 * order changes what the cells show and not where they stand.
 */
#include "game/servant/horse_panel.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/ui/progress.h"
#include "engine/ui/scroll_view.h"
#include "game/activity/activity_proxy.h"
#include "game/servant/detail_buttons.h"
#include "game/servant/hero_carousel.h"
#include "game/servant/hero_drop_down.h"
#include "game/servant/hero_rules.h"
#include "game/servant/scroll_culling.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/buttons.h"
#include "gameui/common/dialogs.h"
#include "gameui/common/gauges.h"
#include "gameui/common/grids.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "services/bag_proxy.h"
#include "services/commands/servant_command.h"
#include "services/hero_support_proxies.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/time_proxy.h"

namespace kingdom {

namespace {

using UICommon::artPath;

// Below this player level the horse button is hidden.
constexpr double kEntryLevel = 5;
constexpr float kHorseFaceScale = 0.8f;
constexpr float kTravel = 877;
// The card takes 380 of the grid's height.
constexpr Size kGridAlone{750, 780};
constexpr Size kGridBelowCard{750, 400};

constexpr Size kCell{240, 330};
constexpr int kColumns = 3;
constexpr Vec2 kCellGap{7, 10};
constexpr CullExtent kCellReach{170, 170};
constexpr int kGridCullKey = 888;
constexpr int kMaxStars = 6;
constexpr float kStarPitch = 20;
constexpr float kCellNameSize = 30;
constexpr double kRingSeconds = 1;
constexpr float kTipFontSize = 26;

/// This horse is drawn off its middle.
constexpr double kWideHorse = 6203;
constexpr UICommon::IdPath kHorseCard{"zhanma/zsliebiao/{}.png"};
constexpr UICommon::IdPath kHorseCardCopy{"zhanma/zsliebiao/{}copy.png"};
constexpr UICommon::IdPath kLockedHorseCard{"zhanma/zsliebiao/unlock_{}.png"};
constexpr float kWideHorseX = 135;

// The layouts differ in which horses use the copy. 6203 uses it in both and 6001 in neither, while
// 6301 would use it only in the full layout.
std::string cardFigure(double id, bool isFullLayout) {
    const bool usesCopy =
        isFullLayout ? id != 6001 && id != 6102 : id == 6002 || id == 6101 || (id >= 6201 && id <= 6209);
    return usesCopy ? kHorseCardCopy(id) : kHorseCard(id);
}

bool hasHorseSkills() {
    return dorv().getProxy<ActivityProxy>().getCommonArea("newZhenShouSkill");
}

// The command has to run before the list is read, as the order comes from the proxy. The caller
// gets a copy, which a later sort does not touch.
std::vector<HorseVO> getZhenShouSortList() {
    dorv().command(WarHorseCommand::sortByProperty);
    return dorv().getProxy<WarHorseProxy>().horseList();
}

// Held to 0 to 6, the number of stars that a cell has.
int starCount(const HorseVO& horse) {
    return std::clamp(toInt(horse.n), 0, kMaxStars);
}

// The old ring goes first, so a refilled cell does not collect rings. The tween runs on the ring
// that it changes and ends with it. Each call fills the ring from 0 again.
void addProcess(Node& holder, double percent) {
    holder.removeAllChildren();
    auto& ring = holder.add<RadialProgress>(artPath("zhanma/jindutiao_zhengshou_liebiao_kapai_2.png"));
    ring.setName("ring");
    ring.setReversed(true);
    ring.setPercent(0);
    ring.runAction(act::tween(kRingSeconds, 0, percent, [&ring](double value) { ring.setPercent(value); }));
}

}  // namespace

// figureX_ is read from the layout before any horse is shown, because setZsInfo moves the figure
// for one horse and needs the usual place for the others.
HorsePanel::HorsePanel(ServantDetailView& screen)
    : DetailPart(screen, "horsePanel"),
      grid_(child<ScrollView>("horseGrid")),
      slide_(node(), kTravel),
      figureX_(child("horseFigure").x()) {}

void HorsePanel::meInitZhenShou() {
    setText("stripTitle", lang("zs.bangding"));
    meLoadZhenShou();
    screen().stu().addEvent("change", [this] { unbind(); });
    // Both columns are wired up, whichever is in use, so the button also works after a change of
    // column.
    for (const char* column : {"column/horseEntry", "columnEx/horseEntry"}) {
        const NodeScope entry(screen().stu().getChild(column));
        UICommon::changeBtnStateImage(&entry.child<Widget>("hit"), &entry.child("faceHolder"),
                                      [this] { testZhenShow(); });
    }
}

// Looked up on each call, since the column in use may have changed.
NodeScope HorsePanel::entry() const {
    return NodeScope(UITools::getChild(screen().buttonColumn().inUse(), "horseEntry"));
}

void HorsePanel::meLoadZhenShou() {
    readHorse();
    setAnimalItemSatte();
}

// Without a horse the card keeps its old texts, and setAnimalItemSatte has to hide it.
void HorsePanel::readHorse() {
    horse_ = proxy<WarHorseProxy>().getNowHorseByServantId(hero().id);
    showEntry();
    if (horse_) setZsInfo(*horse_);
}

// Age alone is not enough: the activity check must pass as well. A horse's face is drawn at 0.8,
// and the empty frame at full size, so the scale is set in both cases.
void HorsePanel::showEntry() {
    const bool isOfAge = proxy<PlayerProxy>().level() >= kEntryLevel;
    entry().node().setVisible(isOfAge && proxy<ActivityProxy>().getCommonCloseArea("notOpenZhenShouArea"));
    if (!isOfAge) return;
    const std::string face =
        horse_ ? UICommon::getRareAnimalHalfIconUrl(horse_->id) : artPath("zhanma/bj_zhenshou_touxiangkuang_3.png");
    entry().setImage("face", face).setScale(horse_ ? kHorseFaceScale : 1);
}

void HorsePanel::setZsInfo(const HorseVO& horse) {
    setText("horseName", tools::setLangForConf(horse.name));
    setText("horseLevel", numberText(horse.lv));
    // The four values go to attr1 to attr4, and the same names pick the labels, such as
    // "wife.attr1".
    int attribute = 0;
    for (const double value : {horse.sl.e1, horse.sl.e2, horse.sl.e3, horse.sl.e4}) {
        const std::string name = "attr" + std::to_string(++attribute);
        setText(name + "Label", lang("wife." + name));
        setText(name, numberText(value));
    }
    setText("horseTotalLabel", lang("dress.total_attr"));
    setText("horseTotal", numberText(horse.allSL));
    setImage("horseFigure", cardFigure(horse.id, variant().isFull))
        .setX(horse.id == kWideHorse ? kWideHorseX : figureX_);

    // The aptitude texts are filled in any case but appear only in the full layout with horse
    // skills open.
    const bool showsAptitude = variant().isFull && hasHorseSkills();
    setText("horseAptitudeLabel", lang("warHorseSkill.skillZZ")).setVisible(showsAptitude);
    setText("horseAptitude", numberText(proxy<WarHorseProxy>().getCurHorseAllZZ(horse.id))).setVisible(showsAptitude);
    UICommon::createStar(&child("horseStars"), starCount(horse), true, &child<ImageView>("horseStar"), kStarPitch,
                         true);
}

void HorsePanel::setAnimalItemSatte() {
    setShown("horseCard", horse_.has_value());
    // The size has to change before fitGrid, which measures the grid. Until the grid is built
    // there are no places, and nothing is moved.
    grid_.setContentSize(horse_ ? kGridBelowCard : kGridAlone);
    // The card takes room from the grid or gives it back: the cells stay below the top.
    if (!cellPlaces_.empty()) fitGrid(cellPlaces_.size());
}

// Does nothing while this panel or the hero list is sliding, and then the completion is not called
// at all. Otherwise it runs once the slide has ended, with the panel either open or shut. The
// carousel is told false as soon as an opening starts, but true only after the panel has closed
// completely.
void HorsePanel::testZhenShow(std::function<void()> completion) {
    if (slide_.isMoving() || screen().dropDown().isMoving()) return;
    screen().dropDown().close();
    slide_.toggle([this, completion = std::move(completion)] {
        if (!slide_.isOpen()) screen().carousel().meRolePageWaiLock(true);
        if (completion) completion();
    });
    if (!slide_.isOpen()) return;
    screen().carousel().meRolePageWaiLock(false);
    // The list is fetched first because addZhenShouList builds from it. On the first opening there
    // are no cells yet, so this call only fills listed_.
    upServantZhenShouScorll();
    if (!isBuilt_) addZhenShouList();
}

// The new horse is read at once, but the card and the grid change shape only after an open panel
// has slid out. If it is shut, or a slide is running, they change immediately.
void HorsePanel::followHero() {
    readHorse();
    const auto reshape = [this] {
        setAnimalItemSatte();
        grid_.jumpToTop();
    };
    const bool canClose = slide_.isOpen() && !slide_.isMoving() && !screen().dropDown().isMoving();
    canClose ? testZhenShow(reshape) : reshape();
}

// Takes over a changed horse. An open panel slides out, changes its card out of sight and slides
// back in, which also refills the grid. While something is sliding the toggle would be refused, so
// card and grid are updated in place.
void HorsePanel::zsTouBtn() {
    readHorse();
    if (slide_.isMoving() || screen().dropDown().isMoving()) {
        setAnimalItemSatte();
        return upServantZhenShouScorll();
    }
    testZhenShow([this] {
        setAnimalItemSatte();
        testZhenShow();
    });
}

void HorsePanel::addZhenShouList() {
    isBuilt_ = true;
    if (listed_.empty()) return;
    fitGrid(listed_.size());
    // Cells arrive over time, and the list may have been sorted again or the grid resized by then.
    // Each cell therefore reads its horse and place when it loads, and the index is checked
    // against both lists. attachCell comes first, as it sets up the record that setZSItem fills.
    const auto fill = [this](Node& cell, std::size_t index) {
        attachCell(cell);
        if (index < listed_.size()) setZSItem(cell, listed_[index]);
        if (index < cellPlaces_.size()) cell.setPosition(cellPlaces_[index]);
    };
    UICommon::delayedLoadList(&grid_, listed_.size(), {}, "zhanma/zhanMaItem", fill, 1, 1);
    screen().culling().pushCheckScroll(kGridCullKey, grid_);
}

// Moves the cells that are already loaded; those still to come take their places from cellPlaces_
// in the fill. If no places can be worked out, the old ones stay.
void HorsePanel::fitGrid(std::size_t cellCount) {
    // Measured against the view as it is now, so that a short grid scrolls no further than its last row.
    const auto cells = UICommon::getScrollNodePos(&grid_, static_cast<int>(cellCount), kCell.width, kCell.height,
                                                  UICommon::kVerticalGrid, kColumns, kCellGap.x, kCellGap.y, true);
    if (!cells) return;
    cellPlaces_ = cells->positions;
    grid_.setInnerSize({grid_.width(), cells->scrollHeight});
    for (std::size_t index = 0; index < std::min(grid_.childCount(), cellPlaces_.size()); ++index) {
        grid_.childAt(index).setPosition(cellPlaces_[index]);
    }
}

// Only loaded cells are refilled here. The others pick up the new list when they load.
void HorsePanel::upServantZhenShouScorll() {
    listed_ = getZhenShouSortList();
    for (std::size_t index = 0; index < std::min(grid_.childCount(), listed_.size()); ++index) {
        setZSItem(grid_.childAt(index), listed_[index]);
    }
}

// The handlers hold a reference to the record attached to the cell, not a copy. setZSItem writes
// into that same record, so a tap acts on the horse that the cell shows now, even after a new
// sort. Replacing the attachment instead of assigning to it would leave the handlers with a dead
// reference.
void HorsePanel::attachCell(Node& node) {
    auto* cell = dynamic_cast<Widget*>(&node);
    if (!cell) return;
    const HorseVO& horse = cell->attach<HorseVO>();
    cell->attach<CullExtent>() = kCellReach;
    makeCardTappable(*cell, *cell, [this, &horse] { mClickDongWuItem(horse); });
    UITools::getChild<Widget>(*cell, "unlock").onClick([&horse] {
        dorv().command(WarHorseCommand::unLockHorse, horse.id);
    });
}

// A horse that the player does not have opens no view; its cell offers the unlock button instead.
void HorsePanel::mClickDongWuItem(const HorseVO& horse) const {
    if (horse.have) dorv().show(kWarHorseBDView, horse.id, horse.h, hero().id);
}

// A cell may have shown another horse before, so each part that depends on ownership, rider or
// specialities is switched both on and off. The count and the ring are left alone for an owned
// horse, after its lock is hidden.
void HorsePanel::setZSItem(Node& node, const HorseVO& horse) {
    node.ensureAttachment<HorseVO>() = horse;
    node.setName("horse" + numberText(horse.id));
    const NodeScope cell(node);
    cell.setImage("figure", horse.have ? kHorseCard(horse.id) : kLockedHorseCard(horse.id));
    UICommon::shrinkFontSize(&cell.setText("name", tools::setLangForConf(horse.name)), kCellNameSize);
    cell.setShown("level", horse.have);
    cell.setText("levelText", levelText(horse.lv));
    cell.setShown("aptitude", !horse.have);
    cell.setText("aptitudeText", numberText(horse.allAptitude));
    // Quality is held to 1 to 6 to pick a picture: 0 uses the first and 9 the sixth.
    cell.setImage("quality", artPath("zhanma/pinzhi0{}.png", std::clamp(horse.quality, 1.0, 6.0)));
    for (int star = 1; star <= kMaxStars; ++star) {
        cell.setShown("star" + std::to_string(star), horse.have && star <= starCount(horse));
    }
    cell.setShown("rider", horse.h != 0);
    if (horse.h != 0) cell.setImage("rider", UICommon::getServantHalfIconUrl2(horse.h));
    for (const std::size_t index : {0u, 1u}) {
        const char* const name = index == 0 ? "spec1" : "spec2";
        cell.setShown(name, index < horse.spec.size());
        if (index < horse.spec.size())
            cell.setImage(name, getTeChang(std::clamp(horse.spec[index], 1, kAllAttributes)));
    }

    cell.setShown("lock", !horse.have);
    if (horse.have) return;
    const double owned = proxy<BagProxy>().getItemCountById(horse.call.id);
    cell.setText("count", lang("parseNum", owned) + "/" + lang("parseNum", horse.call.count));
    // 3 of 12 gives 25. Having enough is tested first, which caps the ring at 100 and also keeps a
    // count of 0 from being a divisor.
    addProcess(cell.child("progress"), owned >= horse.call.count ? 100 : owned / horse.call.count * 100);
}

// A hero in the manor is dealt with first, whether or not there is a horse: the player is asked,
// and may be taken there. This holds only in the full layout with horse skills open.
void HorsePanel::unbind() {
    if (variant().isFull && proxy<ManorProxy>().hasHero(hero().id) && hasHorseSkills()) {
        const TipDialog tip{lang("warHorseSkill.callBackHero"), kTipFontSize,
                            whileAlive(screen(), [this] { sendToManor(); })};
        return dorv().command(CommonUICommand::openTipView, tip);
    }
    if (!horse_ || horse_->h <= 0) return;
    // The price depends on the time at the tap. The id is copied into the confirmation, because
    // horse_ may hold another horse by the time the player answers.
    const double price = horseMoveCost(horse_->st, horse_->cd, proxy<TimeProxy>().getTime());
    dorv().command(BagCommand::thingSure1, lang("warHorse.zmjc"), price,
                   [id = horse_->id] { dorv().command(WarHorseCommand::useHorse, 0, id); });
}

// The flag is set before the closing starts, and the rest waits until it is done. The screen is
// left before all views are closed, and the world view is shown last, so that it is not closed
// with them. If the screen is gone by then, whileAlive drops these steps.
void HorsePanel::sendToManor() {
    proxy<ServantProxy>().detailViewHideAll = true;
    UICommon::closeDialogAction(&screen().stu(), whileAlive(screen(), [this] {
        screen().leave();
        dorv().command(SetCommand::closeAllShowHome);
        dorv().show(kFightWorldView);
    }));
}

}  // namespace kingdom
