/*
 * Lays children out in grids, fills long lists a few items per tick, and hides rows outside a
 * scroll node's view. setScrollNodePos applies the positions that getScrollNodePos works out, and
 * adaptiveWidget first resizes the view and its surroundings. Fills and culling checks keep their
 * state in attachments on the nodes, which is how a new call finds out about one already running.
 * Callbacks may remove nodes in the middle of a pass, so nodes are held weakly and tested again
 * after each callback.
 */
#include "gameui/common/grids.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "base/number.h"
#include "engine/director.h"
#include "engine/ui/list_view.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/thing_icon.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom::UICommon {
namespace {

// Seconds.
constexpr double kBatchInterval = 3.0 / 60;
constexpr double kCheckDelay = 0.5;

// Rounds up: 7 items at 3 per line need 3 lines. The minimum of 1 per line prevents a division by
// zero.
int lineCount(int items, int perLine) {
    perLine = std::max(1, perLine);
    return items / perLine + (items % perLine > 0 ? 1 : 0);
}

/// Of that many lines, with a gap before each and after the last.
float gridLength(int lines, float cell, float gap) {
    // Three lines of 100 with a gap of 10 give 340; no lines still give one gap.
    return static_cast<float>(lines) * (cell + gap) + gap;
}

int countOf(const Node& node) {
    return static_cast<int>(node.childCount());
}

ScrollDirection directionOf(int scrollType) {
    constexpr ScrollDirection kByNumber[] = {ScrollDirection::None, ScrollDirection::Vertical,
                                             ScrollDirection::Horizontal, ScrollDirection::Both};
    return scrollType >= 0 && scrollType < std::ssize(kByNumber) ? kByNumber[scrollType] : ScrollDirection::None;
}

void moveAll(const std::vector<Weak<Node>>& nodes, float up) {
    for (const Weak<Node>& node : nodes) {
        if (node) node->setY(node->y() + up);
    }
}

/// One call of `delayedLoadList`. Its timer owns it.
struct Fill {
    Weak<Node> container;
    std::size_t count = 0;
    std::vector<Vec2> positions;
    std::string itemName;
    std::function<void(Node&, std::size_t)> setItem;
    TimerId timer = TimerId::None;
    std::size_t added = 0;
    double gathered = 0;

    /// An item's own filling may have removed the container, or begun another fill of it.
    bool isCurrent() const {
        // A newer fill writes its own timer id into the container's attachment, and from then on
        // the ids differ.
        const auto* latest = container ? container->attachment<ListFill>() : nullptr;
        return latest && latest->scheduleId == timer;
    }

    void addBatch(std::size_t size) {
        // Asks again before each item, so the batch breaks off as soon as setItem has made this
        // fill obsolete.
        for (const std::size_t end = std::min(count, added + size); added < end && isCurrent(); ++added) {
            const Weak<Node> item(&container->addChild(StudioItem::create(itemName)));
            callHandler(setItem, *item, added);
            // setItem may have removed the item. Items beyond the end of the positions stay where
            // they were created.
            if (item && added < positions.size()) item->setPosition(positions[added]);
        }
    }

    void tick(double dt, std::size_t batchSize) {
        gathered += dt;
        // The tolerance lets three frames of 1/60 second count as the full interval despite
        // rounding; without it the batch could slip to a fourth frame.
        if (gathered < kBatchInterval - kTimeTolerance) return;
        gathered = 0;
        // This batch is the last when no more than its size is left, such as 2 of 10 with batches
        // of 2. If the first batch already added everything, the first due tick just ends the
        // timer.
        if (count - added <= batchSize) Director::current().scheduler().cancel(timer);
        addBatch(batchSize);
    }
};

Rect unscaledWorldRect(const Node& node) {
    return {node.toWorld({}), node.contentSize()};
}

/// The per-frame update of a culling check's owner.
class CullCheck {
public:
    CullCheck(Node& owner, Node& scroll, CullOptions options)
        : owner_(&owner), scroll_(&scroll), options_(std::move(options)), viewport_(unscaledWorldRect(scroll)) {}

    void operator()(double dt) {
        if (!scroll_) return stop();
        gathered_ += dt;
        // The time goes on adding up while the scroll node is hidden, so a check that has come due
        // runs in the first frame after it is shown. The interval is read anew each frame and can
        // be changed meanwhile.
        if (gathered_ <= scroll_->ensureAttachment<CulledScroll>().interval || !scroll_->isVisible()) return;
        gathered_ = 0;
        if (scroll_->childCount() > 0) pass();
    }

private:
    void pass() {
        // Filling a row may remove it, or any other.
        const std::vector<Node*> children = scroll_->children();
        const std::vector<Weak<Node>> rows(children.begin(), children.end());
        // Copied, so the loop does not depend on the scroll node outliving the callbacks.
        const std::string itemPath = scroll_->ensureAttachment<CulledScroll>().itemPath;
        // True in one pass at most: the first, or with isDelayed the first in which the number of
        // rows equals `max`. If all rows are inside then, nothing needs hiding and the check ends;
        // otherwise it goes on.
        const bool mayStop = !tested_ && (!options_.isDelayed || rows.size() == options_.max);
        tested_ |= mayStop;
        // Without canChange the view's rectangle stays as it was measured at construction, so the
        // scroll node must not move.
        if (options_.canChange) viewport_ = unscaledWorldRect(*scroll_);

        bool allInside = true;
        for (const Weak<Node>& row : rows) {
            if (!row) continue;
            const bool inside = rectIntersectsRect(rectOf(*row, itemPath), viewport_);
            allInside &= inside;
            row->setVisible(inside);
            // Comes last in the loop body because the row may be gone afterwards.
            if (inside) load(row);
        }
        if (mayStop && allInside && !options_.manualLoad) stop();
    }

    Rect rectOf(const Node& row, const std::string& itemPath) const {
        // Measures the named part of the row, or the whole row when the path is empty or finds
        // nothing.
        const Node* part = itemPath.empty() ? nullptr : UITools::findChild(row, itemPath);
        const Rect rect = unscaledWorldRect(part ? *part : row);
        constexpr Size kIcon = ThingIcon::getIconSize();
        // An icon's origin is taken as its middle, so the rectangle reaches half the icon's size
        // to each side.
        return options_.isThingIcon ? Rect(rect.origin() - kIcon.center(), kIcon) : rect;
    }

    void load(const Weak<Node>& row) const {
        const auto* state = row->attachment<CulledRow>();
        if (!options_.showCallBack || (state && state->isLoad)) return;
        options_.showCallBack(*row);
        // With manualLoad the mark is not set here, so the callback comes again in every pass that
        // finds the row inside, until something else marks the row.
        if (row && !options_.manualLoad) row->ensureAttachment<CulledRow>().isLoad = true;
    }

    // Lowers the flag so that addCheckScrollGroup can start a new check. The owner's update holds
    // this object, so a call to stop has to be the last thing its caller does.
    void stop() const {
        owner_->ensureAttachment<CullOwner>().isOpenCheck = false;
        owner_->clearUpdate();
    }

    // A plain pointer is enough, as the owner itself holds this check as its update.
    Node* owner_;
    Weak<Node> scroll_;
    CullOptions options_;
    Rect viewport_;
    double gathered_ = 0;
    bool tested_ = false;  // whether all rows fit is asked once
};

}  // namespace

std::optional<PositionList> getScrollNodePos(const Node* node, int num, float width, float height, int scrollType,
                                             int col, float spaceX, float spaceY, bool isCenter) {
    if (!node || num <= 0) {
        logInfo("error: node {}", node ? "getChildren = 0" : "= nil");
        return std::nullopt;
    }
    const bool vertical = scrollType == kVerticalGrid;
    col = std::max(1, col);
    PositionList list{.scrollHeight = node->height()};
    // The height never falls below the node's own, which keeps a short grid at the top, since y
    // grows upwards.
    if (vertical) list.scrollHeight = std::max(list.scrollHeight, gridLength(lineCount(num, col), height, spaceY));

    const Vec2 offset = isCenter ? Size(width, height).center() : Vec2{};
    for (int index = 0; index < num; ++index) {
        // Vertical grids fill line by line; the others fill each column downwards before moving
        // right.
        const Vec2 cell = vertical ? Vec2(index % col, index / col) : Vec2(index / col, index % col);
        // With cells of 100 by 50, gaps of 10, two columns and a height of 130, the third item is
        // in cell (0, 1) and gets the corner (10, 10).
        const Vec2 corner(cell.x * (width + spaceX) + spaceX, list.scrollHeight - (cell.y + 1) * (height + spaceY));
        list.positions.push_back(corner + offset);
    }
    return list;
}

void setScrollNodePos(Node* node, float width, float height, int scrollType, int col, float spaceX, float spaceY,
                      std::optional<bool> isCenter) {
    const int count = node ? countOf(*node) : 0;
    const auto list = getScrollNodePos(node, count, width, height, scrollType, col, spaceX, spaceY, isCenter == true);
    if (!list) return;
    const bool vertical = scrollType == kVerticalGrid;

    if (auto* listView = dynamic_cast<ListView*>(node)) listView->placeItemsByHand();
    if (auto* view = dynamic_cast<ScrollView*>(node)) {
        view->setDirection(directionOf(scrollType));
        view->setInnerSize(
            {vertical ? node->width() : gridLength(lineCount(count, col), width, spaceX), list->scrollHeight});
    }
    if (auto* layout = dynamic_cast<Layout*>(node)) layout->setBackgroundColor(layout->backgroundColor().withAlpha(0));

    for (std::size_t index = 0; index < node->childCount(); ++index) {
        Node& child = node->childAt(index);
        // isCenter has three states. Unset places corners and sets the anchor to match, false
        // places corners but keeps each child's anchor, and true places centres.
        if (vertical && !isCenter) child.setAnchor(kAnchorBottomLeft);
        child.setPosition(list->positions[index]);
    }
}

void layoutBox(Node* box, float itemWidth, float itemHeight, bool dirHor) {
    if (!box) return;
    const int perLine = itemWidth > 0 ? std::max(1, toInt(box->width() / itemWidth)) : 1;
    const Vec2 block(static_cast<float>(perLine) * itemWidth,
                     static_cast<float>(lineCount(countOf(*box), perLine)) * itemHeight);
    // The block of cells is centred in the box. For a box of 320 by 200 with four items of 100 by
    // 50, it measures 300 by 100 and starts at (10, 150), so the first item's middle is at (60,
    // 125).
    const Vec2 topLeft = box->contentSize().center() + Vec2(-block.x, block.y) / 2;
    for (int index = 0; index < countOf(*box); ++index) {
        // With dirHor each line runs from right to left, which puts that first item at x = 260.
        const Vec2 cell(dirHor ? perLine - 1 - index % perLine : index % perLine, index / perLine);
        box->childAt(index).setPosition(topLeft + Vec2((cell.x + 0.5f) * itemWidth, -(cell.y + 0.5f) * itemHeight));
    }
}

void adaptiveWidget(ScrollView* view, float width, float height, int col, float spaceX, float spaceY,
                    std::optional<bool> isCenter) {
    if (!view) return;
    auto& grid = view->ensureAttachment<AdaptiveGrid>();
    grid.scrollHeight = gridLength(lineCount(countOf(*view), col), height, spaceY);
    // The growth over a single line: three lines of 100 with gaps of 10 give 340 - 120 = 220. An
    // empty view gives a negative value, and its surroundings close up by one line.
    grid.addHeight = grid.scrollHeight - gridLength(1, height, spaceY);

    view->setContentSize({view->width(), grid.scrollHeight});
    view->setInnerSize(view->contentSize());
    view->setBounceEnabled(false);
    view->setScrollBarEnabled(false);
    view->setBackgroundColor(view->backgroundColor().withAlpha(0));

    // The pools must be filled before the call. Their nodes change from where they stand, so a
    // repeated call adds its height to that of the one before.
    for (const Weak<Node>& node : grid.stretchPool) {
        if (node) node->setContentSize({node->width(), node->height() + grid.addHeight});
    }
    moveAll(grid.upPool, grid.addHeight);
    moveAll(grid.downPool, -grid.addHeight);
    // Comes after the resizing because the positions are counted down from the node's height.
    setScrollNodePos(view, width, height, kVerticalGrid, col, spaceX, spaceY, isCenter);
}

void delayedLoadList(Node* container, std::size_t count, std::vector<Vec2> positions, std::string_view itemName,
                     std::function<void(Node&, std::size_t)> setItem, int initMax, int loadNum) {
    // With a count of 0 the old children stay, and so does a fill in progress.
    if (!container || count == 0) return;
    Scheduler& scheduler = Director::current().scheduler();
    auto& latest = container->ensureAttachment<ListFill>();
    scheduler.cancel(latest.scheduleId);
    container->removeAllChildren();

    const auto fill =
        std::make_shared<Fill>(Fill{container, count, std::move(positions), std::string(itemName), std::move(setItem)});
    // At least one item per tick, or the fill would never finish.
    const auto batchSize = static_cast<std::size_t>(std::max(1, loadNum));
    fill->timer = scheduler.everyFrame(*container, [fill, batchSize](double dt) { fill->tick(dt, batchSize); });
    // Must be stored before the first batch, since isCurrent compares it and would otherwise stop
    // the batch at once.
    latest.scheduleId = fill->timer;
    fill->addBatch(static_cast<std::size_t>(std::max(0, initMax)));
}

void addCheckScrollGroup(Node* owner, Node* scroll, CullOptions options) {
    if (!owner || !scroll || scroll->childCount() == 0) return;
    // One check per owner: further calls do nothing until the running check stops. An empty scroll
    // node returned above without raising the flag, so a later call can still start one.
    if (std::exchange(owner->ensureAttachment<CullOwner>().isOpenCheck, true)) return;
    scroll->attach<CulledScroll>();
    owner->setUpdate(CullCheck(*owner, *scroll, std::move(options)));
}

void checkScrollGroup(Node* owner, Node* scroll, CullOptions options) {
    if (!owner) return;
    // The view is measured when the check is created, after the delay, and then kept.
    options.canChange = false;
    nodeDelayCall(*owner, kCheckDelay,
                  [owner, scroll = Weak(scroll), options] { addCheckScrollGroup(owner, scroll.get(), options); });
}

// Edges that merely touch do not count: a row that ends at 100 is outside a view that begins at
// 100.
bool rectIntersectsRect(const Rect& first, const Rect& second) {
    return first.x < second.right() && first.right() > second.x && first.y < second.top() && first.top() > second.y;
}

}  // namespace kingdom::UICommon
