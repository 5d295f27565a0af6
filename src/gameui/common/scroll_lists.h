#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/weak.h"

namespace kingdom {
class Node;
class ScrollView;
class Widget;
}  // namespace kingdom

/// Scroll positions, the carousel, and lists whose rows unfold. Items and rows count from 1.
namespace kingdom::UICommon {

/// The percentage that shows the inner area at `y`, or where it is; 0 when there is nothing to scroll.
double getScrollToPercentVertical(ScrollView* view, std::optional<float> y = {});
/// The same sum across, which runs the other way than the view's own percentage: 100 at the left end.
double getScrollToPercentHorizontal(ScrollView* view, std::optional<float> x = {});

/// Makes a carousel of a horizontal view whose children stand centred in cells of `itemWidth`. The item at the left
/// edge is the front one and the largest, and the view snaps to it. It takes the view's scroll and touch handlers.
/// `onFront` hears of the first item at once, and then of each change.
void setScaleScrollView(ScrollView* view, float itemWidth, float maxScale, float minScale,
                        std::function<void(int index)> onFront = {}, int selectIndex = 1, double time = 1);

// Rows with one detail panel that opens under the tapped row

/// The screen puts it on each row ("open") and on the detail panel ("hide").
struct ListPart {
    enum class State { Open, Hide };

    State state = State::Open;
    Weak<Node> last;  ///< of the panel: the row under which it was last opened
};

/// On each tap target; `data` is the screen's.
struct ListTarget {
    int index = 0;  ///< of its row among the view's children
    std::any data;
};

/// The screen may put it on the view: a tap does nothing while it answers false.
struct ListTerm {
    std::function<bool()> term;
};

using ShowCallBack =
    std::function<void(const std::any& data, Widget& target, int index, const std::string& name, int tag)>;

/// `openPool` holds the paths of the tap targets in a row, "box" being the row itself. An opened row is kept between
/// the world heights `minH` and `maxH`. `showId` is a row to open at once.
void showHideList(ScrollView* view, const std::vector<std::string>& openPool, ShowCallBack showCallBack, float maxH,
                  float minH, std::optional<int> showId = {});

// Rows of which one at a time shows its own open part

struct OpenRowOptions {
    std::string itemName;                ///< the item layout
    std::string openName;                ///< its open part
    float mid = 0;                       ///< every item's place across the list
    bool isLandscape = false;            ///< from right to left, not from top to bottom
    bool isDynamic = false;              ///< each opening gives its own size
    std::optional<std::string> scheKey;  ///< builds the items in slices, under this key of the view's pool
};

/// Opens an item, or closes the open one, and tells whether it is open now. `openSize` counts in a dynamic list only.
using RefuseListPosition = std::function<bool(int index, float openSize)>;

/// `setData` gets each item with its position from 0.
RefuseListPosition upScrollList(ScrollView* view, std::size_t count, std::function<void(Node&, std::size_t)> setData,
                                OpenRowOptions options);

/// Keeps `datas` and calls `setData(Node& item, const Data&)`.
template <class Data, class SetData>
RefuseListPosition upScrollList(ScrollView* view, std::vector<Data> datas, SetData setData, OpenRowOptions options) {
    const auto kept = std::make_shared<std::vector<Data>>(std::move(datas));
    return upScrollList(
        view, kept->size(), [kept, setData](Node& item, std::size_t index) { setData(item, (*kept)[index]); },
        std::move(options));
}

/// For developers: enlarges the texts below the node that have children or a positive tag, in the system's font.
void test111111(Node* node);

}  // namespace kingdom::UICommon
