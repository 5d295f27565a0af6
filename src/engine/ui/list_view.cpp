/*
 * Lines up items along the scroll direction, in one of two ways. Ordinary children are placed one
 * after another by their own boxes. With a row factory, set by plus() before upList() gives the
 * count and the filler, a few rows of one size are reused for those in view. Row n belongs in slot
 * n modulo the number of slots, and it is filled again when the slot's index changes.
 */
#include "engine/ui/list_view.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"

namespace kingdom {

void ListView::setSpacing(float spacing) {
    spacing_ = spacing;
    requestArrange();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    requestArrange();
}

std::size_t ListView::itemCount() {
    inner();
    return makeRow_ ? rowCount_ : childCount();
}

Node* ListView::itemAt(std::size_t index) {
    if (index >= itemCount()) return nullptr;
    if (!makeRow_) return &childAt(index);
    const Slot& slot = slots_[index % slots_.size()];
    // A valid index can still give null, as a row out of view may have no slot.
    return slot.index == index ? slot.row.get() : nullptr;
}

void ListView::scrollToItem(std::size_t index, double seconds) {
    if (itemCount() == 0) return;
    index = std::min(index, itemCount() - 1);
    // Worked out from the row's index, since the row itself may not exist now.
    const Rect box = makeRow_ ? Rect(cornerAt(static_cast<float>(index) * rowStep(), rowSize_), rowSize_)
                              : childAt(index).boundingBox();
    // Brings the item's top to the top of the view: with a height of 400 and a top at 1000 the
    // area moves to y -600.
    scrollTo(isHorizontal() ? Vec2(-box.x, 0) : Vec2(0, height() - box.top()), seconds);
}

void ListView::setLength(float length) {
    setInnerSize(isHorizontal() ? Size(length, 0) : Size(0, length));
}

Vec2 ListView::cornerAt(float offset, Size size) {
    const float share = static_cast<float>(gravity_) / 2;
    if (isHorizontal()) return {offset, (height() - size.height) * (1 - share)};
    // Offsets run down from the top but y runs up: in an area 1000 high, an item of 50 at offset
    // 100 gets y 850.
    return {(width() - size.width) * share, innerSize().height - offset - size.height};
}

void ListView::arrange() {
    if (makeRow_) dropRemovedRows();
    // Asked again because dropRemovedRows() may have cleared the factory.
    if (makeRow_) {
        setLength(static_cast<float>(rowCount_) * rowStep() - spacing_);
    } else if (!placedByHand_) {
        lineUpChildren();
    }
}

void ListView::dropRemovedRows() {
    std::size_t ownRows = 0;
    for (const Slot& slot : slots_) {
        if (slot.row) ++ownRows;
        // An index without a row means that the row was removed from outside, so the list counts
        // as emptied.
        if (!slot.row && slot.index != kNoRow) rowCount_ = 0;
    }
    // Children that are not the list's rows turn it back into an ordinary list.
    if (ownRows == 0 && childCount() > 0) makeRow_ = nullptr;
}

void ListView::lineUpChildren() {
    const std::vector<Node*> items = children();
    // Starts one gap short, as there is none after the last item: two of 40 with spacing 5 give
    // 85.
    float length = -spacing_;
    for (const Node* item : items) length += lengthOf(item->boundingBox().size()) + spacing_;
    // Must come before the placing, since cornerAt() measures from the inner height.
    setLength(length);

    float offset = 0;
    for (Node* item : items) {
        const Rect box = item->boundingBox();
        // Moves the item by the distance between its box's corner and the target, so its anchor
        // does not matter.
        item->setPosition(item->position() - box.origin() + cornerAt(offset, box.size()));
        offset += lengthOf(box.size()) + spacing_;
    }
}

float ListView::rowStep() const {
    // At least 1, so that the divisions by it hold even for empty rows or a negative spacing.
    return std::max(1.0f, lengthOf(rowSize_) + spacing_);
}

void ListView::plus(Size rowSize, std::function<std::unique_ptr<Node>()> makeRow) {
    removeAllChildren();
    slots_.clear();
    rowCount_ = 0;
    rowSize_ = rowSize;
    makeRow_ = std::move(makeRow);
    requestArrange();
}

void ListView::upList(std::size_t count, std::function<void(Node&, std::size_t)> setData) {
    if (!makeRow_) return logWarning("list {} was given rows before its row factory", path());
    rowCount_ = count;
    setData_ = std::move(setData);
    // Forgets which rows are filled but keeps the nodes, so the new data reaches them without
    // making new ones.
    for (Slot& slot : slots_) slot.index = kNoRow;
    requestArrange();
    inner();
}

void ListView::showRowsInView() {
    if (!makeRow_) return;
    const Node& area = inner();
    const float scrolled = isHorizontal() ? -area.x() : area.y() + area.height() - height();
    const float view = std::max(0.0f, lengthOf(contentSize()));
    // With a step of 45, a view of 400 and 100 scrolled, the rows are 2 up to but not including
    // 12. Pulled past the start, the value is held at 0.
    const auto first = static_cast<std::size_t>(std::max(0.0f, scrolled / rowStep()));
    const auto end =
        std::min(rowCount_, static_cast<std::size_t>(std::max(0.0f, std::ceil((scrolled + view) / rowStep()))));
    // Two more than fit whole, for a row cut off at each end. The number does not shrink.
    slots_.resize(std::max(slots_.size(), static_cast<std::size_t>(view / rowStep()) + 2));
    const std::size_t ahead = rowAhead(first, end, scrolled);

    for (std::size_t place = 0; place < slots_.size(); ++place) {
        Slot& slot = slots_[place];
        // The last test matters after a resize, when the same index belongs in another slot.
        if (slot.index >= first && slot.index < end && slot.index % slots_.size() == place) continue;
        if (slot.index == ahead && ahead % slots_.size() == place) continue;
        slot.index = kNoRow;
        if (slot.row) slot.row->setVisible(false);
    }
    // The caller's code may change the list under these loops.
    const std::size_t slotCount = slots_.size();
    for (std::size_t index = first; index < std::min(end, rowCount_) && isAlive(); ++index) showRow(index, true);
    if (ahead != kNoRow && ahead < rowCount_ && slots_.size() == slotCount && isAlive()) showRow(ahead, false);
}

std::size_t ListView::rowAhead(std::size_t first, std::size_t end, float scrolled) {
    // Prepares the next row in the direction of the last movement; standing still counts as
    // forward.
    const bool forward = scrolled >= lastScrolled_;
    lastScrolled_ = scrolled;
    // Its slot is free only while the rows in view leave one over.
    if (end <= first || end - first >= slots_.size()) return kNoRow;
    if (forward) return end < rowCount_ ? end : kNoRow;
    return first > 0 ? first - 1 : kNoRow;
}

void ListView::showRow(std::size_t index, bool shown) {
    Slot& slot = slots_[index % slots_.size()];
    if (!slot.row) {
        std::unique_ptr<Node> made = makeRow_();
        if (!made) return;
        slot = {.row = &addChild(std::move(made))};
        cancelArrange();
    }
    Node& row = *slot.row;
    const Vec2 corner = cornerAt(static_cast<float>(index) * rowStep(), rowSize_);
    // Puts the row's corner in place whatever its anchor: a row of 300 by 40 anchored at its
    // centre is moved by (150, 20).
    row.setPosition(corner + Vec2(rowSize_.width * row.anchor().x, rowSize_.height * row.anchor().y));
    row.setVisible(shown);
    // A row that already holds this index is just moved and shown. The index is noted before the
    // caller's code runs.
    if (std::exchange(slot.index, index) == index) return;
    const Weak<Node> set = slot.row;
    callHandler(setData_, row, index);
    // The row set ahead is built as it will be drawn, so that the frame that shows it only moves it. The caller's
    // code may have taken it away.
    if (!shown && set) set->makeReadyToShow();
}

}  // namespace kingdom
