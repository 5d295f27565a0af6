/*
 * Builds the chat screen's parts in using_, wires them to one another, and takes them down again
 * in used(). Every change of page goes through mSelectTab, which switches the list, the buttons
 * around it and the input bar together. Typed words and tapped theme faces both end in sendOnPage,
 * which picks the command by the page shown. Words whose send failed wait in unsent_ until their
 * page is on show. Timers keep the countdowns, the private conversation and the lists up to date
 * while the screen is open.
 */
#include "game/chat/chat_view.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/activity/activity_ids.h"
#include "game/activity/activity_proxy.h"
#include "game/chat/sender_row.h"
#include "gameui/common/dialogs.h"
#include "gameui/common/formats.h"
#include "gameui/common/screen_frame.h"
#include "gameui/common/text_fitting.h"
#include "gameui/common/timers.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/club.h"
#include "protocol/records/friends.h"
#include "services/commands/home_command.h"
#include "services/commands/social_command.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "services/time_proxy.h"
#include "services/tracking.h"
#include "services/union_proxy.h"
#include "tolmmvc/game_key.h"

namespace kingdom {
namespace {

constexpr double kPollSeconds = 5;
// sendOnPage wants at least one of these in the bag before a message goes to the cross-server
// page. It only checks the count and takes nothing away.
constexpr double kHornItem = 270;
constexpr Size kBannerPlatePadding{50, 38};  // beside the name, and the plate's whole height
/// The notice button's title may take more of its button than a button's title usually does.
constexpr float kNoticeTitleWidth = 180;
/// The buttons that stand at the top right of a page's list, each on its page.
constexpr std::pair<ChatPage, std::string_view> kListTopButtons[] = {{ChatPage::World, "blackBtn"},
                                                                     {ChatPage::Alliance, "newsBtn"}};
/// Between such a button and the top of the list below it.
constexpr float kListTopButtonGap = 4;
/// The buttons that float over the right end of a page's list, one above the other.
constexpr std::pair<ChatPage, std::string_view> kColumnButtons[] = {{ChatPage::World, "redBox"},
                                                                    {ChatPage::Alliance, "redBox"},
                                                                    {ChatPage::Alliance, "reportBox"},
                                                                    {ChatPage::Alliance, "batchBox"}};
/// Between the rows and such a button.
constexpr float kColumnGap = 8;

/// Battle reports are offered during an alliance siege, unless both sieges are still being prepared.
bool getIsOpenUnionSys() {
    // Being open and being prepared are separate questions, each asked of both sieges. If only the
    // first siege exists and it is in preparation, the last test finds one of two and the reports
    // are still offered.
    const ActivityProxy& activities = dorv().getProxy<ActivityProxy>();
    const auto isOpen = [&](double id) { return activities.findActivity(ActivityType::siege, id) != nullptr; };
    const auto isPreparing = [&](double id) {
        return activities.getAnyActTime(ActTime::yueTime, ActivityType::siege, id).has_value();
    };
    return (isOpen(ActivityId::siege) || isOpen(ActivityId::secondSiege)) &&
           !(isPreparing(ActivityId::siege) && isPreparing(ActivityId::secondSiege));
}

/// True at the first opening of a day, which it notes.
bool getIsPushSysBadChat() {
    KeyValueStore& store = dorv().director().store();
    // The uid is part of the key, so each account on a device has its own note of the day.
    const std::string key = "pushSysBadChat_" + numberText(dorv().getProxy<PlayerProxy>().uid());
    const std::string today = dorv().getProxy<TimeProxy>().today();
    if (store.getString(key) == today) return false;
    store.setString(key, today);
    return true;
}

bool mayBatchChat() {
    // Without a member record the answer is no, and a switch that has no number counts as off.
    const SCT_SMemberInfo* member = dorv().getProxy<UnionProxy>().memberInfo();
    return member && UnionProxy::isMengZhu(member->post) && switchValue("batchPrivateChat").numberOr(0) > 0;
}

/// Lowers the top of the list to below the button, so that no message lies under it.
void endBelow(ScrollView& list, const Node& button) {
    // Both boxes must be in the same parent's coordinates. With a list from y 100 to 900 and a
    // button whose lower edge is at 860, the new top is 856 and the height 756. A button that
    // already stands clear above the list changes nothing.
    const Rect box = list.boundingBox();
    const float top = button.boundingBox().y - kListTopButtonGap;
    if (top < box.y + box.height) list.setContentSize({box.width, std::max(0.0f, top - box.y)});
}

/// The room that a button takes in its parent, with the title that hangs below it.
Rect withTitle(const Node& button) {
    Rect box = button.boundingBox();
    // A child's box is in the button's own coordinates, so the button's transform brings it into
    // the parent's before the two are united.
    for (const Node* part : button.children()) box = box.united(button.transform().apply(part->boundingBox()));
    return box;
}

void refreshCards(const std::vector<Weak<ChatRow>>& pool, bool onlyTime) {
    // The pool holds weak references, and a card that is gone is skipped. With onlyTime the seats
    // are left alone, which suits the tick of every second.
    for (const Weak<ChatRow>& card : pool) {
        if (card && !onlyTime) card->refreshSeats();
        if (card) card->refreshCountdown();
    }
}

}  // namespace

// The number is checked before the cast, so 0 or anything above kChatMax opens the world's page.
ChatView::ChatView(int page, bool noHome)
    : firstPage_(page >= 1 && page <= kChatMax ? static_cast<ChatPage>(page) : ChatPage::World), noHome_(noHome) {}

// The order matters. The switches and the friend state are read first because the parts are built
// from them, and every part must exist before the first mSelectTab, which reaches into the pages,
// the input bar, the partner list and the envelope button.
void ChatView::using_(ChatProxy& chat, FriendProxy& friends, BagProxy& bag) {
    chat_ = &chat;
    friends_ = &friends;
    bag_ = &bag;
    stu_ = &root().add<PanelUI>("chat.chatView", true);
    mFriendState_ = friends.mFriendModelState();
    isOpenBlack_ = switchValue("blacklist").isSet();
    isOpenUnionSys_ = getIsOpenUnionSys();

    initTopBar();
    initPages();
    initInput();
    addPageEvents();
    keepListsClearOfTheirButtons();
    // Has to exist before the rows are measured, since keepRowsClearOfTheColumn asks it whether it
    // is offered.
    envelopeButton_.emplace(stu_->getChild<Widget>("redBox"));
    keepRowsClearOfTheColumn();
    // Strong, because no page is on show yet: if private chat was asked for but is locked, the
    // world's page opens instead. The tab bar therefore scrolls to the page really shown, not to
    // firstPage_.
    mSelectTab(firstPage_, true);
    tabs().mScrollTab(pages().shown());

    UICommon::resetDialogClosePos(stu_, &stu_->getChild<ImageView>("unionBg"), &stu_->getChild<Button>("closeUnion"));
    resetUnionNews();
    openMSchedule();
    chat.reloadServerMes(true);
    pages().upPFriendChat();
    chat.update(upWhenChatPageOpen, false);
}

// Counterpart of using_: it sends the same signal with true where using_ sent false. With noHome_
// set, the home page is not asked for.
void ChatView::used() {
    command(HomeCommand::openUsedHomeCheck);
    UICommon::clearRes(*this);
    chat_->update(upWhenChatPageOpen, true);
    pages().release();
    if (!noHome_) command(GameKey::showHomePage);
}

void ChatView::initTopBar() {
    Node& resources = stu_->getChild("res");
    UICommon::showResData(*this, &resources);
    UICommon::resMainPos(&resources, &stu_->getChild("top"));
    stu_->addEvent("close", [this] { onBack(); });
}

// The close button comes here as well, so both ways out hide the screen and then send upChatClub.
bool ChatView::onBack() {
    hideSelf();
    chat_->update(upChatClub);
    return true;
}

void ChatView::initPages() {
    const bool crossOpen = dorv().getProxy<GobalSwitchProxy>().isOpenCrossChat();
    std::vector<ChatPage> offered{ChatPage::World, ChatPage::System, ChatPage::Alliance};
    if (crossOpen) offered.push_back(ChatPage::Cross);
    // A locked private chat still gets its tab, and a tap on it explains the lock in mSelectTab.
    // Only the absent state leaves the tab out.
    if (mFriendState_ != FriendProxy::ModelState::Absent) offered.push_back(ChatPage::Private);
    offered.push_back(ChatPage::Reports);
    tabs_.emplace(*stu_, offered, [this](ChatPage page) { mSelectTab(page); });

    const bool reporting = switchValue("isPushBadChat").isSet();
    // The row context and the tabs are handed to ChatPages, so both have to be built before it.
    rows_.emplace(RowContext{*this, *chat_, reporting});
    // The order of the two operands counts: getIsPushSysBadChat notes the day as soon as it is
    // called, and with reporting off the day must not be used up.
    pages_.emplace(*stu_, *rows_, *friends_, tabs(), ChatPages::Options{crossOpen, reporting && getIsPushSysBadChat()});
    // sendPushMesData raises these two signals once the feasts' or the desks' data have come, and
    // the cards then redraw their seats too.
    on(refreshAllFeastItems, [this] { refreshCards(rows_->poolFeastItems, false); });
    on(refreshAllGoverItems, [this] { refreshCards(rows_->poolGoverItems, false); });
}

void ChatView::initInput() {
    input_.emplace(*stu_);
    partners_.emplace(*this, *stu_, *friends_, [this] { pages().upPFriendChat(); });
    // A small emoji only joins the words being typed. A theme face is a message of its own, sent
    // at once, without tracking marks and without being given back on failure.
    emoji_.emplace(*stu_, EmojiPanel::Handlers{[this](const std::string& code) { input().append(code); },
                                               [this](const std::string& code) { sendOnPage(code, Tracking::Off); }});

    // On touch-down: the touch ends the editing, and the bar drops from under the finger before it lifts.
    stu_->getChild<Widget>("send").onTouch([this](TouchPhase phase) {
        if (phase == TouchPhase::Began) sendTyped();
    });
    stu_->addEvent("emoji", [this] {
        partners().close();
        input().setEmojiState(!input().isEmojiOpen());
    });
    stu_->addEvent("Downemoji", [this] { input().setEmojiState(false); });
}

void ChatView::addPageEvents() {
    Button& notice = stu_->getChild<Button>("newsBtn");
    // The button's own fitting is turned off in favour of the width set on the next line.
    notice.setFitsTitle(false);
    UICommon::setMaxWidthForText2(&notice.title(), kNoticeTitleWidth, 1);

    stu_->addEvent("blackEvent", [this] { command(ChatCommand::showBlackView); });
    stu_->addEvent("unionNews", [] { dorv().show(kChatWindowView); });
    stu_->addEvent("clubChatEvent", [] { dorv().show(kUnionBatchChatView); });
    stu_->addEvent("clubSysEvent", [this] {
        mSelectTab(ChatPage::Reports);
        tabs().mScrollTab(ChatPage::Reports);
    });
    // The notice is saved first, and the banner is then decided afresh from the proxy's state.
    stu_->addEvent("closeUnion", [this] {
        chat_->saveCurUnionNews();
        resetUnionNews();
    });
    on(updateChat, [this] { resetUnionNews(); });
    // Without battle reports the batch button moves down or up into their place, so the column has
    // no hole.
    if (!isOpenUnionSys_) stu_->getChild("batchBox").setY(stu_->getChild("reportBox").y());
}

void ChatView::openMSchedule() {
    Scheduler& scheduler = dorv().director().scheduler();
    scheduler.every(*this, kPollSeconds, [this] { poll(); });
    // Between fetches only the countdowns change, so this tick leaves the seats as they are.
    scheduler.every(*this, 1, [this] {
        refreshCards(rows_->poolFeastItems, true);
        refreshCards(rows_->poolGoverItems, true);
    });
    scheduler.everyFrame(*this, [this](double) { pages().refresh(); });
}

void ChatView::poll() {
    command(ChatCommand::adok);
    const SCT_PcfUserInfo* partner = friends_->getChatFriend();
    // One reload at a time. If an answer takes 12 seconds, the polls 5 and 10 seconds after the
    // request skip the reload and the one at 15 sends again. Without a partner the flag is not
    // touched, because the first operand already ends the test.
    if (!partner || std::exchange(reloadingPartner_, true)) return;
    const auto reloaded = [this] {
        reloadingPartner_ = false;
        pages().upPFriendChat();
    };
    // Both outcomes must clear the flag, or a single failure would stop the reloads for the rest
    // of this opening.
    command(FriendCommand::chatFrFriend, partner->uid, whileOpen(reloaded, [this] { reloadingPartner_ = false; }));
}

// A weak selection of the locked page shows the toast and leaves the present page as it is.
// Otherwise pages().show must come before giveBackWaitingWords, which compares with the page
// shown, and showPageControls before resetUnionNews, because the former hides the banner that the
// latter may bring back.
void ChatView::mSelectTab(ChatPage page, bool isStrong) {
    if (page == ChatPage::Private && mFriendState_ != FriendProxy::ModelState::Usable) {
        toast("friend.pChatOpenTip");
        if (!isStrong) return;
        page = ChatPage::World;
    }
    tabs().highlight(page);
    pages().show(page);
    showPageControls(page);
    if (page == ChatPage::System) sendPushMesData();
    if (page == ChatPage::Alliance) resetUnionNews();
    giveBackWaitingWords();
}

void ChatView::keepListsClearOfTheirButtons() {
    for (const auto& [page, name] : kListTopButtons) {
        // Where the blacklist is off its button stays hidden, and the world's list keeps its full
        // height.
        if (page == ChatPage::World && !isOpenBlack_) continue;
        endBelow(stu_->getChild<ScrollView>(fmt::format("scollView{}", static_cast<int>(page))), stu_->getChild(name));
    }
}

void ChatView::keepRowsClearOfTheColumn() {
    const auto isOffered = [this](std::string_view button) {
        if (button == "redBox") return envelopeButton().isOffered();
        return button == "reportBox" ? isOpenUnionSys_ : mayBatchChat();
    };
    // Goes by what is offered in this opening, not by what is visible, since the buttons come and
    // go with the page. A page with several buttons keeps the smallest room: a list at x 10 and a
    // button at x 640 leave 640 - 10 - 8 = 622.
    for (const auto& [page, name] : kColumnButtons) {
        if (!isOffered(name)) continue;
        const Rect list = stu_->getChild(fmt::format("scollView{}", static_cast<int>(page))).boundingBox();
        float& room = rows_->rowRoom[indexOf(page)];
        room = std::min(room, withTitle(stu_->getChild(name)).x - list.x - kColumnGap);
    }
}

// Sets each control on every change, so nothing is left over from the page before. The input bar
// is hidden on the same two pages where sendOnPage refuses without a word.
void ChatView::showPageControls(ChatPage page) {
    const bool alliance = page == ChatPage::Alliance;
    envelopeButton().showOn(page);
    partners().setVisible(page == ChatPage::Private);
    input().setVisible(page != ChatPage::System && page != ChatPage::Reports);
    stu_->getChild("blackBtn").setVisible(page == ChatPage::World && isOpenBlack_);
    stu_->getChild("newsBtn").setVisible(alliance);
    stu_->getChild("reportBox").setVisible(alliance && isOpenUnionSys_);
    stu_->getChild("batchBox").setVisible(alliance && mayBatchChat());
    stu_->getChild("unionBg").setVisible(false);
}

void ChatView::resetUnionNews() {
    Node& banner = stu_->getChild("unionBg");
    // Only state 1 looks for a notice, and there may still be none; in both cases the banner is
    // hidden.
    const SCT_ChatMsgInfo* notice = chat_->getCurUnionState() == 1 ? chat_->getNewestClubNews() : nullptr;
    banner.setVisible(notice != nullptr);
    if (!notice) return;
    showSender(banner, notice->user, notice->user);
    // The name must be filled in before it is measured. A name 120 wide gets a plate of 170 by 38.
    const float nameWidth = UITools::getChild(banner, "nameBg/txt").width();
    UITools::getChild(banner, "nameBg")
        .setContentSize({nameWidth + kBannerPlatePadding.width, kBannerPlatePadding.height});
    auto& words = UITools::getChild<Text>(banner, "notice");
    words.setAlignedToStart(true);
    words.setString(shownText(notice->msg));
}

// The flag is set on the first call and never reset, so the data are asked for once in the life of
// this view, however often the system page is selected.
void ChatView::sendPushMesData() {
    if (std::exchange(sysRefresh_, true)) return;
    const UniverseProxy& functions = dorv().getProxy<UniverseProxy>();
    const auto fetchDesks = [this, &functions] {
        if (!functions.sysFuncOpen(FunctionId::government)) return;
        command(GovernmentCommand::refreshListInfo, whileOpen([this] { chat_->update(refreshAllGoverItems); }));
    };
    // A closed feast function does not hold up the desks, which have their own test inside
    // fetchDesks.
    if (!functions.sysFuncOpen(FunctionId::feast)) return fetchDesks();
    const auto feastsFetched = [this, fetchDesks] {
        chat_->update(refreshAllFeastItems);
        fetchDesks();
    };
    // The desks are asked for after the feasts, and also when the feasts could not be had.
    command(FeastCommand::getInfoByChat, whileOpen(feastsFetched, fetchDesks));
}

void ChatView::sendTyped() {
    partners().close();
    // Big faces come from the panel alone, where they have to be unlocked.
    if (checkBigFace(input().text())) input().setEditBoxMes("");
    const std::string text = input().text();
    if (UICommon::checkNone(text)) return toast("chat.kong");
    input().curEditBoxSetFunc(InputBar::State::Resting);
    // Words that may not have reached the server come back to be sent again, unless the player has typed since.
    const Unsent unsent{pages().shown(), text};
    // The box is emptied only if the message was accepted for sending. After a refusal, such as a
    // missing horn, the words stay where they are.
    if (sendOnPage(text, Tracking::On, [this, unsent] { giveBack(unsent); })) input().setEditBoxMes("");
}

void ChatView::giveBack(Unsent unsent) {
    // The words are queued even when their page is on show, so there is a single path by which
    // they return.
    unsent_.push_back(std::move(unsent));
    giveBackWaitingWords();
}

void ChatView::giveBackWaitingWords() {
    // On another page a tap on send would carry them to a channel they were not meant for.
    std::erase_if(unsent_, [this](const Unsent& unsent) {
        if (unsent.page != pages().shown()) return false;
        input().putBack(unsent.words);
        return true;
    });
}

// True means that a command was issued, not that the message arrived; a later failure is told
// through `failed` alone. The system and report pages refuse silently, the other refusals with a
// toast.
bool ChatView::sendOnPage(const std::string& text, Tracking tracking, Done::Callback failed) {
    const ChatPage page = pages().shown();
    const SCT_PcfUserInfo* partner = friends_->getChatFriend();
    if (page == ChatPage::System || page == ChatPage::Reports) return false;
    const bool lacksHorn = page == ChatPage::Cross && bag_->getItemCountById(kHornItem) <= 0;
    if (lacksHorn || (page == ChatPage::Private && !partner)) {
        toast(lacksHorn ? "chat.no_laba" : "friend.pChatNoUid");
        return false;
    }

    // Captures by value, because for a private message it runs again after this function has
    // returned.
    const auto mark = [tracking, page](const char* phase) {
        if (tracking == Tracking::On) dorv().command(SetCommand::dadian_command0311, sendTrackingPoint(page), phase);
    };
    // The world's wait is marked once its message is on its way, the other channels' just before.
    if (page != ChatPage::World) mark(kTrackStart);
    switch (page) {
        case ChatPage::World: command(ChatCommand::chat, text, whileOpen({}, failed)); break;
        case ChatPage::Alliance: command(ChatCommand::chatClub, text, whileOpen({}, failed)); break;
        case ChatPage::Cross: command(ChatCommand::sendCrossMsg, text, whileOpen({}, failed)); break;
        // Only the private page gets this far, as the system and report pages returned above. The
        // partner is not null either, since its absence was refused before.
        default:
            command(FriendCommand::chatFriendSend, partner->uid, text,
                    whileOpen([this] { pages().upPFriendChat(); }, failed).after([mark] { mark(kTrackEnd); }));
    }
    if (page == ChatPage::World) mark(kTrackStart);
    return true;
}

}  // namespace kingdom
