/*
 * Feeds the six message lists of the chat panel and keeps their dots, jump button and history
 * requests in step. Events lead to the up methods, which mostly compare the number of messages
 * with the number last handed over and pass a changed set on through handOver. Each refresh then
 * lets the visible list load what it was given and build a further row. type_, set by show,
 * decides which page refresh, pull and the envelope updates act on. The world page holds new
 * messages back behind a dot until the player jumps to them.
 */
#include "game/chat/chat_pages.h"

#include <algorithm>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/chat/chat_proxy.h"
#include "game/chat/chat_tabs.h"
#include "game/chat/friend_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "services/player_proxy.h"
#include "services/tracking.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using History = ChatProxy::History;

/// How far the world page is scrolled up before the jump button shows.
constexpr float kJumpDistance = 300;
/// A pull beyond the one asks for older messages, and the next may come once it is back within the other.
constexpr float kPullToAsk = 100;
constexpr float kPullToRearm = 80;

// The order must follow ChatPage, as indexOf picks the entry. The empty private one is never sent,
// because pull returns before it gets that far.
constexpr Command<double> kHistoryCommands[kChatMax] = {ChatCommand::getPublicHistory,
                                                        ChatCommand::getPushMesHistory,
                                                        ChatCommand::getClubHistory,
                                                        ChatCommand::getCrossHistory,
                                                        {/* private */},
                                                        ChatCommand::getClubSysHistory};

/// The channels whose tabs show a dot.
struct UnreadDot {
    ChatPage page;
    bool (ChatProxy::*isDue)() const;
    void (ChatProxy::*markRead)();
};
// World, private and reports are absent, so upDot does nothing for them; the private dot is set in
// upPFriendChat.
constexpr UnreadDot kUnreadDots[] = {{ChatPage::System, &ChatProxy::getSysMesChatRed, &ChatProxy::saveSysMesChatRed},
                                     {ChatPage::Alliance, &ChatProxy::getUnionChatRed, &ChatProxy::saveUnionChatRed},
                                     {ChatPage::Cross, &ChatProxy::getCrossChatRed, &ChatProxy::saveCrossChatRed}};

// The notice has no id of its own, only -1. chatId takes its place in sortId, so a notice that
// follows message 57 sorts by 57.
ChatMessage makeNotice(double chatId) {
    const SCT_ChatMsgInfo notice{
        .id = -1, .user = {.uid = -1}, .type = ChatKind::notice, .msg = tools::setLangForConf("chat.badMesTip")};
    return {.record = std::make_shared<SCT_ChatMsgInfo>(notice), .chatId = chatId};
}

}  // namespace

ChatPages::ChatPages(PanelUI& stu, RowContext& context, FriendProxy& friends, ChatTabs& tabs, Options options)
    : context_(context),
      chat_(context.chat),
      friends_(friends),
      tabs_(tabs),
      options_(options),
      jumpButton_(stu.getChild("jump")),
      jumpDot_(stu.getChild("jump/red")),
      emptyNotice_(stu.getChild<Text>("noChat")) {
    for (int page = 1; page <= kChatMax; ++page) {
        auto& made = lists_[page - 1] =
            std::make_unique<MessageList>(stu.getChild<ScrollView>(fmt::format("scollView{}", page)), context);
        made->onOverPull([this](float distance) { pull(distance); });
    }
    stu.addEvent("jump", [this] { jump(); });
    // Comes last because the handlers reach into lists_, which the loop above fills.
    listen();
}

void ChatPages::listen() {
    View& view = context_.view;
    // The qualifier is needed where a method shares the event's name, since inside the class the
    // method hides it.
    view.on(kingdom::upChat, [this] { upChat(); });
    view.on(upChatSysMes, [this] { upPage(ChatPage::System); });
    view.on(upChatClub, [this] { upPage(ChatPage::Alliance); });
    view.on(upCrossChat, [this] { upPage(ChatPage::Cross); });
    view.on(upChatClubSys, [this] { upPage(ChatPage::Reports); });
    view.on(kingdom::upPFriendChat, [this] { upPFriendChat(); });
    view.on(kingdom::upRedEnvelopesChat, [this] { upRedEnvelopesChat(); });
    view.on(upChatBadItems,
            [this] { list(ChatPage::World).forEachBuiltRow([](ChatRow& row) { row.refreshReportButton(); }); });
}

void ChatPages::show(ChatPage page) {
    // Must be set before upDot and upRedEnvelopesChat below: the one marks a page read only if it
    // is type_, the other walks the rows of type_.
    type_ = page;
    for (const auto& each : lists_) {
        ScrollView& view = each->view();
        view.scrollTo(view.innerPosition(), 0);
        view.setVisible(&view == &list(page).view());
    }
    // A pull made on the page before must not block the first one on this page.
    refreshHis_ = false;
    emptyNotice_.setString(lang(page == ChatPage::Reports ? "tip.noReport" : "tip.noChat"));
    upDot(page);
    upRedEnvelopesChat();
}

void ChatPages::refresh() {
    MessageList& shown = list(type_);
    // The position falls below 0 as the player scrolls up: at -350 the button shows, at -200 only
    // if new messages wait.
    const bool scrolledUp = shown.view().innerPosition().y <= -kJumpDistance;
    jumpButton_.setVisible(type_ == ChatPage::World && (scrolledUp || isShowRed_));
    jumpDot_.setVisible(isShowRed_);

    History& history = chat_.getHistroyInfo(type_);
    // loadScrollView stands first so that it runs whatever the history's state. Until it reports
    // true the state stays Merged, and pull, which needs Idle, asks for nothing more.
    if (shown.loadScrollView() && history == History::Merged) history = History::Idle;
    emptyNotice_.setVisible(!shown.hasMessages());
    shown.buildNextRow();
}

void ChatPages::release() {
    for (const auto& each : lists_) each->release();
}

void ChatPages::handOver(ChatPage page, ChatMessages messages) {
    // This count is what the up methods compare with later, so it is noted even when the cross
    // page is closed and its messages go no further.
    chatNum_[indexOf(page)] = messages.size();
    // The exchange empties the proxy's list of removals, so each is applied once, and before the
    // new messages are set.
    if (page == ChatPage::World) list(page).remove(std::exchange(chat_.removedPublicChat, {}));
    if (page == ChatPage::Alliance) list(page).remove(std::exchange(chat_.removeClubChat, {}));
    if (page != ChatPage::Cross || options_.isOpenXServerChat) list(page).setScrollViewInfo(std::move(messages));
}

ChatMessages ChatPages::worldMessages() {
    ChatMessages messages = chat_.publicMes_1;
    if (!options_.isPushSysBadChat) return messages;
    // The notice is kept for later calls and stays behind the message that was last when it was
    // made: after 57, then, even when 58 and 59 arrive.
    if (!sysChatData_) sysChatData_ = makeNotice(messages.empty() ? 0 : messages.back()->id);

    const double followed = sysChatData_->chatId;
    const auto before = std::find_if(messages.begin(), messages.end(),
                                     [followed](const ChatMessage& message) { return message->id == followed; });
    // 0 means that the page was empty when the notice was made, so it goes to the front. If the
    // message it follows is no longer held, it is left out.
    if (followed == 0) {
        messages.insert(messages.begin(), *sysChatData_);
    } else if (before != messages.end()) {
        messages.insert(before + 1, *sysChatData_);
    }
    return messages;
}

void ChatPages::upChat() {
    ChatMessages messages = worldMessages();
    const std::optional<std::size_t> counted = chatNum_[indexOf(ChatPage::World)];
    const bool playerSpokeLast = !messages.empty() && messages.back()->user.uid == dorv().getProxy<PlayerProxy>().uid();
    // The list is filled at once the first time, when the newest message is the player's own, or
    // when older history has been merged in.
    if (!counted || playerSpokeLast || chat_.getHistroyInfo(ChatPage::World) == History::Merged) {
        handOver(ChatPage::World, std::move(messages));
    } else if (messages.size() != counted) {
        // The count is left as it was, so the messages remain unseen by the list until jump hands
        // them over.
        isShowRed_ = true;
    }
}

void ChatPages::jump() {
    handOver(ChatPage::World, worldMessages());
    list(ChatPage::World).view().jumpToBottom();
    isShowRed_ = false;
    jumpButton_.setVisible(false);
}

void ChatPages::upPage(ChatPage page) {
    const ChatMessages& messages = chat_.messagesOf(page);
    // The size alone would miss a removal that a new message evens out: one gone and one added
    // still make 50.
    const bool removalsWait = page == ChatPage::Alliance && !chat_.removeClubChat.empty();
    if (messages.size() != chatNum_[indexOf(page)] || removalsWait) handOver(page, messages);
    upDot(page);
}

void ChatPages::upDot(ChatPage page) {
    for (const UnreadDot& dot : kUnreadDots) {
        if (dot.page != page) continue;
        // Marking comes before the dot is asked for, so the page being looked at does not light
        // its own dot.
        if (page == type_) (chat_.*dot.markRead)();
        tabs_.setBtnChatRedDot(page, (chat_.*dot.isDue)());
    }
}

void ChatPages::upPFriendChat() {
    const double partner = friends_.curPFriendUid;
    if (std::exchange(curPChatUid_, partner) != partner) {
        list(ChatPage::Private).clear();
        // Without this, changing from one conversation of 12 messages to another of 12 would look
        // like no change, and the cleared list would stay empty.
        chatNum_[indexOf(ChatPage::Private)].reset();
    }
    friends_.clearCurIdFriendmap(partner);
    ChatMessages messages = friends_.getPFriendChatList();
    if (messages.size() != chatNum_[indexOf(ChatPage::Private)]) handOver(ChatPage::Private, std::move(messages));
    tabs_.setBtnChatRedDot(ChatPage::Private, friends_.getPFriendRed());
}

/// A row that is built later looks for a change by itself.
void ChatPages::upRedEnvelopesChat() {
    list(type_).forEachBuiltRow([this](ChatRow& row) {
        if (const ChatMessage* changed = chat_.getChatModify(row.mData().key())) row.showChanged(*changed);
    });
}

void ChatPages::pull(float distance) {
    // A pull to 120 asks once; 130 or a return to 90 asks no more, and only below 80 may the next
    // pull ask again.
    if (distance < kPullToRearm) refreshHis_ = false;
    if (refreshHis_ || distance <= kPullToAsk || chat_.getHistroyInfo(type_) != History::Idle) return;
    refreshHis_ = true;
    if (type_ == ChatPage::Private) return;

    const ChatMessages& held = chat_.historyOf(type_);
    // The oldest message comes first, so an id of 1 or less there means that nothing older is
    // left. The flag is already set, so one pull gives one tip.
    if (held.empty() || held.front()->id <= 1) return dorv().command(GameKey::TIP, lang("chat_nomore_msg"));
    dorv().command(SetCommand::dadian_command0311, historyTrackingPoint(type_), kTrackStart);
    dorv().command(kHistoryCommands[indexOf(type_)], held.front()->id);
}

}  // namespace kingdom
