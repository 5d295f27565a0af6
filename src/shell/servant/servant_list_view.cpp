// The hero list: three cards a row, of which only those in view exist.

#include <algorithm>

#include "catalog/lang.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "game/guide/guide_events.h"
#include "game/guide/guide_proxy.h"
#include "game/servant/hero_cell.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "services/award_proxy.h"
#include "services/bag_proxy.h"
#include "services/commands/home_command.h"
#include "services/commands/popup_command.h"
#include "services/commands/servant_command.h"
#include "services/commands/servant_detail_command.h"
#include "services/mark_proxy.h"
#include "services/servant_proxy.h"
#include "shell/servant/servant.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr std::size_t kColumns = 3;
// Distance between card centres: the three cards sit at -243, 0 and +243 from the middle of the
// row.
constexpr float kColumnPitch = 243;
constexpr float kFullRowHeight = 420;
constexpr float kPressedShare = 0.95f;

// Keeps a sorted snapshot of the heroes in heroes_. Rows and cards are addressed by position in
// that snapshot, so whatever changes the heroes must lead to refresh before the list is read
// again.
class ServantView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    // The order matters: rowSize reads variant_ and rows_, and refresh needs the row kind already
    // added. The events are subscribed to last, when everything they touch is in place.
    void using_(ServantProxy& servants, GuideProxy&, BagProxy&) {
        servants_ = &servants;
        variant_ = &serverDetailVariant();

        stu_ = &root().add<PanelUI>("heroes.servantView", true);
        stu_->addEvent("close", [this] { hideSelf(); });
        stu_->addEvent("help", [this] { command(HelpCommand::showHelp, "servant"); });
        UICommon::showResData(*this, &stu_->getChild("res"));
        rows_ = &stu_->getChild<ListView>("rows");
        rows_->plus(rowSize(), [this] { return makeRow(); });
        refresh();

        on(upServantList, [this] { refresh(); });
        on(upBag, [this] { refresh(); });
        on(closeServant2View, [this] { hideSelf(); });
        followGuideScale(*this);
        on(upNewGuide_ServantBtnEvent, [this](const std::string& event) { stu_->fireEvent(event); });
        on(upNewGuide_ServantFirstItemTouch, [this](GuideTouch touch) { touchFirstCard(touch); });
    }

    // Takes a new snapshot, sums the heroes' totals for the header and refills the rows.
    void refresh() {
        heroes_ = servants_->servantSortList();
        double attributes = 0;
        for (const ServantPtr& hero : heroes_) attributes += hero->totalEp;
        stu_->getChild<Text>("count").setString(
            lang("servant.amount", lang("servant.heroes"), numberText(static_cast<double>(heroes_.size()))));
        stu_->getChild<Text>("attributes")
            .setString(lang("servant.amount", lang("servant.attributes"), lang("parseNum", attributes)));
        // Rounds up to whole rows: 7 heroes give (7 + 2) / 3 = 3 rows, and no heroes give none.
        rows_->upList((heroes_.size() + kColumns - 1) / kColumns,
                      [this](Node& row, std::size_t index) { fillRow(row, index); });
    }

    /// A card that is wholly in view stays where it is.
    void reveal(double heroId) {
        const auto hero = std::find_if(heroes_.begin(), heroes_.end(),
                                       [heroId](const ServantPtr& each) { return each->id == heroId; });
        // An id that is not in the list leaves the scroll position alone.
        if (hero == heroes_.end()) return;
        const std::size_t index = static_cast<std::size_t>(hero - heroes_.begin()) / kColumns;
        // The height of the row's upper edge within the viewport, counted from below. With an
        // inner y of -600, an inner height of 2100 and rows of 420, row 2 has its top at 660. In a
        // viewport of 900 it is wholly visible; row 3, at 240, is cut off below and gets scrolled
        // to.
        const float top =
            rows_->innerPosition().y + rows_->innerSize().height - rowSize().height * static_cast<float>(index);
        if (top > rows_->height() || top < rowSize().height) rows_->scrollToItem(index, 0);
    }

private:
    void used() override {
        UICommon::clearRes(*this);
        command(HomeCommand::openUsedHomeCheck);
        dorv().getProxy<GuideProxy>().new_guideCommonCall(GuideSlot::mNewGuide_ServantCloseCb);
    }

    Size rowSize() const { return {rows_->width(), variant_->isFull ? kFullRowHeight : variant_->heroRowHeight}; }

    // Adds the cards as the row's first children in column order. fillRow and touchFirstCard find
    // them by that index, so nothing may be inserted before them.
    std::unique_ptr<Node> makeRow() {
        auto row = std::make_unique<Node>();
        row->setContentSize(rowSize());
        for (std::size_t column = 0; column < kColumns; ++column) {
            Node& card = row->addChild(createHeroCell(*variant_, [this](double heroId) { openDetail(heroId); }));
            card.setPosition(row->width() / 2 + kColumnPitch * (static_cast<float>(column) - 1), row->height() / 2);
            Node& dot = card.addChild(StudioItem::create("heroes.cardDot"));
            // The dot's own position in its layout serves as an offset from the card's far corner.
            dot.setPosition(dot.position() + Vec2{card.width(), card.height()});
        }
        return row;
    }

    // Shows the heroes that belong to this row. Of 7 heroes, row 2 shows index 6 and hides its
    // other two cards. Visibility is set before the early exit, so a card hidden earlier reappears
    // when the row is filled with a hero.
    void fillRow(Node& row, std::size_t rowIndex) const {
        for (std::size_t column = 0; column < kColumns; ++column) {
            const std::size_t index = rowIndex * kColumns + column;
            Node& card = row.childAt(column);
            card.setVisible(index < heroes_.size());
            if (index >= heroes_.size()) continue;
            const ServantVO& hero = *heroes_[index];
            setServantItem(card, *variant_, hero, dorv().getProxy<AwardProxy>().isNewHero(hero.id));
            // Either reason is enough for the dot: a mark stored for the hero, or something to do
            // about its skins.
            UITools::getChild(card, "dot")
                .setVisible(dorv().getProxy<MarkProxy>().getVal("servant", hero.id) > 0 ||
                            servants_->isSkinRed(hero.id));
        }
    }

    void openDetail(double heroId) {
        command(SoundListenerCommand::forServantSay, heroId);
        command(ServantCommand::showDetail, heroId);
    }

    void touchFirstCard(GuideTouch touch) {
        if (heroes_.empty()) return;
        // The first row may not exist while the list is scrolled away. Then only the scaling is
        // skipped; a release still opens the first hero.
        if (Node* row = rows_->itemAt(0)) {
            // The pressed look is relative to the variant's own card scale: 0.8 becomes 0.76 and
            // returns to 0.8 on any touch other than a press.
            row->childAt(0).setScale(variant_->heroCellScale * (touch == GuideTouch::Press ? kPressedShare : 1));
        }
        if (touch == GuideTouch::Release) openDetail(heroes_.front()->id);
    }

    ServantProxy* servants_ = nullptr;
    const DetailVariant* variant_ = nullptr;
    PanelUI* stu_ = nullptr;
    ListView* rows_ = nullptr;
    std::vector<ServantPtr> heroes_;
};

// Null while the list is not open, which callers use as the test for it.
ServantView* openList() {
    return dynamic_cast<ServantView*>(dorv().views().find(kServantView.path));
}

// An open list is refreshed in place, while a new one refreshes itself as it is set up. The second
// lookup is needed because the first found nothing if the view has only just been shown.
void showList(double heroId) {
    if (ServantView* list = openList()) {
        list->refresh();
    } else {
        dorv().show(kServantView);
    }
    if (ServantView* list = openList()) list->reveal(heroId);
}

}  // namespace

void installServantList(Hub& hub) {
    hub.defineView<ServantView>(kServantView);
    hub.define(PlayerCommand::servant, showList);
    // Does nothing while the list is closed, as opening it takes a new snapshot anyway.
    hub.define(ServantCommand::refreshServant, [] {
        if (ServantView* list = openList()) list->refresh();
    });
}

}  // namespace kingdom
