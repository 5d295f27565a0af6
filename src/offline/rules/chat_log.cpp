/*
 * Keeps the channel logs in the chat store and turns their entries into the message rows that the
 * client reads. A posted entry is numbered, dated and appended, the log is trimmed, and the
 * channel's rows in the state tree are then rebuilt from it. Paging back uses the same walk
 * through the log, bounded by a message id. Cards and phrases become text only when a row is
 * built, so the log keeps an entry as it was given. Code that changes a log by itself must publish
 * the channel afterwards, or the state tree goes on showing the old rows.
 */
#include "offline/rules/chat_log.h"

#include <nlohmann/json.hpp>

#include "catalog/conf.h"
#include "protocol/codec.h"
#include "protocol/public_card.h"
#include "protocol/records/club.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

// Counted for each of a channel's two lists, so the newest rows of a channel can come to 30.
constexpr std::size_t kPageLength = 15;
constexpr std::size_t kLogLength = 300;

/// The cards of children, feasts and desks in the world channel, and the alliance's battle reports.
bool inSecondList(const Channel& channel, int type) {
    // A channel is recognised by the place of its state key. The cross channel matches neither
    // test, so its second list is empty.
    if (channel.newest.place_ == kAllianceChannel.newest.place_) return type == 8;
    return channel.newest.place_ == kWorldChannel.newest.place_ && ((type >= 4 && type <= 7) || type == 707);
}

void addPageBefore(const Context& context, const Channel& channel, double id, bool secondList,
                   RecordList<SCT_ChatMsgInfo>& page) {
    // Walks the log from its newest entry back and takes up to a page of one list. The bound is
    // exclusive: with `id` 50 the first candidate is 49.
    const std::vector<ValueView> log = context.stored(kChatStore)[channel.name].items();
    std::size_t wanted = kPageLength;
    for (auto entry = log.rbegin(); entry != log.rend() && wanted > 0; ++entry) {
        if ((*entry)["id"].numberOr(0) >= id) continue;
        // An entry without a type counts as a text message and so belongs to the main list.
        if (inSecondList(channel, (*entry)["type"].intOr(kTextMessage)) != secondList) continue;
        page.add(messageOf(context, *entry));
        --wanted;
    }
    // Rows were added newest first, and the page may already hold rows of the other list, so the
    // whole page is put in order of id.
    page.sort([](const SCT_ChatMsgInfo& left, const SCT_ChatMsgInfo& right) { return left.id < right.id; });
}

/// An entry of a log, or a line of the script that becomes one.
StoreShape entryShape() {
    // The card of a red envelope, and of the line that logs a claim on one. Its gems and shares are counted out.
    const StoreShape gems = shape::whole(whole::count());
    const StoreShape claim = shape::fields({{"id", shape::number()}, {"total", gems}});
    const StoreShape card = shape::fields({{"key", shape::numberOrText()},
                                           {"status", shape::number()},
                                           {"total", gems},
                                           {"num", shape::whole(whole::count())},
                                           {"content", shape::listOf(claim)},
                                           {"fname", shape::text()},
                                           {"count", shape::number()}});
    // `channel` is read from the lines of the script, to choose the log that a line is posted to.
    return shape::fields({{"id", shape::number()},
                          {"uid", shape::number()},
                          {"type", shape::number()},
                          {"time", shape::whole(whole::timeStamp)},
                          {"msg", shape::text()},
                          {"phrase", shape::number()},
                          {"locale", shape::text()},
                          {"channel", shape::text()},
                          {"card", card}});
}

}  // namespace

StoreShape chatStoreShape() {
    const StoreShape log = shape::listOf(entryShape());
    // Keys may be absent: `reply` exists only while an answer is due, and a channel has no log
    // before its first post.
    return shape::fields({{kWorldChannel.name, log},
                          {kAllianceChannel.name, log},
                          {kCrossChannel.name, log},
                          {"people", shape::listOf(shape::record<SCT_fUserInfo>())},
                          {"script", log},
                          {"turn", shape::whole(whole::count())},
                          {"nextSpeech", shape::whole(whole::timeStamp)},
                          {"replies", shape::listOf(shape::number())},
                          {"reply", shape::fields({{"uid", shape::number()}, {"at", shape::whole(whole::timeStamp)}})},
                          {"lastEnvelope", shape::whole(whole::count())}});
}

double playerUid(const Context& context) {
    return context.get(sc::user.user).uid;
}

SCT_fUserInfo cardOf(const Context& context, double uid) {
    if (const SCT_UserInfo& player = context.get(sc::user.user); player.uid == uid) return publicCard(player);
    // A uid that is neither the player's nor in `people` gives a card that holds only that uid.
    SCT_fUserInfo card{.uid = uid};
    for (const ValueView person : context.stored(kChatStore)["people"].items()) {
        if (person["uid"].looseNumber() == uid) fromJson(person.json(), card);
    }
    return card;
}

std::string phraseText(ValueView id, ValueView locale) {
    // Without a locale the English text is taken. An id or locale that the table lacks gives an
    // empty text.
    return getConf("chatPhrase", "id", id.numberOr(0))[locale.textOr("en")].textOr("");
}

SCT_ChatMsgInfo messageOf(const Context& context, ValueView entry) {
    // A card goes before a phrase, and a phrase before plain text. The card travels as JSON inside
    // the message text.
    const std::string text = entry["card"].exists()     ? entry["card"].json()
                             : entry["phrase"].exists() ? phraseText(entry["phrase"], entry["locale"])
                                                        : entry["msg"].textOr("");
    return {.id = entry["id"].numberOr(0),
            .user = cardOf(context, entry["uid"].numberOr(0)),
            .type = entry["type"].numberOr(kTextMessage),
            .msg = text,
            .time = entry["time"].numberOr(0)};
}

void post(Context& context, const Channel& channel, Value entry) {
    Value& log = context.store(kChatStore)[channel.name];
    if (!log.is_array()) log = Value::array();
    // Numbered from the last entry, not from the length, so ids keep rising once old entries are
    // dropped: after 301 pushes out 1, the next is 302, though the log holds 300.
    entry["id"] = log.empty() ? 1 : ValueView(log.back())["id"].numberOr(0) + 1;
    entry["time"] = context.now();
    log.push_back(std::move(entry));
    // One entry came in, so dropping the oldest one keeps a full log at its length.
    if (log.size() > kLogLength) log.erase(std::size_t{0});
    publish(context, channel);
}

void publish(Context& context, const Channel& channel) {
    RecordList<SCT_ChatMsgInfo> newest;
    // Each list gets a page of its own, so a run of cards cannot push the texts out. `HUGE_VAL`
    // lies above every id and so sets no bound.
    for (const bool secondList : {false, true}) addPageBefore(context, channel, HUGE_VAL, secondList, newest);
    context.edit(channel.newest) = std::move(newest);
}

void replyOlder(Context& context, const Channel& channel, double id, bool secondList) {
    RecordList<SCT_ChatMsgInfo>& page = context.replyMore(channel.newest);
    // These rows take the place of whatever else this answer would have said of the channel.
    page = context.get(channel.newest);
    // Rows older than `id` are added from the log next, so those among the newest must go first or
    // they would appear twice. With newest rows 40 to 60 and `id` 50, rows 50 to 60 stay and the
    // page is filled from 49 down.
    page.removeIf([id](const SCT_ChatMsgInfo& message) { return message.id < id; });
    addPageBefore(context, channel, id, secondList, page);
}

void requireAlliance(const Context& context) {
    require(context.get(sc::club.memberInfo).cid != 0, "union.notMember");
}

}  // namespace kingdom::offline
