#pragma once

#include <compare>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/records/chat.h"
#include "services/commands/chat_command.h"

/// A chat message, the page that it belongs to, and the codes that its text may hold.
namespace kingdom {

enum class ChatPage { World = 1, System, Alliance, Cross, Private, Reports };
inline constexpr int kChatMax = 6;

/// The page's place in an array of all pages.
constexpr std::size_t indexOf(ChatPage page) {
    return static_cast<std::size_t>(page) - 1;
}

constexpr EnvelopeChannel envelopeChannelOf(ChatPage page) {
    return page == ChatPage::Alliance ? EnvelopeChannel::Alliance : EnvelopeChannel::World;
}

/// The points at which the waits for sending and for older messages are tracked.
constexpr int sendTrackingPoint(ChatPage page) {
    constexpr int kPoints[kChatMax] = {4, 0, 5, 6, 7, 0};
    return kPoints[indexOf(page)];
}
constexpr int historyTrackingPoint(ChatPage page) {
    constexpr int kPoints[kChatMax] = {100, 100, 101, 102, 0, 101};
    return kPoints[indexOf(page)];
}

/// The `type` of a message. Every other code is a text too.
namespace ChatKind {
inline constexpr int notice = -1;  ///< made by the client
inline constexpr int text = 1;
inline constexpr int child = 4;
inline constexpr int feast = 5;
inline constexpr int grandFeast = 6;
inline constexpr int desk = 7;
inline constexpr int battleReport = 8;
inline constexpr int beautyFeast = 707;
inline constexpr int envelope = 1309;
inline constexpr int envelopeUnclaimed = 1310;
inline constexpr int envelopeClaimed = 1311;
inline constexpr int claimLog = 1313;
inline constexpr int invitation = 1426;
inline constexpr int mapShare = 1520;
}  // namespace ChatKind

/// Tells a message from all others: its id does so only within its channel or conversation.
struct ChatMessageKey {
    ChatPage page = ChatPage::World;
    double partner = 0;
    double id = 0;

    auto operator<=>(const ChatMessageKey&) const = default;
};

/// Cheap to copy: the record is shared, and never null.
struct ChatMessage {
    std::shared_ptr<const SCT_ChatMsgInfo> record;
    ChatPage page = ChatPage::World;
    double partner = 0;  ///< of a private conversation
    double chatId = 0;   ///< the message that a client notice follows

    const SCT_ChatMsgInfo* operator->() const { return record.get(); }
    ChatMessageKey key() const { return {page, partner, record->id}; }
    int kind() const;
    bool isEnvelope() const;
    /// What orders the rows of a page.
    double sortId() const { return kind() == ChatKind::notice ? chatId : record->id; }
};

/// Oldest first.
using ChatMessages = std::vector<ChatMessage>;

/// The longest message, in characters.
inline constexpr std::size_t kInputMax = 150;

/// A player's name, the player's own included, fit to be shown: one short line of valid UTF-8, with at most
/// `segments::kMostMarks` marks on a letter, which give way to the letters after it where the line is too short.
std::string shownName(std::string_view name);
/// Another player's text, valid and cut where no honest one ends, so that no row outgrows the screen by far, with at
/// most `segments::kMostMarks` marks on a letter, and without the characters that would turn it round
/// (`utf8::isSteering`) or that no font has (`utf8::isNoncharacter`).
std::string shownText(std::string_view text);

std::string bigFaceCode(double id);
/// What stands between the brackets of a big-face code, "#A[7]"; nothing for any other text.
std::optional<std::string_view> checkBigFace(std::string_view text);
/// The face that a text shows: that of the last of its words which is a code with a number.
std::optional<int> bigFaceIn(std::string_view text);

/// `digits` must be nothing else.
std::string emojiPath(std::string_view digits);
std::string bigFacePath(double id);

/// The time of day, after the date unless that is today's.
std::string showTimeStamp2(double time);

}  // namespace kingdom
