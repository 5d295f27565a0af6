// Red envelopes. One lives in the `card` of the chat message that posts it: `{key, status, total, num, content}`.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/random.h"
#include "catalog/conf.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "offline/rules/chat_log.h"
#include "protocol/records/activity_requests_2.h"
#include "protocol/records/red_envelope.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

using Posting = SCT_hd1309getRewardsParams;

constexpr int kEnvelopeMessage = 1309;
constexpr int kClaimLogMessage = 1313;
constexpr int kUsedUp = 1;
constexpr int kOpen = 2;
constexpr int kClaimed = 3;
constexpr int kWorld = 1;
constexpr int kAlliance = 2;
constexpr std::size_t kChangesKept = 15;
constexpr std::string_view kGone = "redEnvelope.gone";

const Channel& channelOf(int code) {
    return code == kAlliance ? kAllianceChannel : kWorldChannel;
}

int requiredChannel(const Context& context, double code) {
    if (code == kAlliance) requireAlliance(context);
    return requiredWhole(code, kWorld, kAlliance);
}

bool isEnvelopeOf(ValueView entry, double uid) {
    return entry["type"].number() == kEnvelopeMessage && entry["uid"].number() == uid && entry["card"].isObject();
}

/// A key may be a number or a text, and it is never taken for the other.
bool isKeyOf(ValueView card, const AnyValue& key) {
    const ValueView own = card["key"];
    if (const auto number = own.number()) return key.view().number() == number;
    return own.text() && key.view().text() == own.text();
}

bool hasClaimed(ValueView card, double uid) {
    const std::vector<ValueView> claims = card["content"].items();
    return std::any_of(claims.begin(), claims.end(), [uid](ValueView claim) { return claim["id"].number() == uid; });
}

int sharesLeft(ValueView card) {
    return card["num"].intOr(0) - static_cast<int>(card["content"].size());
}

/// What the claims have left of the gems. Each count is a whole number within an `int`, but their sum need not be,
/// and claims edited by hand may have taken more than there was.
double gemsLeft(ValueView card) {
    double gems = card["total"].numberOr(0);
    for (const ValueView claim : card["content"].items()) gems -= claim["total"].numberOr(0);
    return gems;
}

/// A share is at least a gem, so an envelope that has less left than a gem a share is used up.
bool canShare(ValueView card) {
    const int shares = sharesLeft(card);
    return shares >= 1 && gemsLeft(card) >= shares;
}

/// An envelope's place in the log of a channel.
struct Place {
    int channel;
    std::size_t index;

    ValueView entry(const Context& context) const { return context.stored(kChatStore)[channelOf(channel).name][index]; }
    Value& log(Context& context) const { return context.store(kChatStore)[channelOf(channel).name]; }
};

/// By sender and key, which stay when it is posted again.
Place locate(const Context& context, const Posting& posting) {
    for (Place place{requiredChannel(context, posting.type), 0}; place.entry(context).exists(); ++place.index) {
        const ValueView entry = place.entry(context);
        if (isEnvelopeOf(entry, posting.uid) && isKeyOf(entry["card"], posting.key)) return place;
    }
    refuse(kGone);
}

void replyInfo(Context& context, ValueView entry) {
    const ValueView card = entry["card"];
    const SCT_fUserInfo sender = cardOf(context, entry["uid"].numberOr(0));
    SCT_redEnvelopeList& info = context.reply(sc::redEnvelope.info);
    info = {.id = entry["id"].numberOr(0),
            .uid = sender.uid,
            .key = AnyValue(card["key"]),
            .itemId = ItemId::cash,
            .num = card["num"].numberOr(0),
            .total = card["total"].numberOr(0),
            .userInfo = {.uid = sender.uid, .name = sender.name}};
    info.status = !canShare(card) ? kUsedUp : hasClaimed(card, playerUid(context)) ? kClaimed : kOpen;
    for (const ValueView claim : card["content"].items()) {
        const double uid = claim["id"].numberOr(0);
        info.content.add(
            {.id = uid, .uid = uid, .name = cardOf(context, uid).name, .total = claim["total"].numberOr(0)});
    }
}

/// About an even share on average, and never so much that a later claim would get nothing.
int drawShare(Context& context, ValueView card) {
    require(canShare(card), kGone);
    const int shares = sharesLeft(card);
    const int gems = toInt(gemsLeft(card));
    return shares == 1 ? gems : context.random().between(1, std::min(gems / shares * 2 - 1, gems - shares + 1));
}

/// Gives the changed entry; the share is its last claim.
Value claim(Context& context, Place place, double uid) {
    const int share = drawShare(context, place.entry(context)["card"]);
    Value& card = place.log(context)[place.index]["card"];
    if (!card["content"].is_array()) card["content"] = Value::array();
    card["content"].push_back({{"id", uid}, {"total", share}});
    card["status"] = canShare(card) ? kOpen : kUsedUp;

    Value entry = place.log(context)[place.index];
    const SCT_ChatMsgInfo changed = messageOf(context, entry);
    auto& changes = context.edit(place.channel == kAlliance ? sc::chat.clubChatModify : sc::chat.chatModify);
    changes.removeIf([&](const SCT_ChatMsgInfo& earlier) { return earlier.id == changed.id; });
    changes.add(changed);
    if (changes.size() > kChangesKept) changes.erase(0);

    const Value log{{"fname", cardOf(context, uid).name}, {"num", card["content"].size()}, {"count", card["num"]}};
    post(context, channelOf(place.channel), {{"uid", uid}, {"type", kClaimLogMessage}, {"card", log}});
    return entry;
}

void sendEnvelope(Context& context, const SCT_hd1309sendParams& params) {
    const ValueView size = getConf("redEnvelope", "id", params.id);
    require(size.exists() && size["total"].number() == params.total && size["num"].number() == params.num);
    require(context.switchValue("hongBaoStatus").number() == 1, kNotAvailable);
    require(context.get(sc::user.user).level >= context.switchValue("hongBaoLv").numberOr(HUGE_VAL));
    const Channel& channel = channelOf(requiredChannel(context, params.type));
    spend(context, {.id = ItemId::cash, .count = params.total});

    const double key = context.stored(kChatStore)["lastEnvelope"].numberOr(0) + 1;
    context.store(kChatStore)["lastEnvelope"] = key;
    const Value card{
        {"key", key}, {"status", kOpen}, {"total", params.total}, {"num", params.num}, {"content", Value::array()}};
    post(context, channel, {{"uid", playerUid(context)}, {"type", kEnvelopeMessage}, {"card", card}});
}

void claimForPlayer(Context& context, const Posting& posting) {
    const Place place = locate(context, posting);
    require(!hasClaimed(place.entry(context)["card"], playerUid(context)), kAlreadyClaimed);
    require(canShare(place.entry(context)["card"]), kGone);
    const Value entry = claim(context, place, playerUid(context));
    grant(context, {.id = ItemId::cash, .count = entry["card"]["content"].back()["total"].get<double>()});
    replyInfo(context, entry);
}

void postAgain(Context& context, const Posting& posting) {
    const Place place = locate(context, posting);
    require(posting.uid == playerUid(context));
    require(canShare(place.entry(context)["card"]), kGone);
    Value& log = place.log(context);
    // The old entry stays until the new one has its id, which would otherwise be used twice. Posting may drop the
    // oldest entries of a full log, which moves it up.
    const std::size_t before = log.size();
    post(context, channelOf(place.channel), log[place.index]);
    const std::size_t dropped = before + 1 - log.size();
    if (place.index >= dropped) log.erase(place.index - dropped);
    publish(context, channelOf(place.channel));
}

}  // namespace

void claimForSpeaker(Context& context, double uid) {
    for (const int channel : {kWorld, kAlliance}) {
        for (std::size_t index = context.stored(kChatStore)[channelOf(channel).name].size(); index-- > 0;) {
            const Place place{channel, index};
            const ValueView entry = place.entry(context);
            if (!isEnvelopeOf(entry, playerUid(context))) continue;
            if (!canShare(entry["card"]) || hasClaimed(entry["card"], uid)) continue;
            claim(context, place, uid);
            return;
        }
    }
}

void addRedEnvelopeRules(Rulebook& rules) {
    rules.on(cs::huodong2::hd1309send, sendEnvelope);
    rules.on(cs::huodong2::hd1309Info, [](Context& context, const Posting& posting) {
        replyInfo(context, locate(context, posting).entry(context));
    });
    rules.on(cs::huodong2::hd1309getRewards, claimForPlayer);
    rules.on(cs::huodong2::hd1309resetMsg, postAgain);
}

}  // namespace kingdom::offline
