/*
 * Lays out the activity registry's permanent entries as a grid of tiles in a scroll view and
 * refreshes their countdowns every second. The entries are kept beside the tiles in the same
 * order, and an index is all that links the two. News of the activities rebuilds the whole grid.
 * When the page is done with, it brings the home page back unless the guide gate forbids it.
 */
#include "shell/home/permanent_view.h"

#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/activity/activity_proxy.h"
#include "gameui/common/preset_actions.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "services/commands/home_command.h"
#include "services/guide_gate.h"
#include "services/time_proxy.h"
#include "shell/home/entry_column.h"

namespace kingdom {
namespace {

using UITools::getChild;

constexpr std::string_view kTileLayout = "welfare.tile";
constexpr std::size_t kTilesPerRow = 2;

void fill(Node& tile, const std::shared_ptr<ActivityEntry>& entry) {
    auto& button = getChild<Button>(tile, "picture");
    // From here on the button no longer answers to "picture" but to the entry's name, so look it
    // up before this line.
    button.setName(widgetNameOf(*entry));
    button.loadTexture(entry->bgPath);
    button.onClick([entry, &tile] { callHandler(entry->jumpFunc, tile); });
    getChild<Text>(tile, "name").setString(entry->name);
    getChild(tile, "red").setVisible(entry->red);
    getChild<ImageView>(tile, "man").loadTexture(entry->manPath);

    auto& icon = getChild<ImageView>(tile, "icon");
    icon.loadTexture(entry->iconPath);
    if (entry->iconShake) UICommon::repeatShake(&icon);
    // Only an entry with a position of its own moves the timer; otherwise it stays where the
    // layout has it.
    if (const auto x = entry->timePosX) getChild(tile, "timer").setX(*x);
}

}  // namespace

void PermanentView::using_(ActivityProxy& activities, TimeProxy& time) {
    auto& stu = root().add<PanelUI>("welfare.permanentView");
    stu.addEvent("close", [this] { hideSelf(); });
    UICommon::resMainPos(&stu.getChild("gRes"), &stu.getChild("gTop"));
    UICommon::showResData(*this, &stu.getChild("gRes"));

    // Both pointers must be set before showTiles(), which ends in showCountdowns() and uses them.
    time_ = &time;
    tiles_ = &stu.getChild<ScrollView>("tiles");
    showTiles(activities.getPermanentPool());
    on(loadTestLeftAct, [this, &activities] { showTiles(activities.getPermanentPool()); });
    on(upSecond, [this] { showCountdowns(); });
}

void PermanentView::used() {
    // Undoes the resource display that using_() set up for this view.
    UICommon::clearRes(*this);
    // An entry of the home screen may have closed that on its way here.
    if (!dorv().getProxy<GuideGate>().noShowGuide) command(GameKey::showHomePage);
}

void PermanentView::showTiles(ActivityEntries entries) {
    entries_ = std::move(entries);
    const Size cell = StudioItem::sizeOf(kTileLayout);
    // Rounded up: five entries give (5 + 1) / 2 = 3 rows, and none gives 0.
    const std::size_t rows = (entries_.size() + kTilesPerRow - 1) / kTilesPerRow;
    tiles_->removeAllChildren();
    tiles_->setInnerSize({tiles_->width(), static_cast<float>(rows) * cell.height});

    // Heights count from the bottom, so the rows are hung from the top. Index 3 is in row 1,
    // column 1: one cell to the right, its position two cell heights below the top.
    const float top = tiles_->innerSize().height;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const std::size_t row = index / kTilesPerRow;
        Node& tile = tiles_->addChild(StudioItem::create(kTileLayout));
        tile.setName("tile" + numberText(static_cast<double>(index + 1)));
        tile.setPosition(static_cast<float>(index % kTilesPerRow) * cell.width,
                         top - static_cast<float>(row + 1) * cell.height);
        fill(tile, entries_[index]);
    }
    // New tiles should not wait for the next second to show their time.
    showCountdowns();
}

void PermanentView::showCountdowns() {
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const ActivityEntry& entry = *entries_[index];
        const double left = entry.endTime - time_->getTime();
        // Child and entry must share their index, so nothing but showTiles() may add, remove or
        // reorder children of the scroll view.
        Node& timer = getChild(tiles_->childAt(index), "timer");
        // At zero only the timer goes; the tile stays until the next rebuild.
        timer.setVisible(entry.showTime && left > 0);
        if (timer.isVisible()) getChild<Text>(timer, "time").setString(ActivityRegistry::showTime(left));
    }
}

}  // namespace kingdom
