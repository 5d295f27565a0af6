#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/chat/chat_message.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

struct SCT_PcfUserInfo;

/// A conversation, or the news of unread ones, has arrived.
inline constexpr Event<> upPFriendChat{"upPFriendChat"};

struct ChatPartner {
    double uid = 0;
    std::string name;
    double last_time = 0;
};

/// The player's private conversations.
class FriendProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.friend.FriendProxy";

    enum class ModelState { Absent, Locked, Usable };

    FriendProxy();

    /// The partner of the open conversation; 0 for none.
    double curPFriendUid = 0;

    /// The switch "privateChatLv" is the level from which private chat may be used.
    ModelState mFriendModelState() const;
    /// The latest to have spoken first.
    std::vector<ChatPartner> getChatFriends() const;
    /// Null while no conversation is open.
    const SCT_PcfUserInfo* getChatFriend() const;
    /// The open conversation, with the kind and the sender's card that the wire leaves out.
    ChatMessages getPFriendChatList() const;

    bool getPFriendRed() const { return !unread_.empty(); }
    bool getPFriendRedUid(double uid) const { return unread_.contains(uid); }
    /// That partner's messages have been read.
    void clearCurIdFriendmap(double uid) { unread_.erase(uid); }

private:
    void takeInTips();

    std::set<double> unread_;
};

}  // namespace kingdom
