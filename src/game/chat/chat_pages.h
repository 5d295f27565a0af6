#pragma once

#include <array>
#include <memory>
#include <optional>

#include "game/chat/message_list.h"

namespace kingdom {

class ChatTabs;
class FriendProxy;
class PanelUI;
class Text;

/// The six pages of the chat screen. It hands each list its messages as the proxies' events come, keeps the unread
/// dots and the jump button, and asks for older messages when a list is pulled down.
class ChatPages {
public:
    struct Options {
        bool isOpenXServerChat = false;
        bool isPushSysBadChat = false;  ///< the client's notice is due in this opening
    };

    ChatPages(PanelUI& stu, RowContext& context, FriendProxy& friends, ChatTabs& tabs, Options options);

    ChatPage shown() const { return type_; }
    /// Its messages count as read.
    void show(ChatPage page);
    /// Once a frame: lays the page shown out and builds one of its rows.
    void refresh();
    /// Follows the open private conversation.
    void upPFriendChat();
    void release();

private:
    MessageList& list(ChatPage page) const { return *lists_[indexOf(page)]; }
    void listen();
    void handOver(ChatPage page, ChatMessages messages);

    void upChat();
    /// The proxy's world list with the client's notice.
    ChatMessages worldMessages();
    void jump();
    /// For every page but the world's and the private one.
    void upPage(ChatPage page);
    void upDot(ChatPage page);
    void upRedEnvelopesChat();
    void pull(float distance);

    RowContext& context_;
    ChatProxy& chat_;
    FriendProxy& friends_;
    ChatTabs& tabs_;
    Options options_;
    Node& jumpButton_;
    Node& jumpDot_;
    Text& emptyNotice_;

    std::array<std::unique_ptr<MessageList>, kChatMax> lists_;
    /// The length of the list that each page was last handed; nothing before the first.
    std::array<std::optional<std::size_t>, kChatMax> chatNum_;
    ChatPage type_ = ChatPage::World;
    bool isShowRed_ = false;   // others have spoken on the world page since it was laid out
    bool refreshHis_ = false;  // the pull in progress has had its answer
    double curPChatUid_ = 0;
    std::optional<ChatMessage> sysChatData_;
};

}  // namespace kingdom
