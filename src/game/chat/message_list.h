#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/chat/chat_row.h"

namespace kingdom {

class ScrollView;

/// The rows of one page, the newest at the bottom. A message is first a placeholder, a gap of a fixed height, and
/// gets its row when it comes into view, or a little before: a frame that builds no row in view builds the next one
/// above the view, where the list goes as it is scrolled back, so that the row is there when it comes into view.
/// Only the rows in view and within a view's height of it are in the scene, those out of view hidden, so a frame
/// costs the same however long the list is. They are chosen again only when the view reaches a row or a placeholder
/// that they leave out, so that a list that scrolls changes its tree once in a view's height rather than at every
/// row, and its frames are written again in place in between.
class MessageList {
public:
    static constexpr float kPlaceholderHeight = 100;

    MessageList(ScrollView& view, RowContext& context);
    MessageList(const MessageList&) = delete;
    MessageList& operator=(const MessageList&) = delete;

    ScrollView& view() const { return view_; }
    /// Told how far the list is pulled down beyond its top, after every move; less than 0 when it is not.
    void onOverPull(std::function<void(float distance)> handler) { overPullHandler_ = std::move(handler); }

    /// Hands the page its messages; nothing is laid out yet.
    void setScrollViewInfo(ChatMessages messages);
    bool hasMessages() const { return hasMessages_; }
    /// Adds a placeholder for each message that it has not seen. False when nothing has been handed over since the last
    /// time.
    bool loadScrollView();
    /// Builds one row, if any is to be built: the lowest placeholder in view, or else the nearest above the view
    /// within a view's height, which is also made ready to draw. One a frame, so that no frame waits on more than one
    /// row.
    void buildNextRow();

    /// Takes these messages' rows out for good. The client's notice stays, whichever message it follows.
    void remove(const ChatMessages& removed);
    /// Back to an empty list that has never been laid out.
    void clear();
    /// Hands all rows to the gradual release; the list is not used afterwards.
    void release();

    void forEachBuiltRow(const std::function<void(ChatRow&)>& visit) const;
    /// Placeholders included.
    std::size_t rowCount() const { return entries_.size(); }

private:
    struct Entry {
        ChatMessage message;
        // A sum of the heights below, which are floats: in a double it comes out exact in whatever order they are
        // added, so a row stands where stacking every one from the bottom would put it.
        double y = 0;
        float height = kPlaceholderHeight;
        ChatRow* row = nullptr;  // null for a placeholder
        bool inScene = false;
    };
    using Entries = std::vector<Entry>;

    void scrollSort();
    /// Fits the content to the rows, which are stacked from the bottom up again as they are looked at. What lies lowest
    /// stays where it is.
    void moveAll();
    /// The entry has taken another height: what lies above it moves, and is placed again when it is looked at.
    void resized(Entry& entry, float height);
    /// Places the entries from the bottom up until one begins at `top` or higher, and at least the first `count`.
    void stackTo(double top, std::size_t count = 0);
    void updateItemH(const ChatRow& row);
    std::pair<Entries::iterator, Entries::iterator> entriesInView();
    /// The placeholder whose row is to be built, if any, and whether it lies above the view.
    std::pair<Entries::iterator, bool> nextToBuild();
    void showRowsInView();
    /// Puts the built rows within a view's height of the view into the scene, and takes the others out. `anywhere`
    /// looks for those to take out among all the entries, after the entries have changed, and not only among those
    /// kept before.
    void keepRowsAround(bool anywhere);
    void dispose(ChatRow& row);

    ScrollView& view_;
    RowContext& context_;
    std::function<void(float)> overPullHandler_;

    ChatMessages chatVo_;  // until it has been laid out
    bool isNew_ = false;
    bool hasMessages_ = false;
    bool laidOut_ = false;
    std::unordered_set<double> seenIds_;
    Entries entries_;  // from the bottom up
    // Those below stand where they should; a row that is built moves all above it, of which most are never looked at.
    std::size_t stacked_ = 0;
    double contentHeight_ = 0;
    // The entries whose built rows are in the scene, from the first to before the last.
    std::size_t keptFirst_ = 0;
    std::size_t keptEnd_ = 0;
    std::vector<ChatRow*> shown_;
    std::unordered_map<const ChatRow*, std::unique_ptr<Node>> outOfView_;
};

}  // namespace kingdom
