/*
 * Sorts the messages that arrive in the state tree into one list per chat page and tells screens
 * by event which pages changed. Subscriptions made in the constructor lead each batch through
 * `takeIn`, which picks a page, inserts by id and announces once the batch is done. Changed forms
 * of messages go to a separate map instead of the lists. The lists stay in ascending id order,
 * which the lookups, the unread marks and the replacing of reposted envelopes depend on.
 */
#include "game/chat/chat_proxy.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/conf.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "game/chat/card_payload.h"
#include "gameui/kit/tools.h"
#include "protocol/records/red_envelope.h"
#include "protocol/state_tree.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

// The private page has no entry, so `announce` sends nothing for it and `reloadServerMes` passes
// it over.
constexpr std::pair<ChatPage, Event<>> kPageEvents[] = {{ChatPage::World, upChat},
                                                        {ChatPage::System, upChatSysMes},
                                                        {ChatPage::Alliance, upChatClub},
                                                        {ChatPage::Cross, upCrossChat},
                                                        {ChatPage::Reports, upChatClubSys}};

/// Two of the channels fill a second page besides their main one.
ChatPage pageOf(const ChatMessage& message) {
    switch (message.kind()) {
        case ChatKind::child:
        case ChatKind::feast:
        case ChatKind::grandFeast:
        case ChatKind::beautyFeast:
        case ChatKind::desk: return message.page == ChatPage::World ? ChatPage::System : message.page;
        case ChatKind::battleReport: return message.page == ChatPage::Alliance ? ChatPage::Reports : message.page;
        default: return message.page;
    }
}

// Binary search for the first message whose id is not below `id`, so the list must be in ascending
// order. With ids 3, 5, 9, asking for 5 gives the 5, asking for 6 gives the 9, and asking for 10
// gives the end. The result serves both as the match to check and as the place to insert.
ChatMessages::iterator placeOf(ChatMessages& list, double id) {
    return std::partition_point(list.begin(), list.end(), [id](const ChatMessage& held) { return held->id < id; });
}

bool holds(ChatMessages& list, double id) {
    const auto place = placeOf(list, id);
    return place != list.end() && (*place)->id == id;
}

// The player's uid is part of the key, so accounts that share a device dismiss notices separately.
std::string dismissedNoticeKey() {
    return "chatUnionNews_" + numberText(dorv().getProxy<PlayerProxy>().uid());
}

std::string withoutEmoji(std::string_view text) {
    std::string words;
    // Drops a brace pair that holds digits only: "a{12}b" becomes "ab". "{}" has no digit and
    // "{12" has no closing brace, so both are copied as they stand.
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t end = text[at] == '{' ? text.find_first_not_of("0123456789", at + 1) : at;
        if (end > at + 1 && end < text.size() && text[end] == '}') {
            at = end;
        } else {
            words += text[at];
        }
    }
    return words;
}

// Kinds whose `msg` is not plain text are answered before it is read as words. What is left blank
// once the emoji are gone is named as a face.
std::string wordsOf(const ChatMessage& message) {
    if (message.isEnvelope()) return lang("redEnvelope.title");
    if (message.kind() == ChatKind::invitation) return lang("union.chatInvite");
    if (message.kind() == ChatKind::mapShare) return lang("act1520_sharePos");
    const std::string words = withoutEmoji(tools::filterSpecChars(shownText(message->msg)));
    return bigFaceIn(words) || trimmed(words).empty() ? lang("chat.face") : words;
}

}  // namespace

ChatProxy::ChatProxy() {
    StateTree& state = dorv().state();
    // The reference to the list is taken once, here, while its contents are read afresh at every
    // event, so the state tree must keep the list at the same address.
    const auto follow = [&](const StateKey<Arrivals>& key, auto take, ChatPage page) {
        state.subscribe(key, *this, [this, &arrivals = state.get(key), take, page] { (this->*take)(arrivals, page); });
    };
    follow(sc::chat.sev, &ChatProxy::takeIn, ChatPage::World);
    follow(sc::chat.club, &ChatProxy::takeIn, ChatPage::Alliance);
    follow(sc::chat.kuafu, &ChatProxy::takeIn, ChatPage::Cross);
    follow(sc::chat.chatModify, &ChatProxy::takeInChanges, ChatPage::World);
    follow(sc::chat.clubChatModify, &ChatProxy::takeInChanges, ChatPage::Alliance);
    state.subscribe(sc::redEnvelope.info, *this, [this, &info = state.get(sc::redEnvelope.info)] {
        // A new copy each time, so whoever still holds the previous pointer keeps an unchanged
        // list.
        redEnvelopesDetail.info = std::make_shared<SCT_redEnvelopeList>(info);
    });
    state.subscribe(sc::chat.clubNotice, *this, [this] { update(updateChat); });
}

ChatMessages& ChatProxy::listOf(ChatPage page) {
    switch (page) {
        case ChatPage::World: return publicMes_1;
        case ChatPage::System: return publicMes_2;
        case ChatPage::Alliance: return clubMes_1;
        case ChatPage::Cross: return crossServer;
        case ChatPage::Reports: return clubMes_2;
        default: return none_;
    }
}

const ChatMessages& ChatProxy::messagesOf(ChatPage page) const {
    // The cast is sound because `listOf` only picks a member and the result goes out as const.
    return const_cast<ChatProxy*>(this)->listOf(page);
}

void ChatProxy::takeIn(const Arrivals& arrivals, ChatPage page) {
    // First ids from before the batch. An empty list leaves nothing here, and a comparison with an
    // empty optional is false, so a first load of 50 and then 40 does not pass for older history.
    // With 50 already listed, an arriving 40 does.
    std::array<std::optional<double>, kChatMax> oldest;
    for (const auto& [each, event] : kPageEvents) {
        if (!listOf(each).empty()) oldest[indexOf(each)] = listOf(each).front()->id;
    }

    std::set<ChatPage> changed;
    for (std::size_t index = 0; index < arrivals.size(); ++index) {
        ChatMessage message{arrivals.share(index), page};
        // Kept ahead of the notice filter below, because paging needs the ids of messages that are
        // not shown too.
        if (page == ChatPage::Cross && !holds(ser_crossMes, message->id))
            ser_crossMes.insert(placeOf(ser_crossMes, message->id), message);
        // Only the client may speak as the client.
        if (message.kind() == ChatKind::notice) continue;
        // Must come before `insert`, which chooses the list by `message.page`.
        message.page = pageOf(message);
        if (!insert(message)) continue;
        changed.insert(message.page);
        if (message->id < oldest[indexOf(message.page)]) getHistroyInfo(message.page) = History::Merged;
    }
    // Sent after the whole batch, so that listeners find the lists complete and hear of a page
    // once however many messages it gained.
    for (const ChatPage each : changed) announce(each);
}

bool ChatProxy::insert(const ChatMessage& message) {
    ChatMessages& list = listOf(message.page);
    // The duplicate check comes before `supersede`: the same posting delivered twice would
    // otherwise replace itself and land in the removal list. The insertion place is looked up
    // last, since `supersede` may erase from this very list.
    if (holds(list, message->id)) return false;
    if (message.isEnvelope() && !supersede(message)) return false;
    list.insert(placeOf(list, message->id), message);
    return true;
}

bool ChatProxy::supersede(const ChatMessage& envelope) {
    // An envelope whose payload cannot be read, or one on the cross-server page, is listed like an
    // ordinary message and never replaces another.
    const auto payload = readEnvelope(envelope->msg);
    if (!payload || envelope.page == ChatPage::Cross) return true;
    const auto [posting, isFirst] =
        postings_.try_emplace({envelope.page, envelope->user.uid, payload->key.json()}, envelope->id);
    if (isFirst) return true;
    // With 40 as the latest posting, a 30 from older history is refused here, whereas a 50 takes
    // over: 40 leaves the list, joins the removal list and 50 is recorded.
    if (envelope->id < posting->second) return false;

    ChatMessages& list = listOf(envelope.page);
    const double replacedId = std::exchange(posting->second, envelope->id);
    if (const auto replaced = placeOf(list, replacedId); replaced != list.end() && (*replaced)->id == replacedId) {
        (envelope.page == ChatPage::Alliance ? removeClubChat : removedPublicChat).push_back(*replaced);
        list.erase(replaced);
    }
    return true;
}

void ChatProxy::takeInChanges(const Arrivals& arrivals, ChatPage page) {
    for (std::size_t index = 0; index < arrivals.size(); ++index) {
        const ChatMessage message{arrivals.share(index), page};
        // A later change to the same message overwrites the earlier one; a change without text
        // leaves the stored form alone.
        if (!message->msg.empty()) modified_.insert_or_assign(message.key(), message);
    }
    update(upRedEnvelopesChat);
}

void ChatProxy::announce(ChatPage page) const {
    for (const auto& [each, event] : kPageEvents) {
        if (each == page) update(event);
    }
}

void ChatProxy::reloadServerMes(bool opening) {
    // The lists are cleared before the events go out, so that their listeners do not look for rows
    // that were never built.
    if (opening) {
        removedPublicChat.clear();
        removeClubChat.clear();
    }
    for (const auto& [page, event] : kPageEvents) update(event);
}

std::optional<ChatLine> ChatProxy::latestLine() const {
    // Searches from the newest end and passes over claim logs.
    const auto newest = std::find_if(publicMes_1.rbegin(), publicMes_1.rend(),
                                     [](const ChatMessage& message) { return message.kind() != ChatKind::claimLog; });
    if (newest == publicMes_1.rend()) return std::nullopt;
    return ChatLine{shownName((*newest)->user.name), wordsOf(*newest)};
}

bool ChatProxy::hasUnread(ChatPage page) const {
    const ChatMessages& list = messagesOf(page);
    // The last message has the highest id, so older history merged at the front never makes a page
    // unread.
    return !list.empty() && list.back()->id > readUpTo_[indexOf(page)];
}

void ChatProxy::markRead(ChatPage page) {
    if (hasUnread(page)) readUpTo_[indexOf(page)] = messagesOf(page).back()->id;
}

// Compares all ids instead of relying on the order of the notices. The pointer leads into the
// state tree, so use it at once and do not keep it.
const SCT_ChatMsgInfo* ChatProxy::getNewestClubNews() const {
    const SCT_ChatMsgInfo* newest = nullptr;
    for (const SCT_ChatMsgInfo& notice : dorv().state().get(sc::chat.clubNotice)) {
        if (!newest || notice.id > newest->id) newest = &notice;
    }
    return newest;
}

int ChatProxy::getCurUnionState() const {
    const SCT_ChatMsgInfo* newest = getNewestClubNews();
    // The default of -1 stands for nothing dismissed yet. Without any notice the state is 0.
    return newest && newest->id != dorv().director().store().getNumber(dismissedNoticeKey(), -1) ? 1 : 0;
}

void ChatProxy::saveCurUnionNews() {
    if (const auto* newest = getNewestClubNews()) dorv().director().store().setNumber(dismissedNoticeKey(), newest->id);
}

const ChatMessage* ChatProxy::getChatModify(const ChatMessageKey& key) const {
    const auto found = modified_.find(key);
    return found == modified_.end() ? nullptr : &found->second;
}

double ChatProxy::getDefultRedEnvelopeID() {
    return getConf("redEnvelope")[std::size_t{0}]["id"].numberOr(0);
}

ChatTranslation* ChatProxy::getChatTranInfo(const ChatMessage& message, std::string_view key) {
    const auto found = translations_.find({message.key(), std::string(key)});
    // A map entry keeps its address while others are added, so the pointer stays good as more
    // translations come in.
    return found == translations_.end() ? nullptr : &found->second;
}

void ChatProxy::pushChatTranInfo(const ChatMessage& message, std::string text, std::string_view key) {
    // Replaces an earlier translation under the same key and sets its state back to 1, so it is
    // shown again.
    translations_[{message.key(), std::string(key)}] = {.msg = std::move(text)};
}

std::vector<double> ChatProxy::getFacebaoConf() {
    std::vector<double> ids;
    for (const ValueView row : getConf("facebao").items()) ids.push_back(row["id"].numberOr(0));
    return ids;
}

}  // namespace kingdom
