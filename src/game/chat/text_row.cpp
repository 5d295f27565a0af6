// A text message: words with inline emoji, or one big face. It can be translated and reported.

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/image_view.h"
#include "game/chat/chat_proxy.h"
#include "game/chat/row_kinds.h"
#include "game/chat/sender_row.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr std::string_view kTranslationKey = "world";
/// From the bubble's top right corner, and from its bottom right.
constexpr Vec2 kTranslateButtonOffset{-30, -20};
constexpr Vec2 kReportButtonOffset{30, 35};

constexpr float kFaceRowHeight = 250;
/// The face takes the bubble's place, and the head stands at this height whatever the size of its frame.
constexpr float kFaceHeadY = 95;
constexpr float kFaceNameDrop = 75;
/// The one face that is animated by changing its skin.
constexpr int kSkinnedFace = 29;
constexpr int kFaceSkins = 4;
constexpr double kSkinSeconds = 0.83 / 2;

// Shows bt_1 at once and then the next skin every 0.415 seconds, with bt_1 again after bt_4. The
// counter is shared, so that all copies of the callback advance the same one and the action can
// still reach it after this function has returned.
void cycleSkins(SkeletonAnimation& face) {
    const auto nextSkin = [&face, shown = std::make_shared<int>(0)] {
        face.setSkin(fmt::format("bt_{}", (*shown)++ % kFaceSkins + 1));
    };
    nextSkin();
    face.runAction(act::repeatForever(act::sequence(act::delay(kSkinSeconds), act::call(nextSkin))));
}

class TextRow final : public SenderRow {
public:
    TextRow(RowContext& context, const ChatMessage& message) : SenderRow(context, message, kStandardRowLayout) {
        showTime();
        const std::string shown = kingdom::shownText(chatMsg());
        // A big face takes the place of the text, so the constructor ends here, before the buttons
        // get their handlers.
        if (const auto face = bigFaceIn(shown)) {
            showBigFace(*face);
            return;
        }
        part("btnR").setVisible(true);
        part<Widget>("btnR").onClick([this] { chatTranslate(); });
        part<Widget>("btnBad").onClick([this] { report(); });
        refreshReportButton();
        showText(shown);
    }

    void refreshReportButton() override {
        part("btnBad").setVisible(context_.isOpenPushBadChat && mData_.kind() == ChatKind::text && !isOwn() &&
                                  !context_.chat.isBadChat(mData_));
    }

private:
    const std::string& chatMsg() const {
        const ChatTranslation* translation = context_.chat.getChatTranInfo(mData_, kTranslationKey);
        // State 1 means that the translation is on show; in any other state it is kept, but the
        // original text is given.
        return translation && translation->state == 1 ? translation->msg : mData_->msg;
    }

    /// `shown` is what `shownText` makes of `chatMsg()`.
    void showText(std::string_view shown) {
        // The report button stands to the right of the bubble, and must stay within the row's room too.
        const float reportReach = kReportButtonOffset.x + part("btnBad").width() / 2;
        resetChatItemH(setShownLabel(shown, widestBubble(reportReach)));
        // Both buttons follow the bubble's size, so they can be placed only after
        // `resetChatItemH`.
        part("btnR").setPosition(Vec2(bubble_.width(), bubble_.height()) + kTranslateButtonOffset);
        part("btnBad").setPosition(Vec2(bubble_.width(), 0) + kReportButtonOffset);
    }

    void showBigFace(int face) {
        bubble_.setVisible(false);
        part("headBg").setY(kFaceHeadY);
        // No drop is passed for the head, so it keeps the place just given to it.
        hangSender(kFaceRowHeight, std::nullopt, kFaceNameDrop);

        const Files& files = Director::current().files();
        const std::string skeleton = fmt::format("res/faceAnimation/{}.json", face);
        const std::string atlas = fmt::format("res/faceAnimation/{}.atlas", face);
        // An animation needs both of its files. Failing that a still picture is tried, which stays
        // hidden if it can't be loaded.
        auto animation =
            files.exists(skeleton) && files.exists(atlas) ? SkeletonAnimation::create(skeleton, atlas) : nullptr;
        if (animation) {
            animation->setAnimation(0, "animation", true);
            if (face == kSkinnedFace) cycleSkins(*animation);
            part("faceBaoNode").addChild(std::move(animation));
        } else if (files.exists(bigFacePath(face))) {
            auto& still = part<ImageView>("faceBao");
            still.setVisible(still.loadTexture(bigFacePath(face)));
        }
    }

    void chatTranslate() {
        // Reads `chatMsg()` anew, so a new state or translation must be stored before this is
        // called. The text may then take another height, which `reportResize` makes known.
        const auto show = whileListed([this] {
            showText(kingdom::shownText(chatMsg()));
            reportResize();
        });
        if (ChatTranslation* translation = context_.chat.getChatTranInfo(mData_, kTranslationKey)) {
            // Once a translation is stored, a tap only switches between it and the original,
            // without another request.
            translation->state = translation->state == 1 ? 0 : 1;
            return show();
        }
        // The reply is stored through the chat and the message, which the callback holds itself;
        // the row is reached only by way of `show`.
        const auto keep = [&chat = context_.chat, message = mData_, show](const std::string& text) {
            chat.pushChatTranInfo(message, text, kTranslationKey);
            show();
        };
        dorv().command(ChatCommand::getServerTrans, std::string(LANGUAGE()), mData_->msg, keep);
    }

    void report() {
        // Holds nothing of the row, which may be gone by the time the player has chosen a reason.
        // The message is marked first, so that whoever answers the update can already find it with
        // `isBadChat`.
        const auto taken = [&chat = context_.chat, message = mData_] {
            chat.pushBadChat(message);
            chat.update(upChatBadItems);
        };
        dorv().show(kChatBadTip, [uid = sender().uid, text = mData_->msg, taken](int reason) {
            dorv().command(ChatCommand::pushBadChat, uid, text, reason, Done(taken));
        });
    }
};

}  // namespace

std::unique_ptr<ChatRow> makeTextRow(RowContext& context, const ChatMessage& message) {
    return std::make_unique<TextRow>(context, message);
}

}  // namespace kingdom
