#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/string_tools.h"
#include "engine/ui/layout.h"
#include "game/chat/chat_message.h"
#include "gameui/common/text_wrap.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom {

class ChatProxy;
class ChatRow;
class View;

inline constexpr float kChatRowWidth = 750;

/// The item layouts of the rows. Each is built once and copied for every row after it: building the nodes from the
/// layout's description took about half of making a row.
class RowItems {
public:
    /// The layout's root, without a parent, as `StudioItem::create` gives it.
    std::unique_ptr<Widget> make(std::string_view layoutName);

private:
    StringMap<std::unique_ptr<Widget>> built_;
};

/// How far from the left edge of its list each page's rows may reach.
using RowRooms = std::array<float, kChatMax>;

/// What the rows of one opening share.
struct RowContext {
    View& view;
    ChatProxy& chat;
    bool isOpenPushBadChat = false;
    /// The whole list's width but where buttons float over the right end of the list, which no row reaches under.
    RowRooms rowRoom = [] {
        RowRooms whole;
        whole.fill(kChatRowWidth);
        return whole;
    }();
    /// The cards built so far that count down. They add themselves.
    std::vector<Weak<ChatRow>> poolFeastItems;
    std::vector<Weak<ChatRow>> poolGoverItems;
    /// Of this opening, whose canvas and language stay as they are.
    RowItems items;
    /// Of the words of messages with pictures, in the bubbles' font.
    UICommon::TokenWidths bubbleWords;
};

/// One message as its list shows it. Each kind is a subclass, which fills an item layout and takes its height.
class ChatRow : public Layout {
public:
    const ChatMessage& mData() const { return mData_; }

    /// Tells the list that the row has taken another height.
    void onResized(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

    // What has happened outside. Each concerns some kinds only.
    virtual void showChanged(const ChatMessage& /*changed*/) {}
    virtual void refreshReportButton() {}
    virtual void refreshSeats() {}
    virtual void refreshCountdown() {}

protected:
    ChatRow(RowContext& context, ChatMessage message, std::string_view layoutName);

    template <class T = Node>
    T& part(std::string_view path) {
        return UITools::getChild<T>(*this, path);
    }
    /// A row draws as the box that it is, its parts being its children: no kind of row draws anything of its own.
    bool drawsAsRecorded() const final { return true; }
    void setHeight(float height) { setContentSize({kChatRowWidth, height}); }
    /// How far from the left edge of the list the row's parts may reach.
    float room() const { return context_.rowRoom[indexOf(mData_.page)]; }
    void reportResize() const { callHandler(resizeHandler_); }
    /// Wraps a callback so that it does nothing once the row has left its list or the screen has closed.
    std::function<void()> whileListed(std::function<void()> callback);

    RowContext& context_;
    ChatMessage mData_;

private:
    std::function<void()> resizeHandler_;
};

/// The row for a message of any kind, whatever it holds.
std::unique_ptr<ChatRow> getItem(RowContext& context, const ChatMessage& message);

}  // namespace kingdom
