/*
 * Turns the chat's commands into server requests and gives the hub the chat screen and its
 * dialogs. installChat defines the commands group by group. Most handlers fill in a parameter
 * record and pass the caller's Done on to `send`, so the caller learns how the request ended. A
 * history request also marks its page in ChatProxy for as long as it is under way. Answers are not
 * passed to the callbacks as arguments: the code that needs one reads it from a proxy or from the
 * hub's state.
 */
#include "shell/chat/chat.h"

#include "catalog/lang.h"
#include "game/chat/chat_proxy.h"
#include "game/chat/chat_view.h"
#include "game/chat/friend_proxy.h"
#include "protocol/records/activity_requests_2.h"
#include "protocol/records/banquet.h"
#include "protocol/records/friends.h"
#include "protocol/records/hanlin.h"
#include "protocol/records/user.h"
#include "services/commands/home_command.h"
#include "services/commands/social_command.h"
#include "services/tracking.h"
#include "shell/chat/chat_dialogs.h"
#include "shell/home/elsewhere.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

/// The `type` of a history request: the channel's main page, or the one that is split off it.
constexpr double kMainHistory = 1;
constexpr double kSecondHistory = 2;

// Reports kTrackEnd for the tracking point once the request has come back. Sending and history
// share it and differ in the point that they pass.
Done endingWait(int point) {
    return [point] { dorv().command(SetCommand::dadian_command0311, point, kTrackEnd); };
}

/// Holds further requests of the page back until this one has been answered, with messages or without.
Done awaitingHistory(ChatPage page) {
    using History = ChatProxy::History;
    // A reference into the proxy, not a copy. The callbacks below read and write the page's state
    // through it after this function has returned, so the element must stay where it is until the
    // request ends.
    History& history = dorv().getProxy<ChatProxy>().getHistroyInfo(page);
    history = History::Asked;
    // Resets the state only if it is still Asked. Handling the answer may have moved it on, and
    // that newer value has to survive.
    const auto release = [&history] {
        if (history == History::Asked) history = History::Idle;
    };
    // `after` runs its argument first, so the check below still sees the state as the answer left
    // it. Still Asked means that nothing came to change it, which is shown as "no more messages".
    // Were `release` to run earlier, Asked would already be Idle and the tip would never appear.
    return endingWait(historyTrackingPoint(page)).releasing(release).after([&history] {
        if (history == History::Asked && dorv().isActivate(kChatView))
            dorv().command(GameKey::TIP, lang("chat_nomore_msg"));
    });
}

void defineSending(Hub& hub) {
    // Makes the handler of one sending command. Request and page are captured by value because the
    // handler outlives this function. The tracked wait ends before the caller's `done` runs.
    const auto posting = [](Request<SCT_ChatMsg> request, ChatPage page) {
        return [=](const std::string& text, const Done& done) {
            send(request, {.msg = text}, done.after(endingWait(sendTrackingPoint(page))));
        };
    };
    hub.define(ChatCommand::chat, posting(cs::chat::sev, ChatPage::World));
    hub.define(ChatCommand::chatClub, posting(cs::chat::club, ChatPage::Alliance));
    hub.define(ChatCommand::sendCrossMsg, posting(cs::chat::kuafu, ChatPage::Cross));

    // On a slow line, polls would pile up ahead of what the player does.
    const auto polling = std::make_shared<bool>(false);
    // The exchange sets the flag and gives its old value: the first poll finds false and goes out,
    // and one that follows before the answer finds true and is dropped. The flag is shared, since
    // the handler and the Done of the request must see the same one. If it were not cleared, no
    // further poll would be sent.
    hub.define(ChatCommand::adok, [polling] {
        if (!std::exchange(*polling, true)) send(cs::user::adok, {}, Done().releasing([polling] { *polling = false; }));
    });
}

// World and System share one request, Alliance and Reports another, and `type` tells the pages
// apart. getPushMesHistory, for example, sends sevhistory with type 2 and marks the System page.
void defineHistory(Hub& hub) {
    const auto paging = [](Request<SCT_ChatHistoryType> request, double type, ChatPage page) {
        return [=](double id) { send(request, {.id = id, .type = type}, awaitingHistory(page)); };
    };
    hub.define(ChatCommand::getPublicHistory, paging(cs::chat::sevhistory, kMainHistory, ChatPage::World));
    hub.define(ChatCommand::getPushMesHistory, paging(cs::chat::sevhistory, kSecondHistory, ChatPage::System));
    hub.define(ChatCommand::getClubHistory, paging(cs::chat::clubhistory, kMainHistory, ChatPage::Alliance));
    hub.define(ChatCommand::getClubSysHistory, paging(cs::chat::clubhistory, kSecondHistory, ChatPage::Reports));
    // This history is not split, so its request carries no `type`.
    hub.define(ChatCommand::getCrossHistory,
               [](double id) { send(cs::chat::kuafuhistory, {.id = id}, awaitingHistory(ChatPage::Cross)); });
}

// The answer is looked up in the hub's state when the request succeeds; `show` then gets the
// translated text.
void translate(const std::string& locale, const std::string& text, std::function<void(const std::string&)> show) {
    send(cs::chat::interpret, {.content = text, .lang = locale}, [show = std::move(show)] {
        // It is taken out, so that an answer which brings none does not pass for a repeat of this one.
        SCT_interpretinfo* result = dorv().state().find(sc::chat.interpret);
        // `show` is not called if there is no record, if this answer did not bring `content`, or
        // if the text is empty.
        if (!result || !wasReceived(*result, &SCT_interpretinfo::content) || result->content.empty()) return;
        if (show) show(std::exchange(result->content, {}));
    });
}

// Clears the last envelope before asking, so that a dialog cannot show it in place of the new one.
// The channel is stored before `done` runs, because the dialogs opened from there build their own
// requests with it.
void clickEnvelope(double messageId, double uid, const AnyValue& key, EnvelopeChannel channel, const Done& done) {
    EnvelopeDetail& detail = dorv().getProxy<ChatProxy>().redEnvelopesDetail;
    detail.info = nullptr;
    send(cs::huodong2::hd1309Info, {.uid = uid, .key = key, .chatId = messageId, .type = static_cast<double>(channel)},
         done.after([&detail, channel] { detail.channel = channel; }));
}

void defineFriendCommands(Hub& hub) {
    // The friend's uid is in the proxy before `done` runs, so whatever the caller opens can
    // already read it.
    hub.define(FriendCommand::chatFriend, [&hub](double uid, const Done& done) {
        send(cs::friends::ffchat, {.fuid = uid},
             done.after([&hub, uid] { hub.getProxy<FriendProxy>().curPFriendUid = uid; }));
    });
    hub.define(FriendCommand::chatFrFriend,
               [](double uid, const Done& done) { send(cs::friends::frchat, {.fuid = uid}, done); });
    hub.define(FriendCommand::chatFriendSend, [](double uid, const std::string& text, const Done& done) {
        send(cs::friends::fschat, {.fuid = uid, .msg = text}, done);
    });
}

void defineCardData(Hub& hub) {
    // The second request goes out when the first has succeeded, and it carries `done`, so the
    // caller hears of success after both. A failure of the first has to be passed on by hand, as
    // `done` was not given to it.
    hub.define(FeastCommand::getInfoByChat, [](const Done& done) {
        send(cs::jiulou::jlInfo, {}, {[done] { send(cs::boite::jlInfo, {}, done); }, [done] { done.fail(); }});
    });
    hub.define(GovernmentCommand::refreshListInfo, [](const Done& done) { send(cs::hanlin::listinfo, {}, done); });
}

void defineDestinations(Hub& hub) {
    leadElsewhere(hub, RankCommand::showRoleView, "chat.profile");
    leadElsewhere(hub, FeastCommand::goto_, "iconOpen_title_6");
    leadElsewhere(hub, FeastCommand::gotoBeautyFeast, "feast_name_3");
    leadElsewhere(hub, GovernmentCommand::comein, "iconOpen_title_8");
    leadElsewhere(hub, MarryCommand::checkSonMarry, "chat.marriage");
    leadElsewhere(hub, UnionCommand::enterUnion, "iconOpen_title_11");
    // Written out because `joined` needs an answer: no union can be joined from here, so the
    // caller is told of a failure at once and does not wait.
    hub.define(UnionCommand::openUnionInfo, [](double, const Done& joined) {
        showElsewhere("iconOpen_title_11");
        joined.fail();
    });
    leadElsewhere(hub, Act1520Command::gotoMapFromChat, "act1520_sharePos");
    leadElsewhere(hub, ChatCommand::showBlackView, "chat.blackBtn");
    leadElsewhere(hub, kChatWindowView, "Alliance.Announcement");
    leadElsewhere(hub, kUnionBatchChatView, "batchChat.title");
}

}  // namespace

void installChat(Hub& hub) {
    // The results are dropped. The calls are there so that both proxies exist before a command or
    // the screen needs them.
    hub.getProxy<ChatProxy>();
    hub.getProxy<FriendProxy>();

    defineSending(hub);
    defineHistory(hub);
    hub.define(ChatCommand::getServerTrans, translate);
    hub.define(ChatCommand::pushBadChat, [](double uid, const std::string& text, int reason, const Done& done) {
        send(cs::chat::report, {.bUid = uid, .msg = text, .type = static_cast<double>(reason)}, done);
    });
    hub.define(ChatCommand::cs_clickRedEnvelopes, clickEnvelope);
    defineFriendCommands(hub);
    defineCardData(hub);
    defineDestinations(hub);
    hub.define(HomeCommand::openUsedHomeCheck, [&hub] { hub.command(HomeCommand::updateHomeUI); });
    hub.defineView<ChatView>(kChatView);
    installChatDialogs(hub);
}

}  // namespace kingdom
