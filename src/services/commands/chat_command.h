#pragma once

#include <functional>
#include <string>

#include "protocol/record.h"
#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

/// Opens on a page (see `ChatPage`; an unknown one is the world's). `noHome` keeps the home screen away on closing.
inline constexpr ViewKey<int /*page*/, bool /*noHome*/> kChatView{"game.chat.ChatView"};
/// Asks why a message is reported, and calls back with the reason's code.
inline constexpr ViewKey<std::function<void(int)>> kChatBadTip{"game.chat.ChatBadTip"};
inline constexpr ViewKey<> kChatWindowView{"game.chat.ChatWindowView"};
inline constexpr ViewKey<> kUnionBatchChatView{"game.chat.UnionBatchChatView"};

/// The channels that carry red envelopes, by their codes on the wire.
enum class EnvelopeChannel { World = 1, Alliance = 2 };

namespace ChatCommand {

/// Fetches what has been said since the last answer.
inline constexpr Command<> adok{"game.chat.ChatCommand.adok"};

// `Done` fails when the words may not have reached the server: they are never sent again by the command.
inline constexpr Command<std::string, Done> chat{"game.chat.ChatCommand.chat"};
inline constexpr Command<std::string, Done> chatClub{"game.chat.ChatCommand.chatClub"};
/// Uses up a horn.
inline constexpr Command<std::string, Done> sendCrossMsg{"game.chat.ChatCommand.sendCrossMsg"};

// Each fetches the messages before the one with that id.
inline constexpr Command<double> getPublicHistory{"game.chat.ChatCommand.getPublicHistory"};
inline constexpr Command<double> getPushMesHistory{"game.chat.ChatCommand.getPushMesHistory"};
inline constexpr Command<double> getClubHistory{"game.chat.ChatCommand.getClubHistory"};
inline constexpr Command<double> getCrossHistory{"game.chat.ChatCommand.getCrossHistory"};
inline constexpr Command<double> getClubSysHistory{"game.chat.ChatCommand.getClubSysHistory"};

/// Calls back only with a translation.
inline constexpr Command<std::string /*locale*/, std::string /*text*/, std::function<void(const std::string&)>>
    getServerTrans{"game.chat.ChatCommand.getServerTrans"};
inline constexpr Command<double /*uid*/, std::string /*text*/, int /*reason*/, Done> pushBadChat{
    "game.chat.ChatCommand.pushBadChat"};
inline constexpr Command<> showBlackView{"game.chat.ChatCommand.showBlackView"};

inline constexpr Command<double /*envelopeId*/, EnvelopeChannel> sendRedEnvelopesView{
    "game.chat.ChatCommand.sendRedEnvelopesView"};
/// Fetches a posted envelope into the chat proxy's `redEnvelopesDetail`, which the next two commands show.
inline constexpr Command<double /*messageId*/, double /*uid*/, AnyValue /*key*/, EnvelopeChannel, Done>
    cs_clickRedEnvelopes{"game.chat.ChatCommand.cs_clickRedEnvelopes"};
/// Lists its claims.
inline constexpr Command<double /*messageId*/> openRedEnvelopesView{"game.chat.ChatCommand.openRedEnvelopesView"};
/// Offers it; `Done` runs once the player has claimed a share.
inline constexpr Command<double /*messageId*/, Done> redEnvelopesView{"game.chat.ChatCommand.redEnvelopesView"};

}  // namespace ChatCommand

namespace FriendCommand {

/// Fetches the conversation with that player and makes it the open one.
inline constexpr Command<double /*uid*/, Done> chatFriend{"game.friend.FriendCommand.chatFriend"};
/// Fetches it again.
inline constexpr Command<double /*uid*/, Done> chatFrFriend{"game.friend.FriendCommand.chatFrFriend"};
inline constexpr Command<double /*uid*/, std::string, Done> chatFriendSend{"game.friend.FriendCommand.chatFriendSend"};

}  // namespace FriendCommand
}  // namespace kingdom
