/*
 * Runs the foldable partner list at the head of the private page. The layout's events lead through
 * toggle or close to setPChatState, which resizes the panel, refreshes the header and fills the
 * rows when it unfolds. Picking a row sends a command, and its callback folds the list and tells
 * the owner through onChosen_.
 */
#include "game/chat/partner_list.h"

#include "catalog/lang.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "game/chat/friend_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "protocol/records/friends.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using UITools::getChild;

constexpr const char* kRowLayout = "chat/chatItem_3";
constexpr Size kOpenSize{750, 2000};
constexpr Size kClosedSize{750, 67};
constexpr float kArrowScale = 0.8f;

struct RowColors {
    Color marker;
    Color text;
};
constexpr RowColors kCurrentColors{kBlack, kBlack};
constexpr RowColors kReadColors{kWhite, {186, 181, 163}};
constexpr RowColors kUnreadColors{{255, 0, 0}, {255, 0, 0}};

}  // namespace

PartnerList::PartnerList(View& view, PanelUI& stu, FriendProxy& friends, std::function<void()> onChosen)
    : view_(view), panel_(stu.getChild<Widget>("pChat")), friends_(friends), onChosen_(std::move(onChosen)) {
    stu.addEvent("changeListEvent", [this] { toggle(); });
    stu.addEvent("closeListEvent", [this] { close(); });
}

void PartnerList::setVisible(bool visible) {
    panel_.setVisible(visible);
    // Folds on showing as well as on hiding, which also brings the partner's name up to date.
    close();
}

void PartnerList::toggle() {
    // Only unfolding is refused when there are no partners; an open list can still be closed.
    if (!pChatState_ && friends_.getChatFriends().empty())
        return dorv().command(GameKey::TIP, lang("friend.pChatNoMan"));
    setPChatState(!pChatState_);
}

void PartnerList::setPChatState(bool open) {
    pChatState_ = open;
    panel_.setContentSize(open ? kOpenSize : kClosedSize);
    panel_.setTouchEnabled(open);
    getChild(panel_, "listBg").setVisible(open);
    getChild(panel_, "arrow").setScaleY(open ? -kArrowScale : kArrowScale);

    // Read on every call, even if the fold does not change, so closing after a choice shows the
    // new name.
    const SCT_PcfUserInfo* partner = friends_.getChatFriend();
    getChild<Text>(panel_, "partnerName").setString(partner ? shownName(partner->name) : "");
    getChild(panel_, "choose").setVisible(!partner);
    if (open) loadPChatList();
}

void PartnerList::loadPChatList() {
    auto& list = getChild<ListView>(panel_, "partners");
    list.plus(StudioItem::sizeOf(kRowLayout), [] { return StudioItem::create(kRowLayout); });
    list.upList(friends_.getChatFriends(),
                [this](Node& row, const ChatPartner& partner) { setPChatItem(row, partner); });
}

void PartnerList::setPChatItem(Node& row, const ChatPartner& partner) {
    const bool current = partner.uid == friends_.curPFriendUid;
    // The open conversation takes its own colours even while it counts as unread.
    const RowColors colors = current                                  ? kCurrentColors
                             : friends_.getPFriendRedUid(partner.uid) ? kUnreadColors
                                                                      : kReadColors;
    getChild(row, "light").setVisible(current);
    getChild(row, "marker").setColor(colors.marker);
    for (const auto& [name, text] : {std::pair("name", partner.name), {"time", lang("dateDiff", partner.last_time)}}) {
        getChild<Text>(row, name).setString(text);
        getChild<Text>(row, name).setTextColor(colors.text);
    }
    // The uid is copied, since `partner` belongs to a temporary list that is gone by the time of
    // the click.
    getChild<Widget>(row, "pick").onClick([this, uid = partner.uid] { choose(uid); });
}

void PartnerList::choose(double uid) {
    // Folding waits for the callback; done at the click, it would read the partner before the
    // command had run.
    view_.command(FriendCommand::chatFriend, uid, view_.whileOpen([this] {
        close();
        onChosen_();
    }));
}

}  // namespace kingdom
