/*
 * Stacks short messages on a layer of their own. Each showTip event adds a toast that carries its
 * whole life as one action: it fades in, waits, fades out and removes itself. Places are worked
 * out only when a toast is added, so after one expires the others stay where they are until the
 * next arrives.
 */
#include "shell/popup/popup_view.h"

#include <algorithm>

#include "engine/action/actions.h"
#include "engine/ui/text.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr std::size_t kMostToasts = 3;
constexpr float kRestingHeight = 0.62f;  // of the canvas
constexpr Size kPadding{72, 36};
constexpr float kGap = 8;
constexpr double kFadeSeconds = 0.2;
constexpr double kReadingSeconds = 1.8;
constexpr double kReadingSecondsPerLine = 0.6;

std::unique_ptr<Node> makeToast(const std::string& words) {
    std::unique_ptr<Node> toast = StudioItem::create("popup.toast");
    auto& text = UITools::getChild<Text>(*toast, "text");
    text.setString(words);
    // Measured after the words are set, since the panel grows with them. A text of 300 by 40 needs
    // a panel of 372 by 76; a layout that is already higher keeps its height.
    const Size needed = text.textSize();
    toast->setContentSize({needed.width + kPadding.width, std::max(toast->height(), needed.height + kPadding.height)});
    text.setPosition(toast->contentSize().center());

    // One line stays for 2.4 seconds and two lines for 3.0, not counting the fades.
    const double reading = kReadingSeconds + kReadingSecondsPerLine * static_cast<double>(text.lineCount());
    // Without this the fades would change the panel but not the text on it.
    toast->setCascadeOpacity(true);
    toast->setOpacity(0);
    toast->runAction(
        act::sequence(act::fadeIn(kFadeSeconds), act::delay(reading), act::fadeOut(kFadeSeconds), act::removeSelf()));
    return toast;
}

class PopupView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Popup;

    void using_(PopupProxy&) {
        toasts_ = &root().add();
        toasts_->setPosition(root().width() / 2, root().height() * kRestingHeight);
        on(showTip, [this](const std::string& words) { addToast(words); });
    }

private:
    /// The newest stands at the resting height and pushes the others up. A repeated text replaces its older copy.
    void addToast(const std::string& words) {
        if (words.empty()) return;
        for (Node* older : toasts_->children()) {
            if (UITools::getChild<Text>(*older, "text").string() == words) older->removeFromParent();
        }
        // Checked after the repeated text is gone, so a repeat doesn't also push out the oldest:
        // A, B, C and then B again gives A, C, B.
        if (toasts_->childCount() == kMostToasts) toasts_->childAt(0).removeFromParent();
        toasts_->addChild(makeToast(words));

        float bottom = 0;
        // Runs from the newest child to the oldest, placing each by its centre. With heights of
        // 100 and then 60, the centres are at 50 and 138, the gap of 8 included.
        for (std::size_t index = toasts_->childCount(); index-- > 0;) {
            Node& toast = toasts_->childAt(index);
            toast.setPosition(0, bottom + toast.height() / 2);
            bottom += toast.height() + kGap;
        }
    }

    Node* toasts_ = nullptr;
};

}  // namespace

void installPopups(Hub& hub) {
    hub.defineView<PopupView>(kPopupView);
}

}  // namespace kingdom
