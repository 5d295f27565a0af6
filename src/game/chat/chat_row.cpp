/*
 * Makes the row for a message by choosing a builder from its kind, and gives rows their shared
 * base: a copied layout, the height taken from it and guarded callbacks. Layouts are cached by
 * name in `RowItems`, which all rows of one opening use through their context.
 */
#include "game/chat/chat_row.h"

#include "game/chat/row_kinds.h"
#include "gameui/kit/studio_item.h"
#include "tolmmvc/view.h"

namespace kingdom {

std::unique_ptr<Widget> RowItems::make(std::string_view layoutName) {
    auto built = built_.find(layoutName);
    // The cached widget is never handed out itself; even the first caller gets a clone, so changes
    // to a row cannot leak into later ones.
    if (built == built_.end()) built = built_.emplace(layoutName, StudioItem::create(layoutName)).first;
    return cloneOf(*built->second);
}

ChatRow::ChatRow(RowContext& context, ChatMessage message, std::string_view layoutName)
    : context_(context), mData_(std::move(message)) {
    setName("row");
    setHeight(addChild(context_.items.make(layoutName)).height());
}

std::function<void()> ChatRow::whileListed(std::function<void()> callback) {
    // Two guards: the inner one watches the row, which can leave its list while the view lives on,
    // the outer one the view.
    return whileAlive(context_.view, whileAlive(*this, std::move(callback)));
}

std::unique_ptr<ChatRow> getItem(RowContext& context, const ChatMessage& message) {
    switch (message.kind()) {
        case ChatKind::notice: return makeNoticeRow(context, message);
        case ChatKind::battleReport: return makeReportRow(context, message);
        case ChatKind::envelope:
        case ChatKind::envelopeUnclaimed:
        case ChatKind::envelopeClaimed: return makeEnvelopeRow(context, message);
        case ChatKind::claimLog: return makeClaimLogRow(context, message);
        case ChatKind::mapShare: return makeMapShareRow(context, message);
        case ChatKind::child: return makeChildRow(context, message);
        case ChatKind::feast:
        case ChatKind::grandFeast:
        case ChatKind::beautyFeast: return makeFeastRow(context, message);
        case ChatKind::desk: return makeDeskRow(context, message);
        case ChatKind::invitation: return makeInvitationRow(context, message);
        // Kinds without a card of their own are shown as text, so a row always results.
        default: return makeTextRow(context, message);
    }
}

}  // namespace kingdom
