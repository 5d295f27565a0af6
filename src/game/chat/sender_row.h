#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "game/chat/chat_row.h"

namespace kingdom {

class ImageView;
class RichLabel;

inline constexpr std::string_view kStandardRowLayout = "chat/chatItem";
/// The font of the cards' rich labels.
inline constexpr const char* kCardFont = "assetsRes/ttf/Cardo-Regular.ttf";

/// Fills the nodes "face", "ring", "vip" and "nameBg" below `box`. `card` gives all but the head itself.
void showSender(Node& box, const SCT_fUserInfo& head, const SCT_fUserInfo& card);

/// A row with the sender's head and name beside a bubble, "tBg1", in the sender's frame.
class SenderRow : public ChatRow {
protected:
    SenderRow(RowContext& context, ChatMessage message, std::string_view layoutName);

    /// The message's card. That of the player's own message may come without a frame, and the full one then stands in.
    const SCT_fUserInfo& sender() const { return standIn_ ? *standIn_ : mData_->user; }
    bool isOwn() const;

    void showTime();
    void onBubbleTap(std::function<void()> handler);
    /// The widest that the bubble may be where it stands in the layout, with `beyond` of the row's parts to its right.
    float widestBubble(float beyond = 0) const { return room() - bubbleLeft_ - beyond; }
    /// Shows outside text in the bubble, with its emoji as pictures, wrapped to fit a bubble of at most `widest`
    /// (`widestBubble()` if not given). Gives the room that it takes.
    Size setChatLabel(std::string_view text, std::optional<float> widest = {});
    /// The same for text that has passed `shownText` already.
    Size setShownLabel(std::string_view shown, std::optional<float> widest = {});
    /// Puts a label into the bubble's text holder.
    void placeLabel(RichLabel& label);

    /// Sizes the bubble round a text, at `width` if that is given and fits, and the row round the bubble.
    void resetChatItemH(Size text, std::optional<float> width = {});
    /// Gives the row its height and hangs the name plate, and the head unless it has a place of its own, from its top.
    void hangSender(float height, std::optional<float> headDrop, float nameDrop);
    /// The least height of a row whose bubble is that high and begins `drop` below the top.
    float heightAround(float bubbleHeight, float drop);
    /// An ornamented frame reaches beyond the plain bubble's outline.
    void placeFramedBubble(float y);
    /// Narrows a bubble of the layout's width to the row's room.
    void fitBubble();

    ImageView& bubble_;
    Color bclr_;  ///< of the bubble's text

private:
    /// A long name is drawn smaller, so that its plate, crown and all, ends within the row's room.
    void fitName();
    void chatFrameBg();

    /// The layout's; an ornamented bubble stands a little to the left of it.
    float bubbleLeft_;
    std::optional<SCT_fUserInfo> standIn_;
    bool framed_ = false;
    RichLabel* richLabel_ = nullptr;
};

}  // namespace kingdom
