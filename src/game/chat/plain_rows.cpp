// The rows without a sender: the client's notice, a battle report and the log of a claimed envelope.

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/ui/text.h"
#include "game/chat/card_payload.h"
#include "game/chat/row_kinds.h"
#include "game/chat/sender_row.h"
#include "gameui/common/text_fitting.h"
#include "gameui/kit/rich_label.h"
#include "services/union_proxy.h"

namespace kingdom {
namespace {

class NoticeRow final : public ChatRow {
public:
    NoticeRow(RowContext& context, const ChatMessage& message) : ChatRow(context, message, "chat/chatItem_4") {
        // The box keeps its left edge and gives up what would reach beyond the row's room, and its text with it.
        const float cut = std::max(0.0f, kBoxLeft + kBoxWidth - room());
        const std::string text = kingdom::shownText(message->msg);
        auto& label = part<Text>("txt");
        setHeight(UICommon::setCountRowTxt(&label, text, kTextWidth - cut, 1, kLeastTextHeight) + kPadding);
        Node& box = part("boxBg");
        box.setContentSize({kBoxWidth - cut, height()});
        box.setX(kBoxLeft + box.width() / 2);
        label.setX(box.x());
    }

private:
    static constexpr float kTextWidth = 540;
    static constexpr float kLeastTextHeight = 54;
    static constexpr float kPadding = 136;
    static constexpr float kBoxWidth = 648;
    static constexpr float kBoxLeft = (kChatRowWidth - kBoxWidth) / 2;
};

class ReportRow final : public ChatRow {
public:
    ReportRow(RowContext& context, const ChatMessage& message) : ChatRow(context, message, "chat/chatItem_5") {
        const BattleReport report = UnionProxy::execRepAnalyse(message->msg).value_or(BattleReport{message->msg});
        part<Text>("time").setString(showTimeStamp2(message->time));
        part("spImg").setVisible(report.num > 1);
        part<Text>("spImg/num").setString("X" + numberText(toInt(report.num)));

        auto& text = part<Text>("txt");
        text.setTextColor(report.rFa == 1 ? kWonColor : kLostColor);
        const float textHeight = UICommon::setCountRowTxt(&text, kingdom::shownText(report.rMsg), kTextWidth);
        part("boxBg").setContentSize({kBoxWidth, textHeight + kBoxAbove});
        part("topTxt").setY(textHeight + kTitleAbove);
        part("spImg").setY(textHeight + kBadgeAbove);
        part("time").setY(textHeight + kTimeAbove);
        setHeight(textHeight + kRowAbove);
    }

private:
    static constexpr Color kWonColor{16, 85, 138};
    static constexpr Color kLostColor{151, 42, 42};
    static constexpr float kTextWidth = 595;
    static constexpr float kBoxWidth = 678;
    // Added to the height of the text.
    static constexpr float kTitleAbove = 81;
    static constexpr float kBoxAbove = 111;
    static constexpr float kBadgeAbove = 114;
    static constexpr float kTimeAbove = 139;
    static constexpr float kRowAbove = 146;
};

class ClaimLogRow final : public ChatRow {
public:
    ClaimLogRow(RowContext& context, const ChatMessage& message) : ChatRow(context, message, "chat/chatItem_7") {
        // It stands in the middle of the list, and wraps short enough that its plate ends within the row's room.
        const float widestPlate = std::min(kChatRowWidth, 2 * room() - kChatRowWidth);
        Node& holder = part("Panel_1");
        const float textWidth = std::min(kTextWidth, widestPlate - (kChatRowWidth - kTextWidth));
        auto& label = holder.add<RichLabel>(
            RichLabelOptions{.fontName = kCardFont, .fontSize = 20, .fontColor = kTextColor, .maxWidth = textWidth});
        label.setString(fmt::format("<div outline=2,#423727>{}</div>", markup()));
        label.setPosition(0, label.height());
        holder.setContentSize(label.contentSize());
        Node& plate = part("plate");
        plate.setContentSize(
            {std::min(widestPlate, label.width() + kPlateMargin.width), label.height() + kPlateMargin.height});
        setContentSize({label.width(), label.height() + kPadding});
        // The list puts each row at its left edge. This one stands in the middle of the list, over its label.
        setX((kChatRowWidth - width()) / 2);
        for (Node* centred : {&holder, &plate}) centred->setX(width() / 2);
    }

private:
    static constexpr Color kTextColor{210, 205, 181};
    static constexpr float kTextWidth = 730;
    static constexpr float kPadding = 20;
    static constexpr Size kPlateMargin{36, 12};

    std::string markup() const {
        const auto claim = readClaimLog(mData_->msg);
        if (!claim) return lang("chat.unreadable");
        // The red numbers would drown in the brown outline of the words.
        return lang("redEnvelop_claimed", fmt::format("<div fontName=def>{}</div>", escapeMarkup(claim->fname)),
                    lang("redEnvelope.title"), "<div fontcolor=#F44419 outline=2,#000000>" + numberText(claim->num),
                    numberText(claim->count) + "</div>");
    }
};

}  // namespace

std::unique_ptr<ChatRow> makeNoticeRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<NoticeRow>(context, message);
}

std::unique_ptr<ChatRow> makeReportRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<ReportRow>(context, message);
}

std::unique_ptr<ChatRow> makeClaimLogRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<ClaimLogRow>(context, message);
}

}  // namespace kingdom
