#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/scroll_view.h"

namespace kingdom {

/// A scroll view that lines its children up from the top, or from the left, and sizes its inner area to them.
/// After `plus` and `upList` it recycles instead: only the rows in view exist, however long the list is, and a slot
/// that they leave over holds the row about to come into view, the way the list last moved, set but hidden, so that
/// the frame that shows it need not set it.
class ListView : public ScrollView {
public:
    /// Where an item stands across the list. `Start` is the left of a vertical list and the top of a horizontal one.
    enum class Gravity { Start, Center, End };

    ListView() = default;
    ListView(const ListView& other) : ScrollView(other), spacing_(other.spacing_), gravity_(other.gravity_) {}

    /// The gap between two items.
    void setSpacing(float spacing);
    void setGravity(Gravity gravity);
    /// Lines the items up again; needed only when one has changed its size.
    void refresh() { requestArrange(); }
    /// Leaves the items' places and the inner size to the caller from now on.
    void placeItemsByHand() { placedByHand_ = true; }

    /// Of children, or of rows given to `upList`.
    std::size_t itemCount();
    /// Brings an item, counted from 0, to the top or left edge, as far as the ends allow.
    void scrollToItem(std::size_t index, double seconds);
    /// The same for a row counted from 1.
    void scrollToItemVer(int row, double seconds) { scrollToItem(row > 1 ? row - 1 : 0, seconds); }

    /// Empties the list and makes it recycle rows of that size.
    void plus(Size rowSize, std::function<std::unique_ptr<Node>()> makeRow);
    /// Shows `count` rows and keeps the scroll position. A row is reused, so `setData` must set all that can differ.
    void upList(std::size_t count, std::function<void(Node& row, std::size_t index)> setData);
    /// Keeps `rows` and calls `setData(Node& row, const Data&)`.
    template <class Data, class SetData>
    void upList(std::vector<Data> rows, SetData setData) {
        const auto kept = std::make_shared<std::vector<Data>>(std::move(rows));
        upList(kept->size(), [kept, setData](Node& row, std::size_t index) { setData(row, (*kept)[index]); });
    }
    /// The node that shows an item; null for a recycled row that is neither in view nor about to come into view.
    Node* itemAt(std::size_t index);

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<ListView>(*this); }
    bool drawsAsRecorded() const override { return isExactly<ListView>(); }
    void arrange() override;
    void onInnerMoved() override { showRowsInView(); }

private:
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    struct Slot {
        Weak<Node> row;
        std::size_t index = kNoRow;
    };

    bool isHorizontal() const { return direction() == ScrollDirection::Horizontal; }
    float lengthOf(Size size) const { return isHorizontal() ? size.width : size.height; }
    float rowStep() const;
    void setLength(float length);
    /// Where the bottom left corner of an item goes that begins `offset` along the list.
    Vec2 cornerAt(float offset, Size size);
    void lineUpChildren();
    /// A recycling list that the caller has emptied shows no rows, and is a plain one again once it is given children.
    void dropRemovedRows();
    void showRowsInView();
    /// The row next to those in view from `first` to `end`, the way the list last moved, when a slot is free for it.
    std::size_t rowAhead(std::size_t first, std::size_t end, float scrolled);
    /// Places the row, shows or hides it, and sets it when it was showing another.
    void showRow(std::size_t index, bool shown);

    float spacing_ = 0;
    Gravity gravity_ = Gravity::Center;
    bool placedByHand_ = false;

    Size rowSize_;
    std::function<std::unique_ptr<Node>()> makeRow_;
    std::function<void(Node&, std::size_t)> setData_;
    std::size_t rowCount_ = 0;
    std::vector<Slot> slots_;  // row i is shown by slot i modulo their number
    float lastScrolled_ = 0;   // how far the list had been scrolled the last time its rows were shown
};

}  // namespace kingdom
