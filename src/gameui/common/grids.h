#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/weak.h"
#include "engine/geometry.h"
#include "engine/scheduler.h"

namespace kingdom {
class ScrollView;
}

/// Grids of items, filling them over several frames, and hiding the rows that are out of view.
namespace kingdom::UICommon {

// Grids. Each cell has a gap to its left and above it, and the last row one below.

/// The `scrollType` of rows that run down, and of columns that run to the right.
inline constexpr int kVerticalGrid = 1;
inline constexpr int kHorizontalGrid = 2;

struct PositionList {
    std::vector<Vec2> positions;
    float scrollHeight = 0;  ///< the inner height needed, at least the view's
};

/// The cells' corners, or their centres, with `col` to a row (or to a column). Nothing, and a log line, for no items.
std::optional<PositionList> getScrollNodePos(const Node* node, int num, float width, float height, int scrollType,
                                             int col = 1, float spaceX = 0, float spaceY = 0, bool isCenter = false);
/// Puts the node's children there and sets up a scroll view to match. Without `isCenter`, a vertical grid also
/// anchors them at their corners.
void setScrollNodePos(Node* node, float width, float height, int scrollType, int col = 1, float spaceX = 0,
                      float spaceY = 0, std::optional<bool> isCenter = {});
/// Puts the children on the centres of a grid that is centred in the box; `dirHor` fills each line from the right.
void layoutBox(Node* box, float itemWidth, float itemHeight, bool dirHor = false);

/// On a scroll view for `adaptiveWidget`.
struct AdaptiveGrid {
    /// The caller's: what grows, rises and sinks with the view.
    std::vector<Weak<Node>> stretchPool;
    std::vector<Weak<Node>> upPool;
    std::vector<Weak<Node>> downPool;

    float scrollHeight = 0;
    float addHeight = 0;  ///< over a grid of one row
};

/// Makes the view as high as the vertical grid of its children, so that nothing has to scroll.
void adaptiveWidget(ScrollView* view, float width, float height, int col, float spaceX = 0, float spaceY = 0,
                    std::optional<bool> isCenter = {});

// Filling in batches

/// On a container that `delayedLoadList` fills or has filled.
struct ListFill {
    TimerId scheduleId = TimerId::None;
};

/// Replaces the container's children by `count` items of a layout: `initMax` at once, and `loadNum` more every three
/// sixtieths of a second. `setItem` gets each with its position from 0. A count of 0 changes nothing.
void delayedLoadList(Node* container, std::size_t count, std::vector<Vec2> positions, std::string_view itemName,
                     std::function<void(Node&, std::size_t)> setItem, int initMax, int loadNum);

/// Keeps `datas` and calls `setItem(Node& item, const Data&)`.
template <class Data, class SetItem>
void delayedLoadList(Node* container, std::vector<Data> datas, std::vector<Vec2> positions, std::string_view itemName,
                     SetItem setItem, int initMax, int loadNum) {
    const auto kept = std::make_shared<std::vector<Data>>(std::move(datas));
    delayedLoadList(
        container, kept->size(), std::move(positions), itemName,
        [kept, setItem](Node& item, std::size_t index) { setItem(item, (*kept)[index]); }, initMax, loadNum);
}

// Culling

struct CullOptions {
    bool isThingIcon = false;  ///< the rows are `ThingIcon`s
    bool isDelayed = false;    ///< rows are still being added, up to `max`
    std::size_t max = 0;
    /// Fills a row that is in view and not loaded. It may replace the row.
    std::function<void(Node& row)> showCallBack;
    bool manualLoad = false;  ///< the screen marks its rows as loaded, and the check never ends by itself
    bool canChange = false;   ///< the view may move or change its size
};

/// On the owner. Remove it to start a new check in place of one that still runs.
struct CullOwner {
    bool isOpenCheck = false;
};

/// On the scroll view, once its check has started.
struct CulledScroll {
    double interval = 0.05;
    std::string itemPath;

    /// Seconds between passes; 0 is every frame.
    void setCurCheckTime(double seconds) { interval = seconds; }
    /// Each row is measured by its descendant at this path.
    void setCheckItem(std::string_view path) { itemPath = path; }
};

/// On a row.
struct CulledRow {
    bool isLoad = false;
};

/// Shows only the rows in view, as the owner's per-frame update. It ends if all rows turn out to fit, and does not
/// start on an empty view.
void addCheckScrollGroup(Node* owner, Node* scroll, CullOptions options = {});
/// The same after half a second, and without `canChange`.
void checkScrollGroup(Node* owner, Node* scroll, CullOptions options = {});
/// Sharing an edge is not intersecting.
bool rectIntersectsRect(const Rect& first, const Rect& second);

}  // namespace kingdom::UICommon
