/*
 * Builds the chat's dialogs for picking a report reason and for sending, opening and listing red
 * envelopes. They share a base that opens a panel, wires its close event and sends one request at
 * a time. The two dialogs about a posted envelope read ChatProxy::redEnvelopesDetail when they are
 * built, so the envelope must have been fetched before they are shown. They work on a copy, and a
 * later fetch leaves an open dialog as it is. Claiming leads from the envelope to the list of its
 * claims.
 */
#include "shell/chat/chat_dialogs.h"

#include "base/number.h"
#include "catalog/conf.h"
#include "catalog/lang.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "game/chat/card_payload.h"
#include "game/chat/chat_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "protocol/records/activity_requests_2.h"
#include "protocol/records/red_envelope.h"
#include "services/player_proxy.h"
#include "tolmmvc/request.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using UITools::getChild;

// These three keys are private to this file. Other code reaches the dialogs through the commands
// that installChatDialogs defines.
constexpr ViewKey<double /*envelopeId*/, EnvelopeChannel> kSendEnvelopeView{"game.chat.SendRedEnvelopesView"};
constexpr ViewKey<double /*messageId*/, Done> kEnvelopeView{"game.chat.RedEnvelopesView"};
constexpr ViewKey<double /*messageId*/> kEnvelopeClaimsView{"game.chat.OpenRedEnvelopesView"};

class ChatDialog : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

protected:
    PanelUI& open(std::string_view layoutName) {
        auto& stu = root().add<PanelUI>(layoutName);
        stu.addEvent("close", [this] { hideSelf(); });
        return stu;
    }

    /// One request at a time, and the dialog closes when it has succeeded. `then` runs just before that.
    template <class Params>
    void submit(const Request<Params>& request, const Params& params, const Done& then = {}) {
        // The exchange gives the old value: the first press finds false and sends, a second one
        // before the answer finds true and does nothing.
        if (std::exchange(waiting_, true)) return;
        // Success hides the dialog and leaves the flag set, since nothing more is to be sent from
        // it. The second callback clears the flag, so that the player can try again.
        const Done here = whileOpen([this] { hideSelf(); }, [this] { waiting_ = false; });
        send(request, params, here.after(then));
    }

private:
    bool waiting_ = false;
};

class ChatBadTip final : public ChatDialog {
public:
    explicit ChatBadTip(std::function<void(int)> onPick) : onPick_(std::move(onPick)) {}

    void using_() {
        // The layout carries the reasons as widget tags: a widget with tag 3 calls onPick_(3). The
        // close event leaves without a call, and an empty onPick_ is allowed.
        open("chat.chatBadTip").addEvent("pick", [this](Widget& reason) {
            if (onPick_) onPick_(reason.tag());
            hideSelf();
        });
    }

private:
    std::function<void(int)> onPick_;
};

class SendEnvelopeView final : public ChatDialog {
public:
    SendEnvelopeView(double envelopeId, EnvelopeChannel channel) : chosen_(envelopeId), channel_(channel) {}

    void using_() {
        PanelUI& stu = open("chat.sendEnvelopeView");
        sizes_ = &stu.getChild<ListView>("sizes");
        // Gives the list its row size and the way to make a row. This is done once, while
        // showSizes fills the rows again after each pick.
        sizes_->plus(StudioItem::sizeOf(kRowLayout), [] { return StudioItem::create(kRowLayout); });
        showSizes();
        stu.addEvent("confirm", [this] {
            // The size is looked up when the player confirms, so it belongs to the latest pick. A
            // number that the table lacks goes out as 0.
            const ValueView size = getConf("redEnvelope", "id", chosen_);
            submit(cs::huodong2::hd1309send, {.id = chosen_,
                                              .num = size["num"].numberOr(0),
                                              .total = size["total"].numberOr(0),
                                              .type = static_cast<double>(channel_)});
        });
    }

private:
    static constexpr const char* kRowLayout = "chat/envelopeSize";

    // Fills every row from the redEnvelope table and marks the one whose id is chosen_. A pick
    // changes chosen_ and fills the list again, which moves the mark from the old row to the new
    // one. If chosen_ is not in the table, no row is marked.
    void showSizes() {
        sizes_->upList(getConf("redEnvelope").items(), [this](Node& row, ValueView size) {
            const double id = size["id"].numberOr(0);
            getChild(row, "chosen").setVisible(id == chosen_);
            getChild<Text>(row, "total").setString(numberText(size["total"].numberOr(0)));
            getChild<Text>(row, "shares").setString(lang("redEnvelope.shares", size["num"].numberOr(0)));
            getChild<Widget>(row, "pick").onClick([this, id] {
                chosen_ = id;
                showSizes();
            });
        });
    }

    // Starts as the id that the command was given and follows the player's picks.
    double chosen_;
    EnvelopeChannel channel_;
    // Belongs to the panel. It is null until using_ has run, so showSizes must not be called
    // earlier.
    ListView* sizes_ = nullptr;
};

/// A dialog about the envelope that the chat proxy has fetched last.
class PostedEnvelopeDialog : public ChatDialog {
protected:
    explicit PostedEnvelopeDialog(double messageId) {
        const EnvelopeDetail& detail = dorv().getProxy<ChatProxy>().redEnvelopesDetail;
        // Without a fetched record envelope_ keeps its default values, and the request below is
        // filled from those.
        if (detail.info) envelope_ = *detail.info;
        posting_ = {.uid = envelope_.uid,
                    .key = envelope_.key,
                    .chatId = messageId,
                    .type = static_cast<double>(detail.channel)};
    }

    void showSenderIn(PanelUI& stu) const {
        stu.getChild<Text>("from").setString(lang("redEnvelope.from", shownName(envelope_.userInfo.name)));
    }

    SCT_redEnvelopeList envelope_;
    // Names the posted envelope to the server. Claiming it and posting it again send the same
    // parameters.
    SCT_hd1309getRewardsParams posting_;
};

class EnvelopeView final : public PostedEnvelopeDialog {
public:
    EnvelopeView(double messageId, Done claimed) : PostedEnvelopeDialog(messageId), claimed_(std::move(claimed)) {}

    void using_() {
        PanelUI& stu = open("chat.envelopeView");
        showSenderIn(stu);
        stu.addEvent("confirm", [this] {
            // showClaimed runs before submit hides this dialog, so the list of claims is already
            // open when this one goes.
            submit(cs::huodong2::hd1309getRewards, posting_, whileOpen([this] { showClaimed(); }));
        });
    }

private:
    // Tells the caller of a failure if the dialog goes without a claim. After a claim, claimed_
    // has been emptied.
    void used() override { claimed_.fail(); }

    void showClaimed() {
        // Empties claimed_ before calling it, so that the later call in `used` has nothing left to
        // fail and the caller does not hear of both outcomes.
        std::exchange(claimed_, {})();
        dorv().show(kEnvelopeClaimsView, posting_.chatId);
    }

    Done claimed_;
};

class EnvelopeClaimsView final : public PostedEnvelopeDialog {
public:
    explicit EnvelopeClaimsView(double messageId) : PostedEnvelopeDialog(messageId) {}

    void using_() {
        PanelUI& stu = open("chat.envelopeClaimsView");
        showSenderIn(stu);
        // The number of claims so far comes from the list itself. With 3 claims on an envelope of
        // 10 shares and a total of 500, the text gets 3, 10 and 500.
        stu.getChild<Text>("progress")
            .setString(lang("redEnvelope.progress", envelope_.content.size(), envelope_.num, envelope_.total));

        auto& claims = stu.getChild<ListView>("claims");
        claims.plus(StudioItem::sizeOf(kRowLayout), [] { return StudioItem::create(kRowLayout); });
        claims.upList(envelope_.content.size(), [this](Node& row, std::size_t index) {
            const SCT_redEnvelopeContent& claim = envelope_.content[index];
            getChild<Text>(row, "name").setString(shownName(claim.name));
            getChild<Text>(row, "total").setString(numberText(claim.total));
            // Marks the player's own claim by comparing uids, as names need not be unique.
            getChild(row, "own").setVisible(claim.id == dorv().getProxy<PlayerProxy>().uid());
        });

        // The status arrives as a number and is made an integer before it is compared. Posting
        // again is offered to the sender alone, and not once the envelope is used up.
        const bool usedUp = toInt(envelope_.status) == static_cast<int>(EnvelopeStatus::UsedUp);
        const bool mayRepost = !usedUp && envelope_.uid == dorv().getProxy<PlayerProxy>().uid();
        stu.getChild("again").setVisible(mayRepost);
        // With `again` hidden, `ok` moves to the middle: on a background 600 wide its x becomes
        // 300.
        if (!mayRepost) stu.getChild("ok").setX(stu.getChild("bg").width() / 2);
        stu.addEvent("again", [this] { submit(cs::huodong2::hd1309resetMsg, posting_); });
    }

private:
    static constexpr const char* kRowLayout = "chat/envelopeClaim";
};

}  // namespace

void installChatDialogs(Hub& hub) {
    hub.defineView<ChatBadTip>(kChatBadTip);
    hub.defineView<SendEnvelopeView>(kSendEnvelopeView);
    hub.defineView<EnvelopeView>(kEnvelopeView);
    hub.defineView<EnvelopeClaimsView>(kEnvelopeClaimsView);
    hub.define(ChatCommand::sendRedEnvelopesView,
               [&hub](double id, EnvelopeChannel channel) { hub.show(kSendEnvelopeView, id, channel); });
    hub.define(ChatCommand::redEnvelopesView,
               [&hub](double id, const Done& done) { hub.show(kEnvelopeView, id, done); });
    hub.define(ChatCommand::openRedEnvelopesView, [&hub](double id) { hub.show(kEnvelopeClaimsView, id); });
}

}  // namespace kingdom
