// The cards of a red envelope, a map position, a child offered in marriage and an invitation to an alliance.
// One whose payload cannot be read is shown, but takes no tap.

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/chat/card_payload.h"
#include "game/chat/chat_proxy.h"
#include "game/chat/row_kinds.h"
#include "game/chat/sender_row.h"
#include "gameui/common/resources.h"
#include "gameui/common/timers.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/rich_label.h"
#include "protocol/records/club.h"
#include "protocol/records/red_envelope.h"
#include "services/commands/home_command.h"
#include "services/commands/social_command.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "services/time_proxy.h"
#include "services/union_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

// An envelope's look depends on the claimants in its payload and on the claims that the chat proxy
// has noted. A tap sends the click command; once that is done, openOrOffer reads the detail left
// in the proxy and either opens the envelope's list or offers the claim.
class EnvelopeRow final : public SenderRow {
public:
    EnvelopeRow(RowContext& context, const ChatMessage& message) : SenderRow(context, message, "chat/chatItem_6") {
        fitBubble();
        showTime();
        // An unreadable payload leaves the opened box and no tap, but the change looked up below
        // may still bring a readable one.
        if (!show(message)) {
            showLabel("chat.unreadable");
            showBox(true);
        }
        // A row that is built after a change takes it as a built row would have.
        if (const ChatMessage* changed = context.chat.getChatModify(message.key())) showChanged(*changed);
    }

    void showChanged(const ChatMessage& changed) override {
        // Once a change has brought another kind, such as 1310 or 1311, this test turns all later
        // changes away.
        if (mData_.kind() != ChatKind::envelope) return;
        mData_ = changed;
        // If the changed payload cannot be read, show returns before touching anything, so the
        // earlier label, box and tap stay.
        show(mData_);
    }

private:
    static constexpr const char* kOpenedBox = "assetsRes/res/chat/hongBao/box02.png";
    static constexpr const char* kClosedBox = "assetsRes/res/package/itemicon/14235.png";

    /// False, with nothing changed, when the payload cannot be read.
    bool show(const ChatMessage& message) {
        const auto payload = readEnvelope(message->msg);
        if (!payload) return false;
        const double uid = dorv().getProxy<PlayerProxy>().uid();
        listsPlayer_ = std::count(payload->claimants.begin(), payload->claimants.end(), uid) > 0;
        showLabel("redEnvelope.comeon");
        showBox(isClaimed() || payload->usedUp);
        // The key is copied because payload ends with this call. The id, sender and page are read
        // from the row at the time of the tap, so they follow a changed message.
        onBubbleTap([this, key = payload->key] {
            dorv().command(ChatCommand::cs_clickRedEnvelopes, mData_->id, sender().uid, key,
                           envelopeChannelOf(mData_.page), Done(whileListed([this] { openOrOffer(); })));
        });
        return true;
    }

    // Setting the label comes first, as its height is needed to centre it: a label 40 high in a
    // bubble of 120 goes to y = 40.
    void showLabel(std::string_view key) { part("mes").setY((bubble_.height() - setChatLabel(lang(key)).height) / 2); }
    void showBox(bool opened) {
        UICommon::loadExternalTexture(&part<ImageView>("Image_1"), opened ? kOpenedBox : kClosedBox);
    }
    // The payload may be older than the player's claim, so the mark that openOrOffer sets in the
    // proxy counts as well.
    bool isClaimed() const { return listsPlayer_ || context_.chat.isRedEnvelopesGeted(mData_.key()); }

    void openOrOffer() {
        const auto& detail = context_.chat.redEnvelopesDetail.info;
        // Without a detail the envelope counts as open. Status 1 or 3 leads to the list; 2, or a
        // code not named in the enum, leads to the offer unless the player has already claimed.
        const auto status = detail ? static_cast<EnvelopeStatus>(toInt(detail->status)) : EnvelopeStatus::Open;
        if (isClaimed() || status == EnvelopeStatus::UsedUp || status == EnvelopeStatus::Claimed) {
            return dorv().command(ChatCommand::openRedEnvelopesView, mData_->id);
        }
        // The box opens and the claim is noted only when the command reports that it is done, so
        // an offer that is not taken that far leaves the row as it was.
        dorv().command(ChatCommand::redEnvelopesView, mData_->id, Done(whileListed([this] {
                           showBox(true);
                           context_.chat.setRedEnvelopesGeted(mData_.key());
                       })));
    }

    bool listsPlayer_ = false;
};

class MapShareRow final : public SenderRow {
public:
    MapShareRow(RowContext& context, const ChatMessage& message) : SenderRow(context, message, "chat/chatItem_1520") {
        fitBubble();
        showTime();
        // An unreadable payload leaves share_ with no position and time 0, so the card reads as
        // expired, starts no timer and takes no tap.
        if (const auto share = readMapShare(message->msg)) {
            share_ = *share;
            onBubbleTap([this] { visit(); });
        }
        part<Text>("Text_1").setString(lang("act1520_sharePos") + share_.position);
        for (const char* name : {"Text_1", "Text_2", "Text_3"}) part<Text>(name).setTextColor(bclr_);
        refreshCountdown();
        // A card that has already expired needs no timer. A running one is refreshed every second
        // until refreshCountdown finds no time left.
        if (secondsLeft() > 0)
            UICommon::schedule(
                this, [this] { refreshCountdown(); }, 1);
    }

    void refreshCountdown() override {
        const double left = secondsLeft();
        part<Text>("Text_3").setString(left > 0 ? lang("government.lastTime") + ActivityRegistry::showTime(left)
                                                : lang("act1520_expired"));
        // Ends the repeating refresh. It stops every action on this row, so another action added
        // to the row would end here too.
        if (left <= 0) stopAllActions();
    }

private:
    static constexpr double kMapEvent = 1520;

    /// Its actions have stood still while it was out of view.
    void onEnter() override { refreshCountdown(); }

    double secondsLeft() const { return share_.time - serverTime(); }

    void visit() {
        // The tap was set when the row was built, and the share may have run out since, so the
        // time is checked again.
        if (secondsLeft() <= 0) return dorv().command(GameKey::TIP, lang("act1520_expired"));
        if (!dorv().getProxy<ActivityProxy>().findActivity(kMapEvent, kMapEvent)) return;
        // Taken before the command, so that hiding the view afterwards needs nothing from this
        // row, even if opening the event removes it. The cell is copied into the callback for the
        // same reason.
        View& view = context_.view;
        dorv().command(ActivityCommand::openActView, kMapEvent, kMapEvent, &bubble_,
                       Done([cell = share_.x_y_z] { dorv().command(Act1520Command::gotoMapFromChat, cell); }));
        view.hideSelf();
    }

    MapSharePayload share_;
};

class ChildRow final : public SenderRow {
public:
    ChildRow(RowContext& context, const ChatMessage& message) : SenderRow(context, message, kStandardRowLayout) {
        bubble_.setVisible(false);
        hangSender(kHeight, kHeadDrop, kNameDrop);
        auto& card = addChild(context_.items.make("chat/childCard"));
        fitCard(card);
        const auto child = readChild(message->msg);
        // Without a readable child its part of the card is hidden, and the return below comes
        // before any tap is set.
        part("tBg2/child").setVisible(child.has_value());
        if (!child) return;

        // Grade 3 asks for head 13. Grade and sex come from the message, so the file may not
        // exist; the layout's own picture then stays.
        const std::string head = UICommon::getChildCircleHandUrl(child->honor + kGrownHeads, child->sex);
        if (Director::current().files().exists(head)) part<ImageView>("child/head").loadTexture(head);
        part<Text>("child/name").setString(child->name);
        part<Text>("child/total").setString(lang("child.total", child->total));
        // A grade of 3 looks up "adult_name_3"; a grade without such a text shows an empty line
        // rather than a raw key.
        const std::string title = fmt::format("adult_name_{}", child->honor);
        part<Text>("child/honor").setString(hasText(title) ? lang(title) : "");

        // Holds its own copy of the child, since the local one ends with the constructor while
        // both taps live on. The whole payload goes along with the two ids.
        const auto offer = [child] {
            dorv().command(MarryCommand::checkSonMarry, child->uid, child->id, child->whole);
        };
        card.setTouchEnabled(true);
        card.onClick(offer);
        part<Widget>("child/btn").onClick(offer);
    }

private:
    static constexpr float kHeight = 231;
    static constexpr float kHeadDrop = 30;
    static constexpr float kNameDrop = 71;
    /// The heads of grown children are numbered from here on, by their grade.
    static constexpr double kGrownHeads = 10;

    /// Narrows the card to the row's room. Its button keeps its place from the right edge, and the grade beside it
    /// gives way.
    void fitCard(Node& card) {
        // With the card's right edge at 640 and room for 600, cut is 40: the card, the button's x
        // and the grade's fit width each lose 40. A card that already fits is left alone.
        const float cut = card.boundingBox().right() - room();
        if (cut <= 0) return;
        card.setContentSize({card.width() - cut, card.height()});
        Node& button = part("child/btn");
        button.setX(button.x() - cut);
        auto& grade = part<Text>("child/honor");
        if (const std::optional<Size> fit = grade.fit()) grade.setFit(Size(fit->width - cut, fit->height));
    }
};

class InvitationRow final : public SenderRow {
public:
    InvitationRow(RowContext& context, const ChatMessage& message) : SenderRow(context, message, kStandardRowLayout) {
        Node& holder = part("mes");
        holder.setX(kTextX);
        auto& label = holder.add<RichLabel>(
            RichLabelOptions{.fontName = kCardFont, .fontSize = 26, .fontColor = bclr_, .maxWidth = kTextWidth});
        // The outline keeps the green readable on a dark bubble.
        label.setString(fmt::format("{}\n<div fontcolor=#008000 outline=1,#fff6dc>{}</div>", lang("union.chatInvite"),
                                    lang("union.join")));
        // The label is placed and measured only after its text is set, because the row's height is
        // taken from its content size.
        placeLabel(label);
        resetChatItemH(label.contentSize(), kBubbleWidth);
        if (const auto alliance = readInvitation(message->msg)) onBubbleTap([this, alliance] { accept(*alliance); });
    }

private:
    static constexpr float kBubbleWidth = 510;
    static constexpr float kTextX = 30;
    static constexpr float kTextWidth = 465;
    static constexpr int kInCity = 2;

    // Checks the player's side before opening anything: first whether the alliance function is
    // open, then whether a waiting time still runs. Each failure shows a tip and ends the tap.
    void accept(double alliance) const {
        const UnionProxy& unions = dorv().getProxy<UnionProxy>();
        if (const FuncVO function = unions.getFuncVO(); !function.isOpen) {
            return dorv().command(GameKey::TIP, function.errmsg);
        }
        const SCT_SMemberInfo* member = unions.memberInfo();
        // With cid 0, a server time of 4000 and a next of 5000, only the tip appears. Without a
        // member record, or with another cid, there is no wait to check.
        if (member && member->cid == 0 && serverTime() < member->ltime.next) {
            return dorv().command(GameKey::TIP, lang("union.noReachTime"));
        }
        // Neither hook captures the row, so both can still run after the first has hidden the chat
        // view.
        const UnionScreenHooks hooks{[] {
                                         dorv().hide(kChatView);
                                         dorv().command(GameKey::hideHomePage);
                                         dorv().getProxy<PlayerProxy>().isInHome = kInCity;
                                     },
                                     [] { dorv().command(GameKey::showHomePage, kInCity); }};
        // enterUnion is sent only once openUnionInfo is done, and the callback carries its own
        // copy of the hooks.
        dorv().command(UnionCommand::openUnionInfo, alliance,
                       Done([hooks] { dorv().command(UnionCommand::enterUnion, hooks); }));
    }
};

}  // namespace

// The row classes are local to this source file, so other code makes them through these four
// functions and sees only a ChatRow.
std::unique_ptr<ChatRow> makeEnvelopeRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<EnvelopeRow>(context, message);
}

std::unique_ptr<ChatRow> makeMapShareRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<MapShareRow>(context, message);
}

std::unique_ptr<ChatRow> makeChildRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<ChildRow>(context, message);
}

std::unique_ptr<ChatRow> makeInvitationRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<InvitationRow>(context, message);
}

}  // namespace kingdom
