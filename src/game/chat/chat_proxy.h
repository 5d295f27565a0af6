#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/chat/chat_message.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

struct SCT_redEnvelopeList;

// The list of a page, or its removal list, has changed.
inline constexpr Event<> upChat{"upChat"};
inline constexpr Event<> upChatSysMes{"upChatSysMes"};
inline constexpr Event<> upChatClub{"upChatClub"};
inline constexpr Event<> upCrossChat{"upCrossChat"};
inline constexpr Event<> upChatClubSys{"upChatClubSys"};
/// A changed red envelope has arrived.
inline constexpr Event<> upRedEnvelopesChat{"upRedEnvelopesChat"};
/// An alliance notice has arrived.
inline constexpr Event<> updateChat{"updateChat"};

// Sent by the chat screen.
inline constexpr Event<bool /*closed*/> upWhenChatPageOpen{"upWhenChatPageOpen"};
inline constexpr Event<> refreshAllFeastItems{"refreshAllFeastItems"};
inline constexpr Event<> refreshAllGoverItems{"refreshAllGoverItems"};
inline constexpr Event<> upChatBadItems{"upChatBadItems"};

/// A message in plain words, for a ticker.
struct ChatLine {
    std::string name;
    std::string text;
};

struct ChatTranslation {
    int state = 1;  ///< 1 while it is shown in place of the message
    std::string msg;
};

/// The posted envelope that the player has tapped last.
struct EnvelopeDetail {
    std::shared_ptr<const SCT_redEnvelopeList> info;  ///< null when the server has sent none
    EnvelopeChannel channel = EnvelopeChannel::World;
};

/// The messages of the public channels, sorted into the chat's pages, and what the player has done with them.
/// The server sends a few at a time and the proxy keeps them all: screens see a change by the length of a list.
class ChatProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.chat.ChatProxy";

    /// Where a page stands in fetching older messages.
    enum class History { Idle, Asked, Merged };

    ChatProxy();

    ChatMessages publicMes_1;  ///< world
    ChatMessages publicMes_2;  ///< system: the cards of children, feasts and desks
    ChatMessages clubMes_1;    ///< alliance
    ChatMessages clubMes_2;    ///< battle reports
    ChatMessages crossServer;
    /// Every cross-server message as the server sent it, those that are not shown included, each once, oldest first.
    /// The server pages its history by these.
    ChatMessages ser_crossMes;
    /// Envelopes that have been posted again. The screen empties a list once their rows have gone.
    ChatMessages removedPublicChat;
    ChatMessages removeClubChat;
    EnvelopeDetail redEnvelopesDetail;

    /// Empty for the private page, which is the friend proxy's.
    const ChatMessages& messagesOf(ChatPage page) const;
    /// The messages from whose first the page's older history is asked for.
    const ChatMessages& historyOf(ChatPage page) const {
        return page == ChatPage::Cross ? ser_crossMes : messagesOf(page);
    }
    /// The screen sets `Merged` back once it has laid the older messages out.
    History& getHistroyInfo(ChatPage page) { return history_[indexOf(page)]; }
    /// Sends the events of all pages. For a screen that has no rows yet, `opening` drops the removal lists first.
    void reloadServerMes(bool opening);
    /// The newest message of the world page.
    std::optional<ChatLine> latestLine() const;

    // Unread messages

    bool getSysMesChatRed() const { return hasUnread(ChatPage::System); }
    bool getUnionChatRed() const { return hasUnread(ChatPage::Alliance); }
    bool getCrossChatRed() const { return hasUnread(ChatPage::Cross); }
    void saveSysMesChatRed() { markRead(ChatPage::System); }
    void saveUnionChatRed() { markRead(ChatPage::Alliance); }
    void saveCrossChatRed() { markRead(ChatPage::Cross); }

    // The alliance notice

    const SCT_ChatMsgInfo* getNewestClubNews() const;
    /// 1 until the player has dismissed the newest.
    int getCurUnionState() const;
    void saveCurUnionNews();

    // Red envelopes

    /// The changed form of a message; null while there is none.
    const ChatMessage* getChatModify(const ChatMessageKey& key) const;
    bool isRedEnvelopesGeted(const ChatMessageKey& key) const { return claimed_.contains(key); }
    void setRedEnvelopesGeted(const ChatMessageKey& key) { claimed_.insert(key); }
    static double getDefultRedEnvelopeID();

    // Reports and translations

    bool isBadChat(const ChatMessage& message) const { return reported_.contains(message.key()); }
    void pushBadChat(const ChatMessage& message) { reported_.insert(message.key()); }
    /// The stored entry itself, or null.
    ChatTranslation* getChatTranInfo(const ChatMessage& message, std::string_view key);
    void pushChatTranInfo(const ChatMessage& message, std::string text, std::string_view key);

    /// The ids of the theme faces.
    static std::vector<double> getFacebaoConf();

private:
    using Arrivals = RecordList<SCT_ChatMsgInfo>;

    ChatMessages& listOf(ChatPage page);
    /// `page` is the channel's main one.
    void takeIn(const Arrivals& arrivals, ChatPage page);
    void takeInChanges(const Arrivals& arrivals, ChatPage page);
    /// False when it is known already.
    bool insert(const ChatMessage& message);
    /// Leaves only the latest posting of an envelope in its list. False when that is not this one.
    bool supersede(const ChatMessage& envelope);
    void announce(ChatPage page) const;
    bool hasUnread(ChatPage page) const;
    void markRead(ChatPage page);

    std::array<History, kChatMax> history_{};
    std::array<double, kChatMax> readUpTo_{};
    std::map<ChatMessageKey, ChatMessage> modified_;
    /// The id of an envelope's latest posting, by page, sender and key.
    std::map<std::tuple<ChatPage, double, std::string>, double> postings_;
    std::set<ChatMessageKey> claimed_;
    std::set<ChatMessageKey> reported_;
    std::map<std::pair<ChatMessageKey, std::string>, ChatTranslation> translations_;
    ChatMessages none_;
};

}  // namespace kingdom
