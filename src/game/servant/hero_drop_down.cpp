/*
 * Slides a list of hero cards in and out and passes a tapped card's hero to the carousel. Taps on
 * either opener and calls to close end up in fullScreenEvtHd, so one check for running slides and
 * the horse panel covers them. The rows get their heroes on each opening, not while the list is
 * shut, so meInitServantScoll has to set the row factory before the first one.
 */
#include "game/servant/hero_drop_down.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/input/input.h"
#include "engine/scheduler.h"
#include "engine/ui/list_view.h"
#include "game/servant/hero_carousel.h"
#include "game/servant/hero_cell.h"
#include "game/servant/horse_panel.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/lists.h"
#include "gameui/kit/panel_ui.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

constexpr int kCellsPerRow = 3;
constexpr float kRowWidth = 720;
/// A touch that moves this far, along either axis, is no tap.
constexpr float kTapSlack = 15;
}  // namespace

HeroDropDown::HeroDropDown(ServantDetailView& screen)
    : DetailPart(screen, "heroListPanel"),
      list_(child<ListView>("heroList")),
      openers_{&screen.stu().getChild<Widget>("top/btnList"), &screen.stu().getChild<Widget>("top/bubble")},
      slide_(node(), node().height()) {}

void HeroDropDown::meInitServantScoll() {
    openers_.front()->setY(listButtonY());
    for (Widget* opener : openers_) {
        opener->onTouch([this, opener](TouchPhase phase) {
            if (phase != TouchPhase::Ended && phase != TouchPhase::Cancelled) return;
            if (!opener->touch().taken) return tapIfStill(opener->touch());
            // The carousel beneath has taken the finger; where it is lifted decides.
            Director::current().input().followToEnd(whileAlive(node(), [this](const Touch& end) { tapIfStill(end); }));
        });
    }
    list_.plus({kRowWidth, variant().heroRowHeight}, [this] { return createServantRow(); });
}

void HeroDropDown::tapIfStill(const Touch& touch) {
    if (touch.staysWithin(kTapSlack)) fullScreenEvtHd();
}

void HeroDropDown::fullScreenEvtHd() {
    if (slide_.isMoving() || screen().horsePanel().isOut()) return;
    setOpenersTouchable(false);
    // The openers take no touches until the slide ends. The fill below relies on isOpen giving the
    // new state as soon as toggle returns.
    slide_.toggle([this] { setOpenersTouchable(true); });
    if (slide_.isOpen()) updateClickScorll();
}

void HeroDropDown::close() {
    if (slide_.isOpen()) fullScreenEvtHd();
}

// An open list goes back to its top only after the time of a slide, so the jump does not show
// while the cards are still in view.
void HeroDropDown::followHero() {
    if (!slide_.isOpen()) return list_.jumpToTop();
    close();
    nodeDelayCall(list_, SlidingPanel::kSlideSeconds, [this] { list_.jumpToTop(); });
}

void HeroDropDown::setOpenersTouchable(bool touchable) {
    for (Widget* opener : openers_) opener->setTouchEnabled(touchable);
}

std::vector<ServantPtr> HeroDropDown::getRenSortList() const {
    std::vector<ServantPtr> heroes = proxy<ServantProxy>().servantSortList();
    // The shown hero moves to the front and the others keep their order. This works on a local
    // vector, so the proxy's own order stays as it was.
    std::stable_partition(heroes.begin(), heroes.end(), [this](const ServantPtr& one) { return one->id == hero().id; });
    return heroes;
}

void HeroDropDown::updateClickScorll() {
    auto rows = UICommon::splitList(getRenSortList(), kCellsPerRow).value_or(std::vector<HeroRow>{});
    // Rows that just fill the list's height do not count as overflow, so the list then neither
    // bounces nor shows a bar.
    const bool overflows = static_cast<float>(rows.size()) * variant().heroRowHeight > list_.height();
    list_.setBounceEnabled(overflows);
    list_.setScrollBarEnabled(overflows);
    list_.upList(std::move(rows), [this](Node& row, const HeroRow& heroes) { setServantRow(row, heroes); });
}

void HeroDropDown::setServantRow(Node& row, const HeroRow& heroes) const {
    // Rows are reused, so visibility is set both ways: a last row with one hero shows its first
    // cell and hides the other two.
    for (std::size_t index = 0; index < row.childCount(); ++index) {
        Node& cell = row.childAt(index);
        cell.setVisible(index < heroes.size());
        if (cell.isVisible()) setServantItem(cell, variant(), *heroes[index], heroes[index]->id == hero().id);
    }
}

void HeroDropDown::mClickRenItem(double heroId) const {
    if (!slide_.isMoving()) screen().carousel().meSeletRolePageByHid(heroId);
}

std::unique_ptr<Node> HeroDropDown::createServantRow() {
    auto row = std::make_unique<Layout>(Size(kRowWidth, variant().heroRowHeight));
    for (int column = 0; column < kCellsPerRow; ++column) {
        Node& cell = row->addChild(createHeroCell(variant(), [this](double heroId) { mClickRenItem(heroId); }));
        // The middles of three equal columns: 120, 360 and 600 in a row 720 wide.
        cell.setPosition((static_cast<float>(column) + 0.5f) * kRowWidth / kCellsPerRow, row->height() / 2);
    }
    return row;
}

}  // namespace kingdom
