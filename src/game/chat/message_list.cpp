/*
 * Lays out a chat page from the bottom up and swaps placeholders for real rows a few at a time. A
 * batch waits in chatVo_ until loadScrollView turns its unseen messages into entries, and
 * buildNextRow then builds at most one row a call. Positions are worked out lazily: only the first
 * stacked_ entries have a valid y, so code calls stackTo before it reads one. A built row is owned
 * either by the scene, and listed in shown_, or by outOfView_, and keepRowsAround moves it between
 * them.
 */
#include "game/chat/message_list.h"

#include <algorithm>
#include <tuple>

#include "engine/director.h"
#include "engine/ui/scroll_view.h"
#include "gameui/common/timers.h"

namespace kingdom {

MessageList::MessageList(ScrollView& view, RowContext& context) : view_(view), context_(context) {
    view_.setKeepsBottom(true);
    view_.onScroll([this](ScrollEvent event) {
        if (event != ScrollEvent::Moved || !laidOut_) return;
        showRowsInView();
        // With a view 800 high and content of 2000, the top is reached at y -1200, which gives 0;
        // pulled on to -1250 it gives 50.
        callHandler(overPullHandler_, view_.height() - view_.innerSize().height - view_.innerPosition().y);
    });
}

void MessageList::setScrollViewInfo(ChatMessages messages) {
    // A batch that has not been laid out yet is replaced, not added to.
    chatVo_ = std::move(messages);
    hasMessages_ = !chatVo_.empty();
    isNew_ = true;
}

bool MessageList::loadScrollView() {
    if (!std::exchange(isNew_, false)) return false;
    if (chatVo_.empty()) return true;
    for (ChatMessage& message : std::exchange(chatVo_, {})) {
        if (seenIds_.insert(message->id).second) entries_.push_back({std::move(message)});
    }
    scrollSort();
    moveAll();
    // Only the first layout jumps to the newest message; later batches leave the reader where he
    // is.
    if (!std::exchange(laidOut_, true)) view_.jumpToBottom();
    return true;
}

void MessageList::scrollSort() {
    // A notice lies directly below the message that it follows, and above all others when it follows none.
    const auto rank = [](const Entry& entry) {
        const double id = entry.message.sortId();
        return std::tuple(id != 0, id, entry.message.kind() == ChatKind::notice);
    };
    // Descending, because index 0 is the lowest row: ids 7 and 5 with a notice on 5 come out as 7,
    // the notice, 5.
    std::sort(entries_.begin(), entries_.end(),
              [&](const Entry& lower, const Entry& upper) { return rank(lower) > rank(upper); });
}

void MessageList::moveAll() {
    stacked_ = 0;
    contentHeight_ = 0;
    for (const Entry& entry : entries_) contentHeight_ += entry.height;
    // The entries have changed, and those kept with them.
    keptFirst_ = keptEnd_ = 0;
    // The kept range was just emptied and no longer tells which rows are in the scene, so all
    // entries are searched.
    keepRowsAround(true);
    view_.setInnerSize({kChatRowWidth, static_cast<float>(contentHeight_)});
    showRowsInView();
}

void MessageList::resized(Entry& entry, float height) {
    contentHeight_ += static_cast<double>(height) - entry.height;
    entry.height = height;
    // The entry keeps its own y, and only those above it lose theirs: a change at index 3 cuts a
    // stacked_ of 10 down to 4.
    stacked_ = std::min(stacked_, static_cast<std::size_t>(&entry - entries_.data()) + 1);
    view_.setInnerSize({kChatRowWidth, static_cast<float>(contentHeight_)});
    showRowsInView();
}

void MessageList::stackTo(double top, std::size_t count) {
    for (; stacked_ < entries_.size(); ++stacked_) {
        if (stacked_ == 0) {
            entries_.front().y = 0;
            continue;
        }
        const Entry& below = entries_[stacked_ - 1];
        // With rows of 100 and a top of 250, entries are placed at 0, 100, 200 and 300, and the
        // one at 300 ends the loop.
        if (below.y >= top && stacked_ >= count) return;
        entries_[stacked_].y = below.y + below.height;
    }
}

auto MessageList::entriesInView() -> std::pair<Entries::iterator, Entries::iterator> {
    const float bottom = -view_.innerPosition().y;
    const float top = bottom + view_.height();
    stackTo(top);
    const auto stacked = entries_.begin() + static_cast<std::ptrdiff_t>(stacked_);
    // Upper edges never fall along the stacked entries, so a binary search finds the first. A view
    // of 800 at y -250 over rows of 100 spans 250 to 1050 and yields indices 2 to 10.
    const auto first = std::partition_point(entries_.begin(), stacked,
                                            [bottom](const Entry& entry) { return entry.y + entry.height <= bottom; });
    return {first, std::find_if(first, stacked, [top](const Entry& entry) { return entry.y >= top; })};
}

void MessageList::showRowsInView() {
    const auto [first, last] = entriesInView();
    const auto firstShown = static_cast<std::size_t>(first - entries_.begin());
    const auto endShown = static_cast<std::size_t>(last - entries_.begin());
    const auto leftOut = [](const Entry& entry) { return entry.row && !entry.inScene; };
    if (firstShown < keptFirst_ || endShown > keptEnd_ || std::any_of(first, last, leftOut)) keepRowsAround(false);
    // A resize may have cut stacked_ to below keptEnd_, and the loop needs a valid y for each kept
    // entry. With a top of 0 the count alone decides.
    stackTo(0, keptEnd_);
    for (std::size_t index = keptFirst_; index < keptEnd_; ++index) {
        const Entry& entry = entries_[index];
        if (!entry.inScene) continue;
        entry.row->setY(static_cast<float>(entry.y));
        entry.row->setVisible(index >= firstShown && index < endShown);
    }
}

void MessageList::keepRowsAround(bool anywhere) {
    const float bottom = -view_.innerPosition().y - view_.height();
    // Three view heights: the view itself and one on either side.
    const float top = bottom + 3 * view_.height();
    stackTo(top);
    const auto stacked = entries_.begin() + static_cast<std::ptrdiff_t>(stacked_);
    const auto first = std::partition_point(entries_.begin(), stacked,
                                            [bottom](const Entry& entry) { return entry.y + entry.height <= bottom; });
    const auto last = std::find_if(first, stacked, [top](const Entry& entry) { return entry.y >= top; });
    const auto keptFrom = static_cast<std::size_t>(first - entries_.begin());
    const auto keptTo = static_cast<std::size_t>(last - entries_.begin());

    const std::size_t from = anywhere ? 0 : keptFirst_;
    const std::size_t to = anywhere ? entries_.size() : keptEnd_;
    for (std::size_t index = from; index < to; ++index) {
        Entry& entry = entries_[index];
        if (!entry.inScene || (index >= keptFrom && index < keptTo)) continue;
        entry.inScene = false;
        // Detaching hands the row's ownership to outOfView_, so shown_ must forget it here, or
        // dispose would take it for a row in the scene.
        std::erase(shown_, entry.row);
        outOfView_.emplace(entry.row, entry.row->detach());
    }
    for (auto entry = first; entry != last; ++entry) {
        auto waiting =
            entry->row && !entry->inScene ? outOfView_.extract(entry->row) : decltype(outOfView_)::node_type();
        // The handle is empty for placeholders and for rows that are in the scene already.
        if (!waiting) continue;
        entry->inScene = true;
        view_.addChild(std::move(waiting.mapped()));
        shown_.push_back(entry->row);
    }
    keptFirst_ = keptFrom;
    keptEnd_ = keptTo;
}

auto MessageList::nextToBuild() -> std::pair<Entries::iterator, bool> {
    const auto isPlaceholder = [](const Entry& entry) { return !entry.row; };
    const auto [first, last] = entriesInView();
    if (const auto inView = std::find_if(first, last, isPlaceholder); inView != last) return {inView, false};

    // Not below the view: a row there that is higher than its placeholder would push up what shows.
    const float ahead = -view_.innerPosition().y + 2 * view_.height();
    // This writes positions but never resizes entries_, so the iterator `last` stays valid.
    stackTo(ahead);
    const auto stacked = entries_.begin() + static_cast<std::ptrdiff_t>(stacked_);
    const auto next =
        std::find_if(last, stacked, [&](const Entry& entry) { return entry.y >= ahead || isPlaceholder(entry); });
    return {next != stacked && next->y < ahead ? next : entries_.end(), true};
}

void MessageList::buildNextRow() {
    const auto [placeholder, aboveView] = nextToBuild();
    if (placeholder == entries_.end()) return;

    std::unique_ptr<ChatRow> built = getItem(context_, placeholder->message);
    ChatRow& row = *built;
    // A row built ahead of the view is made ready to draw now, so that the frame that shows it only draws it. One
    // built in view is drawn in this very frame, whose drawing builds the same as it would here.
    if (aboveView) row.makeReadyToDraw();
    // The row is looked up again at each resize, since sorting and erasing move entries and a
    // stored reference to one would go stale.
    row.onResized([this, &row] { updateItemH(row); });
    // The row must be linked and owned by outOfView_ before resized runs, because that call may
    // already move it into the scene.
    placeholder->row = &row;
    outOfView_.emplace(&row, std::move(built));
    resized(*placeholder, row.height());
}

void MessageList::updateItemH(const ChatRow& row) {
    const auto entry =
        std::find_if(entries_.begin(), entries_.end(), [&row](const Entry& held) { return held.row == &row; });
    if (entry != entries_.end()) resized(*entry, row.height());
}

// Leaves the entry pointing at the row, so the caller has to drop the entry right after.
void MessageList::dispose(ChatRow& row) {
    if (std::erase(shown_, &row) > 0) return row.removeFromParent();
    Director::current().dispose(std::move(outOfView_.extract(&row).mapped()));
}

void MessageList::remove(const ChatMessages& removed) {
    for (const ChatMessage& message : removed) {
        // It may be among those that wait to be laid out.
        seenIds_.insert(message->id);
        const auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& held) {
            return held.message->id == message->id && held.message.kind() != ChatKind::notice;
        });
        if (entry == entries_.end()) continue;
        if (entry->row) dispose(*entry->row);
        entries_.erase(entry);
    }
    if (!removed.empty()) moveAll();
}

void MessageList::clear() {
    forEachBuiltRow([this](ChatRow& row) { dispose(row); });
    entries_.clear();
    seenIds_.clear();
    // Also discards a batch that still waits. With seenIds_ emptied, the same messages can be
    // handed over again.
    setScrollViewInfo({});
    laidOut_ = false;
    moveAll();
}

void MessageList::release() {
    // The handler captures this list, so it is taken off before the rows go.
    view_.onScroll(nullptr);
    auto rows = std::make_unique<Node>();
    for (ChatRow* row : std::exchange(shown_, {})) rows->addChild(row->detach());
    for (auto& [key, row] : std::exchange(outOfView_, {})) rows->addChild(std::move(row));
    entries_.clear();
    if (rows->childCount() > 0) UICommon::addRelease(std::move(rows));
}

// Visits rows in and out of the scene, from the bottom up; `visit` must not add or erase entries.
void MessageList::forEachBuiltRow(const std::function<void(ChatRow&)>& visit) const {
    for (const Entry& entry : entries_) {
        if (entry.row) visit(*entry.row);
    }
}

}  // namespace kingdom
