/*
 * Answers who can be chatted with in private and what was said, reading the lists from the state
 * tree at each call. Changes to the tips and conversations there are passed on as upPFriendChat,
 * so listeners read again. The partner chosen is known by curPFriendUid alone.
 */
#include "game/chat/friend_proxy.h"

#include <algorithm>

#include "protocol/public_card.h"
#include "protocol/records/friends.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/player_proxy.h"
#include "services/switch_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {

FriendProxy::FriendProxy() {
    dorv().state().subscribe(sc::friends.sltip, *this, [this] { takeInTips(); });
    dorv().state().subscribe(sc::friends.fllist, *this, [this] { update(upPFriendChat); });
}

void FriendProxy::takeInTips() {
    // Only the sender's uid is kept, and further tips add to those already noted.
    for (const SCT_Ssltip& tip : dorv().state().get(sc::friends.sltip)) unread_.insert(tip.fuid);
    update(upPFriendChat);
}

FriendProxy::ModelState FriendProxy::mFriendModelState() const {
    const auto level = dorv().getProxy<GobalSwitchProxy>().getSwitch("privateChatLv").number();
    // No level in the switches means that there is no private chat at all, which differs from a
    // level not yet reached.
    if (!level) return ModelState::Absent;
    return dorv().getProxy<PlayerProxy>().level() >= *level ? ModelState::Usable : ModelState::Locked;
}

std::vector<ChatPartner> FriendProxy::getChatFriends() const {
    const SCT_Spclist& lists = dorv().state().get(sc::friends.pclist);
    std::vector<ChatPartner> partners;
    for (const auto* list : {&lists.hy, &lists.qj}) {
        for (const SCT_PcfUserInfo& card : *list) {
            // Someone in both lists is taken from hy alone, so nobody appears twice.
            const bool listedAsFriend = list == &lists.qj && lists.hy.findBy(&SCT_PcfUserInfo::uid, card.uid);
            if (!listedAsFriend) partners.push_back({card.uid, shownName(card.name), card.last_time});
        }
    }
    // Latest first. The sort is stable, so partners with equal times keep their order, those from
    // hy before those from qj.
    std::stable_sort(partners.begin(), partners.end(), [](const ChatPartner& left, const ChatPartner& right) {
        return left.last_time > right.last_time;
    });
    return partners;
}

// Looks in hy first, as getChatFriends does, and gives null if the chosen uid is in neither list.
// Callers look the partner up afresh each time and do not keep the pointer.
const SCT_PcfUserInfo* FriendProxy::getChatFriend() const {
    const SCT_Spclist& lists = dorv().state().get(sc::friends.pclist);
    const SCT_PcfUserInfo* card = lists.hy.findBy(&SCT_PcfUserInfo::uid, curPFriendUid);
    return card ? card : lists.qj.findBy(&SCT_PcfUserInfo::uid, curPFriendUid);
}

ChatMessages FriendProxy::getPFriendChatList() const {
    const SCT_PcfUserInfo* partner = getChatFriend();
    const SCT_UserInfo* player = dorv().getProxy<PlayerProxy>().user();
    const SCT_Sfllist* conversation = dorv().state().get(sc::friends.fllist).find(curPFriendUid);
    // Any of the three may be missing, for instance before a partner is chosen, and the
    // conversation is then empty.
    if (!partner || !player || !conversation) return {};

    ChatMessages messages;
    for (const SCT_Ssllist& line : conversation->sllist) {
        const SCT_ChatMsgInfo record{.id = line.id,
                                     .user = line.uid == player->uid ? publicCard(*player) : publicCard(*partner),
                                     .type = ChatKind::text,
                                     .msg = line.msg,
                                     .time = line.time};
        messages.push_back({std::make_shared<SCT_ChatMsgInfo>(record), ChatPage::Private, curPFriendUid});
    }
    return messages;
}

}  // namespace kingdom
