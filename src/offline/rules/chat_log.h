#pragma once

#include <string>
#include <string_view>

#include "offline/context.h"
#include "offline/store_shape.h"
#include "protocol/records/chat.h"

/// The channels of the built-in server. Each one's whole log lies in the store "chat", oldest first, as entries
/// `{id, uid, type, time}` with a text `msg`, a `phrase` and its `locale`, or a `card`. The state tree holds only its
/// newest messages, so that changes reach the client by themselves, and older ones are paged out of the log.
namespace kingdom::offline {

inline constexpr std::string_view kChatStore = "chat";
inline constexpr int kTextMessage = 1;

struct Channel {
    const char* name;
    StateKey<RecordList<SCT_ChatMsgInfo>> newest;
};

inline constexpr Channel kWorldChannel{"sev", sc::chat.sev};
inline constexpr Channel kAllianceChannel{"club", sc::chat.club};
inline constexpr Channel kCrossChannel{"kuafu", sc::chat.kuafu};

/// The store "chat": the channels' logs, and what keeps the channels alive (chat_rules.cpp, red_envelope_rules.cpp).
StoreShape chatStoreShape();

double playerUid(const Context& context);
/// The player's card, or that of one of the store's `people`.
SCT_fUserInfo cardOf(const Context& context, double uid);
/// A row of the table `chatPhrase` in one locale.
std::string phraseText(ValueView id, ValueView locale);
SCT_ChatMsgInfo messageOf(const Context& context, ValueView entry);

/// Adds an entry with the next id and the present time.
void post(Context& context, const Channel& channel, Value entry);
/// Brings the state tree up to date with the log.
void publish(Context& context, const Channel& channel);
/// Answers with a page of the messages before `id`: of the channel's main list, or of its cards or reports.
void replyOlder(Context& context, const Channel& channel, double id, bool secondList);

void requireAlliance(const Context& context);
/// Lets one of the scripted people claim a share of the player's newest open envelope, if there is one.
void claimForSpeaker(Context& context, double uid);

}  // namespace kingdom::offline
