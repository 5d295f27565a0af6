// The cards that invite to a feast or a desk: a title, the seats taken and a countdown.

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/chat/card_payload.h"
#include "game/chat/row_kinds.h"
#include "game/chat/sender_row.h"
#include "gameui/common/text_fitting.h"
#include "protocol/records/basics.h"
#include "services/commands/social_command.h"
#include "services/gathering_proxies.h"
#include "services/time_proxy.h"
#include "services/universe_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr float kBubbleWidth = 510;
constexpr float kBubblePadding = 50;
constexpr Vec2 kHolderInset{25, 20};  // from the bubble's top left corner
constexpr float kTitleWidth = 460;
constexpr float kSeatGap = 10;
// Distances down from the top of the row.
constexpr float kHeadDrop = 40;
constexpr float kNameDrop = 61;
constexpr float kBubbleDrop = 56;
constexpr float kFramedBubbleDrop = 46;
constexpr Color kOverTint{191, 191, 191};

// Holds what differs between one card and another, so that `SeatCardRow` needs no cases of its
// own. The keys name texts in the language catalog; `function` must be open before `visit` is
// sent.
struct SeatCardKind {
    int seats;
    const char* seatKey;
    const char* countdownKey;
    const char* overKey;
    const char* cdLabel;
    const char* emblem;
    int function;
    Command<double> visit;
};

// Feasts share their texts and their function, and differ in seats, emblem and the command that a
// tap sends.
constexpr SeatCardKind feastKind(int seats, const char* emblem, Command<double> visit) {
    return {seats, "dinner.seat", "feast.find4", "chat.disGoFeastTip", "chatFeast", emblem, FunctionId::feast, visit};
}

constexpr SeatCardKind kFeast = feastKind(10, "goblet", FeastCommand::goto_);
constexpr SeatCardKind kGrandFeast = feastKind(50, "crown", FeastCommand::goto_);
constexpr SeatCardKind kBeautyFeast = feastKind(10, "flower", FeastCommand::gotoBeautyFeast);
constexpr SeatCardKind kDesk{
    3,       "government.curNum",    "government.lastTime",    "chat.disGoGoverTip", "chatGover",
    "quill", FunctionId::government, GovernmentCommand::comein};

// Draws the card and keeps it current; a subclass gives only the title and the seats taken,
// through `read`. Since `read` is virtual, the first drawing can't happen in this class's
// constructor and waits for `setUp`.
class SeatCardRow : public SenderRow {
public:
    void refreshSeats() override {
        const Contents contents = read();
        UICommon::setCountRowTxt(&part<Text>("seats/title"), contents.title, kTitleWidth);
        // With no count given the card reads as full: a feast of 10 seats then shows 10/10.
        part<Text>("seats/taken").setString(numberText(toInt(contents.taken.value_or(kind_.seats))));
        // Aligned after the new count is set, as its width moves what stands after it: first the
        // count behind the label, then the maximum behind the count.
        UICommon::ControlAlign(&part("seats/label"), {&part("seats/taken")}, kSeatGap);
        UICommon::ControlAlign(&part("seats/taken"), {&part("seats/max")});
    }

    void refreshCountdown() override {
        // Once over, a card stays over, so its tint and text need no further update.
        if (!mOver_) showCountdown();
    }

protected:
    struct Contents {
        std::string title;
        std::optional<double> taken;  ///< nothing shows the card as full
    };

    SeatCardRow(RowContext& context, const ChatMessage& message, const SeatCardKind& kind)
        : SenderRow(context, message, kStandardRowLayout),
          kind_(kind),
          cdTime_{.next = readDeadline(message->msg), .label = kind.cdLabel} {}

    virtual Contents read() const = 0;

    /// The last step of a subclass's constructor.
    void setUp(std::vector<Weak<ChatRow>>& pool) {
        pool.emplace_back(this);
        part("mes").addChild(context_.items.make("chat/seatCard"));
        for (const char* name : {"title", "label", "max", "countdown"}) {
            UITools::getChild<Text>(part("seats"), name).setTextColor(bclr_);
        }
        part<Text>("seats/label").setString(lang(kind_.seatKey));
        part<Text>("seats/max").setString(fmt::format("/{}", kind_.seats));
        part<ImageView>("seats/emblem").loadTexture(fmt::format("assetsRes/res/ui/icon/{}.png", kind_.emblem));
        showCountdown();
        // Comes after the countdown, because `read` looks at `mOver_`. It also needs the
        // subclass's own fields, which is why `setUp` can't run any earlier.
        refreshSeats();
        // Measured once the title has its text, since a title of more lines makes the whole card
        // higher.
        resetFeastOrGoverItemH(stackTexts());
        onBubbleTap([this] { visit(); });
    }

    bool mOver_ = false;

private:
    void showCountdown() {
        const TimeProxy& time = dorv().getProxy<TimeProxy>();
        mOver_ = time.getLong(cdTime_) <= 0;
        bubble_.setColor(mOver_ ? kOverTint : kWhite);
        part<Text>("seats/countdown").setString(lang(kind_.countdownKey) + time.showTime(cdTime_));
    }

    /// Gives their height together.
    float stackTexts() {
        // Each part hangs below the title at a negative offset. With a title of 60, a label of 30
        // and a countdown of 30, the seats stand at -60, the countdown at -90 and the emblem at
        // -120, and 120 is given back; the emblem's own height isn't counted.
        float curY = part("seats/title").height();
        for (const char* name : {"seats/label", "seats/taken", "seats/max"}) part(name).setY(-curY);
        curY += part("seats/label").height();
        part("seats/countdown").setY(-curY);
        curY += part("seats/countdown").height();
        part("seats/emblem").setY(-curY);
        return curY;
    }

    // With texts 120 high the bubble is 170 high, and the row 226 unless the head needs more; a
    // framed bubble then starts at 226 - 46 - 170 = 10 from the row's bottom.
    void resetFeastOrGoverItemH(float curY) {
        bubble_.setContentSize({std::min(kBubbleWidth, widestBubble()), curY + kBubblePadding});
        part("mes").setPosition(kHolderInset.x, bubble_.height() - kHolderInset.y);
        // Sets the row's height, so it must run before the next line asks for `height()`.
        hangSender(heightAround(bubble_.height(), kBubbleDrop), kHeadDrop, kNameDrop);
        placeFramedBubble(height() - kFramedBubbleDrop - bubble_.height());
    }

    void visit() {
        if (mOver_) return dorv().command(GameKey::TIP, lang(kind_.overKey));
        if (const FuncVO function = dorv().getProxy<UniverseProxy>().getFuncVO(kind_.function); !function.isOpen) {
            return dorv().command(GameKey::TIP, function.errmsg);
        }
        // Fetched before the command, so that closing the view needs nothing more from this row,
        // whatever the command does to the list.
        View& view = context_.view;
        dorv().command(kind_.visit, sender().uid);
        view.hideSelf();
    }

    // Refers to one of the constants above, which last as long as the program; a temporary would
    // leave it dangling.
    const SeatCardKind& kind_;
    SCT_CdLabel cdTime_;
};

class FeastRow final : public SeatCardRow {
public:
    FeastRow(RowContext& context, const ChatMessage& message, const SeatCardKind& kind, int nameIndex)
        : SeatCardRow(context, message, kind), nameIndex_(nameIndex) {
        setUp(context.poolFeastItems);
    }

private:
    Contents read() const override {
        const std::string name = lang(fmt::format("feast_name_{}", nameIndex_));
        Contents contents{fmt::format("{}\n{}{}", lang("chat.goFeastTip"), lang("find.type"), name)};
        // A feast that is over isn't looked up, and shows all its seats taken.
        if (mOver_) return contents;
        const FeastProxy& feasts = dorv().getProxy<FeastProxy>();
        contents.taken = mData_.kind() == ChatKind::beautyFeast ? feasts.getDeskNumForChat2(sender().uid)
                                                                : feasts.getDeskNumForChat(sender().uid);
        return contents;
    }

    int nameIndex_;
};

class DeskRow final : public SeatCardRow {
public:
    DeskRow(RowContext& context, const ChatMessage& message) : SeatCardRow(context, message, kDesk) {
        setUp(context.poolGoverItems);
    }

private:
    Contents read() const override {
        // Once the card is over the desk isn't looked up. Without a desk the level on the sender's
        // card stands in for the desk's, with 1 as the least, and the missing count shows as 3/3.
        const SCT_fUserInfo* desk = mOver_ ? nullptr : dorv().getProxy<GovernmentProxy>().getDeskByUid(sender().uid);
        const double income = GovernmentProxy::singleInCome(std::max(1, toInt(desk ? desk->level : sender().level)));
        return {fmt::format("{}\n{}{}", lang("chat.goGoverTip"), lang("government.newAddDeskLab2"),
                            lang("government.newSingleIncome2", income)),
                desk ? std::optional(desk->num2) : std::nullopt};
    }
};

}  // namespace

std::unique_ptr<ChatRow> makeFeastRow(RowContext& context, const ChatMessage& message) {
    switch (message.kind()) {
        case ChatKind::feast: return std::make_unique<FeastRow>(context, message, kFeast, 1);
        case ChatKind::beautyFeast: return std::make_unique<FeastRow>(context, message, kBeautyFeast, 3);
        // Whatever other kind is passed in becomes the grand feast with 50 seats.
        default: return std::make_unique<FeastRow>(context, message, kGrandFeast, 2);
    }
}

std::unique_ptr<ChatRow> makeDeskRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<DeskRow>(context, message);
}

}  // namespace kingdom
