/*
 * Dresses a chat row with its sender's head, ring, VIP badge, name and crown, and sizes the bubble
 * beside them. The constructor settles whose card to use, fills the head and name, and last picks
 * the bubble's picture and text colour, on which subclasses rely. The label methods give the room
 * that a text takes, and that size goes on to `resetChatItemH`. Positions count up from the row's
 * bottom, so the height must be known before anything is hung from the top.
 */
#include "game/chat/sender_row.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameui/common/resources.h"
#include "gameui/common/text_wrap.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/display_values.h"
#include "gameui/figures/player_heads.h"
#include "gameui/kit/rich_label.h"
#include "protocol/public_card.h"
#include "protocol/records/user.h"
#include "services/commands/social_command.h"
#include "services/player_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr const char* kOwnBubble = "assetsRes/res/beijing/beijing120.png";
constexpr Rect kFramedInsets{135, 52, 26, 3};
constexpr float kFramedX = 133;

/// A `job` beyond these has no picture.
constexpr double kAppearances = 17;
constexpr Color kVipColor{250, 227, 184};
constexpr Color kNoVipColor{191, 191, 191};
constexpr double kCrownLevel = 4;
constexpr float kCrownGap = 10;
constexpr float kNamePlateEnd = 60;

constexpr float kTextSize = 26;
constexpr float kTextWidth = 420;
constexpr Size kBubblePadding{110, 60};
constexpr Size kLeastBubble{280, 90};
// Distances down from the top of the row.
constexpr float kHeadDrop = 40;
constexpr float kNameDrop = 81;
constexpr float kTimeDrop = 5;
constexpr float kBubbleDrop = 76;
constexpr float kFramedBubbleDrop = 69;

/// Markup that shows a word as typed, but for the emoji codes that have a picture. Counts those in `pictures`.
std::string markupOf(std::string_view word, int& pictures) {
    // In `ab{12}!` the brace is at 2 and the first character after the digits at 5, so the code is
    // `12` and `written` moves on to 6; the `!` is added as the tail. A brace whose digits aren't
    // followed by `}`, or whose code has no picture, stays in the text.
    std::string markup;
    std::size_t written = 0;
    for (std::size_t open = word.find('{'); open != word.npos; open = word.find('{', open + 1)) {
        const std::size_t close = word.find_first_not_of("0123456789", open + 1);
        if (close == word.npos || word[close] != '}') continue;
        const std::string path = emojiPath(word.substr(open + 1, close - open - 1));
        if (!Director::current().files().exists(path)) continue;
        // What lies between the codes is escaped, so that markup typed by a player shows as plain
        // characters.
        markup += escapeMarkup(word.substr(written, open - written)) + fmt::format("<img src='{}' scale=0.5 />", path);
        written = close + 1;
        ++pictures;
    }
    return markup + escapeMarkup(word.substr(written));
}

/// Nothing for a text without pictures.
std::optional<std::string> emojiMarkup(std::string_view text, float width, UICommon::TokenWidths& measured) {
    int pictures = 0;
    UICommon::Tokens words = UICommon::getRichLabelFormatContentToArr(text);
    for (std::string& word : words) word = markupOf(word, pictures);
    if (pictures == 0) return std::nullopt;
    std::string lines = UICommon::getRichLabelFormatContentByArr(words, kTextSize, 0, width, "def", &measured);
    // A script without blanks is one long word, which would leave the first line empty.
    if (lines.starts_with('\n')) lines.erase(0, 1);
    return "<div>" + lines + "</div>";
}

}  // namespace

void showSender(Node& box, const SCT_fUserInfo& head, const SCT_fUserInfo& card) {
    using UITools::getChild;
    SCT_fUserInfo figure = head;
    // A `job` outside 1 to 17 is drawn as 1, and so is a level below 1: job 20 at level 0 becomes
    // job 1 at level 1.
    figure.job = head.job >= 1 && head.job <= kAppearances ? toInt(head.job) : 1;
    figure.level = std::max(1, toInt(head.level));
    UICommon::meSetPlayerHead(&getChild(box, "face"), figure);

    const double frame = PlayerProxy::getUserFrameConf(card.frame)["icon"].numberOr(0);
    UICommon::loadExternalTexture(&getChild<ImageView>(box, "ring"), UICommon::getUserFrameNew(frame));

    const bool isVip = card.vip > 0;
    auto& vip = getChild<Text>(box, "vip/txt");
    vip.setString("VIP " + numberText(toInt(card.vip)));
    vip.setTextColor(isVip ? kVipColor : kNoVipColor);
    getChild(box, "vip").setGray(!isVip);
    getChild(box, "vip/star").setVisible(isVip);

    getChild<Text>(box, "nameBg/txt").setString(shownName(card.name));
}

// `bubbleLeft_` is read from `bubble_`, which works because the header declares `bubble_` first.
// It is taken before a frame can move the bubble.
SenderRow::SenderRow(RowContext& context, ChatMessage message, std::string_view layoutName)
    : ChatRow(context, std::move(message), layoutName), bubble_(part<ImageView>("tBg1")), bubbleLeft_(bubble_.x()) {
    const SCT_UserInfo* player = dorv().getProxy<PlayerProxy>().user();
    const bool ownCard = player && mData_->user.uid == player->uid;
    if (ownCard && !wasReceived(mData_->user, &SCT_fUserInfo::frame)) standIn_ = publicCard(*player);
    // The limit has to be in place before `showSender` sets the name, as the plate and the crown
    // are then measured from the name's drawn width.
    fitName();
    showSender(*this, mData_->user, sender());
    part<Widget>("headBg").onClick([uid = sender().uid] {
        dorv().command(GameKey::sound, "general/dianj.mp3");
        dorv().command(RankCommand::showRoleView, uid, true);
    });

    Node& plate = part("nameBg");
    const float nameEnd = part("nameBg/txt").boundingBox().right();
    plate.setContentSize({nameEnd + kNamePlateEnd, plate.height()});
    auto& crown = part<ImageView>("nameBg/icon");
    crown.setX(nameEnd + kCrownGap);
    crown.setVisible(sender().level >= kCrownLevel);
    if (crown.isVisible()) UICommon::loadExternalTexture(&crown, UICommon::getChatIconUrl(sender().level));

    chatFrameBg();
}

void SenderRow::fitName() {
    auto& name = part<Text>("nameBg/txt");
    const std::optional<Size> fit = name.fit();
    // In a row of 600 with the plate at 130 and the name at 10 within it, 400 are left for the
    // name; the plate then ends at 130 + 10 + 400 + 60 = 600.
    const float widest = room() - part("nameBg").x() - name.x() - kNamePlateEnd;
    if (fit && fit->width > widest) name.setFit(Size(widest, fit->height));
}

bool SenderRow::isOwn() const {
    return sender().uid == dorv().getProxy<PlayerProxy>().uid();
}

void SenderRow::chatFrameBg() {
    const double frame = PlayerProxy::getUserChatFrameConf(sender().chatframe)["icon"].numberOr(0);
    framed_ = frame != 0;
    bclr_ = UICommon::getChatTextColor(frame);
    // The picture for own messages applies only without a frame; a frame wins on own messages too.
    UICommon::loadExternalTexture(&bubble_, !framed_ && isOwn() ? kOwnBubble : UICommon::getUserChatFrame(frame));
    if (framed_) bubble_.setCapInsets(kFramedInsets);
}

void SenderRow::showTime() {
    auto& time = part<Text>("time");
    time.setString(showTimeStamp2(mData_->time));
    time.setVisible(true);
}

void SenderRow::onBubbleTap(std::function<void()> handler) {
    bubble_.setTouchEnabled(true);
    bubble_.onClick(std::move(handler));
}

void SenderRow::placeLabel(RichLabel& label) {
    // The label must have its text already, since it is placed by its own height.
    label.setPosition(0, label.height());
    label.setVisible(true);
}

Size SenderRow::setChatLabel(std::string_view text, std::optional<float> widest) {
    return setShownLabel(kingdom::shownText(text), widest);
}

Size SenderRow::setShownLabel(std::string_view shown, std::optional<float> widest) {
    // A bubble of up to 500 leaves 390 for the text; one of up to 600 would leave 490, but 420 is
    // the limit.
    const float width = std::min(kTextWidth, widest.value_or(widestBubble()) - kBubblePadding.width);
    auto& plain = part<Text>("tBg1/Text_1");
    const std::optional<std::string> markup = emojiMarkup(shown, width, context_.bubbleWords);
    plain.setVisible(!markup);
    if (markup) {
        const RichLabelOptions options{.fontSize = kTextSize, .fontColor = bclr_, .maxWidth = width};
        // Made at the first text with emoji and kept for later ones. A row can change its text, so
        // each branch also hides the label that the other one shows.
        if (!richLabel_) {
            richLabel_ = &part("mes").add<RichLabel>(options);
            richLabel_->setAlignedToStart(true);
        }
        richLabel_->setString(*markup);
        placeLabel(*richLabel_);
        return richLabel_->contentSize();
    }

    if (richLabel_) richLabel_->setVisible(false);
    plain.setTextColor(bclr_);
    plain.setAlignedToStart(true);
    // Clearing the size lets the text take its natural width, so that a short one keeps a small
    // bubble. Only when that width reaches the limit is it fixed, which makes the text wrap.
    plain.setContentSize({});
    plain.setString(shown);
    if (plain.width() >= width) plain.setContentSize({width, 0});
    return plain.contentSize();
}

float SenderRow::heightAround(float bubbleHeight, float drop) {
    // A low bubble doesn't shrink the row below its head: a bubble of 90 with a drop of 76 needs
    // 166, but a head of 140 needs 180.
    return std::max(bubbleHeight + drop, part("headBg").height() + kHeadDrop);
}

void SenderRow::hangSender(float height, std::optional<float> headDrop, float nameDrop) {
    setHeight(height);
    Node& head = part("headBg");
    if (headDrop) head.setY(height - *headDrop - head.height());
    part("nameBg").setY(height - nameDrop);
    part("time").setY(height - kTimeDrop);
}

void SenderRow::placeFramedBubble(float y) {
    if (framed_) bubble_.setPosition(kFramedX, y);
}

void SenderRow::fitBubble() {
    bubble_.setContentSize({std::min(bubble_.width(), widestBubble()), bubble_.height()});
}

void SenderRow::resetChatItemH(Size text, std::optional<float> width) {
    const float fixed = std::min(width.value_or(text.width + kBubblePadding.width), widestBubble());
    // Where the row has room, a text of 300 by 70 gives a bubble of 410 by 130. The row is then
    // 206 high unless the head needs more, and the bubble stands at y 0, or at 7 when framed. The
    // least width is applied last, so it holds even where `widestBubble()` is less.
    const Size size{std::max(kLeastBubble.width, fixed),
                    std::max(kLeastBubble.height, text.height + kBubblePadding.height)};
    bubble_.setContentSize(size);
    hangSender(heightAround(size.height, kBubbleDrop), kHeadDrop, kNameDrop);
    bubble_.setY(height() - kBubbleDrop - size.height);
    placeFramedBubble(height() - kFramedBubbleDrop - size.height);
}

}  // namespace kingdom
