#pragma once

#include <memory>

#include "game/chat/chat_row.h"

/// The kinds of row among which `getItem` chooses.
namespace kingdom {

using RowMaker = std::unique_ptr<ChatRow>(RowContext& context, const ChatMessage& message);

// text_row.cpp
RowMaker makeTextRow;
// plain_rows.cpp: those without a sender
RowMaker makeNoticeRow, makeReportRow, makeClaimLogRow;
// card_rows.cpp
RowMaker makeEnvelopeRow, makeMapShareRow, makeChildRow, makeInvitationRow;
// seat_card_rows.cpp
RowMaker makeFeastRow, makeDeskRow;

}  // namespace kingdom
