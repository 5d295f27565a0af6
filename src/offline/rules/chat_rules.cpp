// The chat: the channels, private conversations, reports, translation, and the people who keep it all alive.

#include <algorithm>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/random.h"
#include "base/string_tools.h"
#include "base/utf8.h"
#include "catalog/conf.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "offline/rules/chat_log.h"
#include "protocol/records/banquet.h"
#include "protocol/records/club.h"
#include "protocol/records/friends.h"
#include "protocol/records/hanlin.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

constexpr const Channel* kChannels[] = {&kWorldChannel, &kAllianceChannel, &kCrossChannel};
constexpr std::size_t kMaxCharacters = 150;
constexpr int kHornItem = 270;
constexpr double kSecondListType = 2;
constexpr int kReportReasons = 4;
// The least time between two lines. Speech is driven by requests, so a quiet client hears nothing
// until its next one.
constexpr double kSecondsBetweenSpeeches = 40;
constexpr double kSecondsToReply = 4;

// Passes the text through unchanged or fails the request. Bytes below the blank are refused, which
// rules out line breaks and tabs. Only a text made of blanks alone, or an empty one, gets a
// message of its own.
const std::string& requiredText(const std::string& text) {
    const bool plain = std::none_of(text.begin(), text.end(), [](unsigned char byte) { return byte < ' '; });
    require(plain && utf8::isValid(text) && utf8::length(text) <= kMaxCharacters);
    require(!trimmed(text).empty(), "chat.kong");
    return text;
}

void say(Context& context, const Channel& channel, const SCT_ChatMsg& params) {
    post(context, channel, {{"uid", playerUid(context)}, {"msg", requiredText(params.msg)}});
}

void sendChat(Context& context) {
    for (const Channel* channel : kChannels) {
        // A channel without a log keeps the rows that its state already has; publishing it would
        // replace them with an empty list.
        if (!context.stored(kChatStore)[channel->name].exists()) continue;
        publish(context, *channel);
        context.send(channel->newest);
    }
    const auto sendIfSet = [&context](const auto& key) {
        if (context.has(key)) context.send(key);
    };
    sendIfSet(sc::chat.clubNotice);
    sendIfSet(sc::club.memberInfo);
    sendIfSet(sc::friends.pclist);
    sendIfSet(sc::friends.sltip);
}

/// The store's `script` is spoken a line at a time, round and round.
void speak(Context& context) {
    const ValueView chat = context.stored(kChatStore);
    const std::size_t lines = chat["script"].size();
    // At most one line is spoken for a request, however long the pause before it was.
    if (lines == 0 || context.now() < chat["nextSpeech"].numberOr(0)) return;
    const std::size_t turn = static_cast<std::size_t>(std::max(0, chat["turn"].intOr(0))) % lines;
    // Copied, so that the line stays usable while the store is changed below.
    const Value line = *chat["script"][turn].get();
    context.store(kChatStore)["turn"] = turn + 1;
    context.store(kChatStore)["nextSpeech"] = context.now() + kSecondsBetweenSpeeches;

    claimForSpeaker(context, ValueView(line)["uid"].numberOr(0));
    // A line whose channel is none of the three is posted nowhere, but it has still used up its
    // turn.
    for (const Channel* channel : kChannels) {
        if (ValueView(line)["channel"].text() == channel->name) post(context, *channel, line);
    }
}

void addPrivateLine(Context& context, double partner, double speaker, const std::string& text) {
    // The conversation is kept under the partner, whoever speaks, so both sides' lines land in one
    // list. `speaker` tells them apart.
    SCT_Spclist& partners = context.edit(sc::friends.pclist);
    SCT_PcfUserInfo* card = partners.hy.findBy(&SCT_PcfUserInfo::uid, partner);
    // Fails for a uid that is in neither list, before any conversation is created for it.
    required(card ? card : partners.qj.findBy(&SCT_PcfUserInfo::uid, partner), "friend.pChatNoUid").last_time =
        context.now();

    auto& conversations = context.edit(sc::friends.fllist);
    SCT_Sfllist* found = conversations.find(partner);
    // The first line to or from a partner opens the conversation.
    auto& lines = (found ? *found : conversations.add({.id = partner})).sllist;
    lines.add({.id = lines.empty() ? 1 : lines.back().id + 1, .uid = speaker, .msg = text, .time = context.now()});
}

void sendPrivately(Context& context, const SCT_Sfschat& params) {
    addPrivateLine(context, params.fuid, playerUid(context), requiredText(params.msg));
    // There is room for one awaited answer. Writing to a second partner before the first has
    // answered replaces the first, and writing again to the same one starts the wait anew.
    context.store(kChatStore)["reply"] = {{"uid", params.fuid}, {"at", context.now() + kSecondsToReply}};
}

/// The partner who was written to last answers with one of the store's `replies`.
void replyPrivately(Context& context) {
    const ValueView chat = context.stored(kChatStore);
    // With no answer due the time reads as `HUGE_VAL`, which is never reached.
    if (context.now() < chat["reply"]["at"].numberOr(HUGE_VAL)) return;
    const double partner = chat["reply"]["uid"].numberOr(0);
    const int choice = context.random().between(0, static_cast<int>(chat["replies"].size()) - 1);
    const std::string text = phraseText(chat["replies"][static_cast<std::size_t>(choice)], {});
    // Erased before the text is tested, so a phrase without a text drops the answer instead of
    // trying again at each request. The partner and the text have been taken out of the store by
    // now.
    context.store(kChatStore).erase("reply");
    if (text.empty()) return;

    addPrivateLine(context, partner, partner, text);
    auto& tips = context.edit(sc::friends.sltip);
    // One tip for each partner is enough, however many lines are unread; reading the conversation
    // removes it.
    if (!tips.findBy(&SCT_Ssltip::fuid, partner)) tips.add({.fuid = partner});
}

void readConversation(Context& context, const SCT_CSfuidtype& params) {
    context.edit(sc::friends.sltip).removeIf([&](const SCT_Ssltip& tip) { return tip.fuid == params.fuid; });
}

enum class Script { Latin, Cyrillic, Han, Hangul };

/// What the texts of each locale are written in; the others write in Latin letters.
constexpr std::pair<std::string_view, Script> kScripts[] = {
    {"ru", Script::Cyrillic}, {"zh_cn", Script::Han}, {"zh_tw", Script::Han}, {"kor", Script::Hangul}};
// A locale in neither list has no known script, and for it `isWrittenFor` is false whatever the
// text.
constexpr std::string_view kLatinLocales[] = {"de", "en", "es", "fr", "it", "nl", "pl", "pt", "tr", "vn"};

std::optional<Script> scriptOfLocale(std::string_view locale) {
    for (const auto& [name, script] : kScripts) {
        if (name == locale) return script;
    }
    if (std::find(std::begin(kLatinLocales), std::end(kLatinLocales), locale) != std::end(kLatinLocales))
        return Script::Latin;
    return std::nullopt;
}

/// The script of a letter of those scripts; none for digits, signs, blanks and faces.
std::optional<Script> scriptOf(char32_t code) {
    // Both ends of a range belong to it.
    const auto within = [code](char32_t first, char32_t last) { return code >= first && code <= last; };
    if (within('A', 'Z') || within('a', 'z') || within(0xC0, 0x24F) || within(0x1E00, 0x1EFF)) return Script::Latin;
    if (within(0x400, 0x4FF)) return Script::Cyrillic;
    if (within(0x3400, 0x4DBF) || within(0x4E00, 0x9FFF)) return Script::Han;
    if (within(0x1100, 0x11FF) || within(0x3130, 0x318F) || within(0xAC00, 0xD7AF)) return Script::Hangul;
    return std::nullopt;
}

/// Whether the text is already written as the locale writes: in its letters, but for the Latin words (names, "VIP",
/// "OK") that a chat in any script borrows. A text of borrowed words alone is not.
bool isWrittenFor(std::string_view text, std::string_view locale) {
    const auto wanted = scriptOfLocale(locale);
    if (!wanted) return false;
    bool own = false;
    bool borrowed = false;
    for (const char32_t code : utf8::decode(text)) {
        const auto script = scriptOf(code);
        // Digits, signs and faces speak neither for nor against a locale.
        if (!script) continue;
        if (script == wanted) {
            own = true;
        } else if (script == Script::Latin) {
            borrowed = true;
        } else {
            // One letter of a third script settles it. If the locale itself writes in Latin
            // letters, any letter of another script ends up here.
            return false;
        }
    }
    // For "ru", Cyrillic words with "VIP" among them pass, "VIP" alone does not, and "123" passes
    // because it has no letters at all. For "en", "VIP" counts as the locale's own.
    return own || !borrowed;
}

/// The phrase table stands in for a translation service. A text that the table does not hold and that is already
/// written as the reader's language is written comes back as it is.
void translate(Context& context, const SCT_content& params) {
    const std::string text = params.content.text();
    for (const ValueView phrase : getConf("chatPhrase").items()) {
        const auto fields = phrase.fields();
        // A row that lacks the wanted language is passed over, and the search goes on to the rows
        // after it.
        const auto wanted = phrase[params.lang.text()].text();
        // The text is compared with every field of the row, so the language it was written in need
        // not be known. It must match a field exactly, and the first such row wins.
        if (wanted &&
            std::any_of(fields.begin(), fields.end(), [&](const auto& field) { return field.second.text() == text; })) {
            context.reply(sc::chat.interpret).content = *wanted;
            return;
        }
    }
    require(!text.empty() && isWrittenFor(text, params.lang.text()), "chat.noTranslation");
    context.reply(sc::chat.interpret).content = text;
}

/// Whoever has been reported falls silent.
void takeReport(Context& context, const SCT_chatReport& params) {
    // The reason is checked for its range but not kept.
    requiredWhole(params.type, 1, kReportReasons);
    require(params.bUid != playerUid(context));
    Value kept = Value::array();
    // Builds the script anew without the reported person's lines. What they have already said
    // stays in the logs. The stored turn is left as it is, since `speak` wraps it to the new
    // length.
    for (const ValueView line : context.stored(kChatStore)["script"].items()) {
        if (line["uid"].number() != params.bUid) kept.push_back(*line.get());
    }
    context.store(kChatStore)["script"] = std::move(kept);
}

void addChannelRules(Rulebook& rules) {
    rules.on(cs::chat::sev, [](Context& context, const SCT_ChatMsg& params) { say(context, kWorldChannel, params); });
    rules.on(cs::chat::club, [](Context& context, const SCT_ChatMsg& params) {
        requireAlliance(context);
        say(context, kAllianceChannel, params);
    });
    rules.on(cs::chat::kuafu, [](Context& context, const SCT_ChatMsg& params) {
        require(context.switchValue("isOpenCrossChat").isSet(), kNotAvailable);
        spend(context, {.id = kHornItem, .count = 1}, "chat.no_laba");
        say(context, kCrossChannel, params);
    });

    const auto paging = [](const Channel& channel) {
        // The handler keeps a reference to the channel, so only a channel that outlives the
        // rulebook may be passed, such as the constants of chat_log.h.
        return [&channel](Context& context, const SCT_ChatHistoryType& params) {
            replyOlder(context, channel, params.id, params.type == kSecondListType);
        };
    };
    rules.on(cs::chat::sevhistory, paging(kWorldChannel));
    rules.on(cs::chat::clubhistory, paging(kAllianceChannel));
    // This request carries an id but no list type, and the channel has only its main list.
    rules.on(cs::chat::kuafuhistory,
             [](Context& context, const SCT_ChatId& params) { replyOlder(context, kCrossChannel, params.id, false); });
}

}  // namespace

void addChatRules(Rulebook& rules) {
    rules.declareStore(kChatStore, chatStoreShape());
    rules.at(Moment::Login, sendChat);
    rules.at(Moment::BeforeRequest, speak);
    rules.at(Moment::BeforeRequest, replyPrivately);
    addChannelRules(rules);
    rules.on(cs::chat::interpret, translate);
    rules.on(cs::chat::report, takeReport);

    rules.on(cs::friends::fschat, sendPrivately);
    rules.on(cs::friends::frchat, readConversation);
    // Like `frchat` this clears the partner's tip, but it also sends the conversations.
    rules.on(cs::friends::ffchat, [](Context& context, const SCT_CSfuidtype& params) {
        readConversation(context, params);
        context.send(sc::friends.fllist);
    });

    // What the cards show of feasts and desks.
    rules.on(cs::jiulou::jlInfo, [](Context& context) { context.send(sc::jiulou.yhshow); });
    rules.on(cs::boite::jlInfo, [](Context& context) { context.send(sc::boite.yhshow); });
    rules.on(cs::hanlin::listinfo, [](Context& context) { context.send(sc::hanlin.ting); });
}

}  // namespace kingdom::offline
