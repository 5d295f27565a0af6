#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/rich_text.h"

namespace kingdom {
class Button;
class ImageView;
class PanelUI;
}  // namespace kingdom

/// The standard look and the transitions of dialogs, and speech bubbles. Times are seconds.
namespace kingdom::UICommon {

/// Gives a window the standard background, the large one for `sizeType` 1, and moves the close button into its top
/// right corner. Nothing comes back when the server has switched that off.
std::optional<std::pair<ImageView*, Button*>> resetDialogClosePos(Node* stu, ImageView* bg, Button* btn,
                                                                  int sizeType = 0);

// Opening and closing. Touches are blocked meanwhile.

void openDialogAction(Node* item, float scale = 0.9f, double duration = 0.2);
/// Of a `PanelUI` whose layout's root is named "Layer", it scales that root about the middle of the window.
void openDialogActionNew(Node* item, float scale = 0.9f, double duration = 0.2);
/// The dialog stays, shrunk, for the callback to hide.
void closeDialogAction(Node* item, std::function<void()> callback = {});
/// Of a `PanelUI`, it scales the layout's root.
void closeDialogActionNew(Node* item, std::function<void()> callback = {});

void openFadeAction(PanelUI* stu);
/// Fades the screen to black, and calls back as the black is taken away.
void maskBlackAction(Node* parent, std::function<void()> callback = {});
/// A notice that fades after three seconds. The origin of `box` is taken to be the window's top left corner.
void showWindow8(Node* box, std::vector<RichElement> elements);

// Speech bubbles

struct BubbleInfo {
    std::string s;  ///< the text; markup when it holds "<div"
    float w = 274;
    float minH = 80;
    std::optional<float> maxH;  ///< beyond it a plain text shrinks
    /// The arrow's place: 1, 2 on the top edge (left end, right end); 3, 4 on the left (upper, lower); 5, 6 on the
    /// right; 7, 8 on the bottom.
    int ap = 6;
    int ad = 1;  ///< 1 points the arrow outward, anything else inward
    float fs = 21;
    std::string fn = "assetsRes/ttf/Cardo-Bold.ttf";
    Color fc{46, 9, 0};
    std::function<void()> cb;  ///< on a click; without it the bubble takes no touches
};

/// The node's origin is the tip of the arrow. Its children are "frame", "arrow" and "text".
std::unique_ptr<Node> createDialog(const BubbleInfo& info = {});
/// Pops the bubble up, fades it after `showTime` and starts again after `hideTime`.
/// With a `hideTime` of 0 or less it shows once and then calls back.
void dilagAction(Node* node, double showTime = 6, double hideTime = 1.5, std::function<void()> callback = {});

}  // namespace kingdom::UICommon
