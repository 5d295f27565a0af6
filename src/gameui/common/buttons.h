#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace kingdom {
class FrameAnimation;
}

/// Controls: their grey look, their answer to a press, and touches that count only where something is drawn.
namespace kingdom::UICommon {

// Enabling and greying

/// Touch follows the flag, and a button or image is grey without it.
void EnabledBtn(Widget* widget, bool touch);
void buttonClickEnabled(ImageView* button, bool enabled = false);
/// Greys or restores everything below `node`. Texts take `textColor`, and get back the one they first had.
void nodeGray(Node* node, bool gray, Color textColor = {55, 55, 55});

// Presses

/// Stops the image's actions and takes its touch handler. Any other kind of node is logged as an error.
void imageViewClickAction(Node* image, float pressScale = 0.95f, float releaseScale = 1);
/// Scales `shown` while `hitButton`, which gets its touches from now on, is pressed.
void changeBtnStateImage(Widget* hitButton, Node* shown, std::function<void()> callback = {}, float releasedScale = 1,
                         float pressedScale = 1.1f);
/// A press plays the movement (from 0) once. A click during that play calls back 0.1 seconds after its end.
/// It takes the button's per-frame update and the animation's completion handler.
void btnChangeAnimation(Widget* hitButton, FrameAnimation* animation, int movement = 0,
                        std::function<void()> callback = {}, bool blocksTouches = false);

// Builders

/// A hit button: centred on `position`, and invisible unless it is given an opacity.
std::unique_ptr<Button> createrBtn(Size size, Vec2 position = {}, int opacity = 0);
/// It clips its children.
std::unique_ptr<Layout> createrLayout(Size size, Vec2 anchor = {}, Vec2 position = {}, bool touch = true);

/// On a frame that `createrSpFrame` has made.
struct SpineFrame {
    Weak<Button> btn;
};

/// A clipping frame for a skeleton, filled by a hit button.
std::unique_ptr<Layout> createrSpFrame(Vec2 position, Size size, int opacity = 0);

/// Where a widget stands and how large it is.
struct TemplateData {
    Vec2 point = kAnchorCenter;
    Size size{100, 100};
    Vec2 pos;
};

TemplateData getTemplateData(const Node& item);
/// An empty widget, with a name or a tag if one is given.
std::unique_ptr<Widget> createLayout(const TemplateData& data = {});
std::unique_ptr<Widget> createLayout(const TemplateData& data, std::string_view name);
std::unique_ptr<Widget> createLayout(const TemplateData& data, int tag);

// Touch tests, in world coordinates

bool checkIfTouch(const Node* node, float x, float y);
/// Whether the widget's subtree draws anything under its touch: where that began for `Began`, else where it ended.
bool checkSpClick(Widget* touched, std::optional<TouchPhase> phase = {});
/// Whether the picture, laid with its corner on the widget's origin, has anything under the point.
/// One that cannot be read counts as hit everywhere.
bool checkImage(const Node* touched, Vec2 point, std::string_view path);

/// On a figure that is a still picture: its file.
struct FigurePicture {
    std::string pic;
};

/// Replaces the holder's children by a centred frame, 700 by 750 times `heightScale`, with the figure at the bottom
/// in its middle. Only a release on the figure's own pixels calls back.
void addSpineTouchEvent(Node* holder, std::unique_ptr<Node> figure, float heightScale, std::function<void()> callback);
/// While the node is shown, no touch anywhere gets below it, and each calls `onClose` as it ends.
void setNodeSwallowTouches(Node* node, std::function<void()> onClose = {});

struct DirectionHandlers {
    std::function<void()> up;
    std::function<void()> down;
    std::function<void()> left;
    std::function<void()> right;
};

/// For developers: four buttons to nudge something about with.
void addTestBtn(Node* owner, const DirectionHandlers& handlers, int opacity = kOpaque);

}  // namespace kingdom::UICommon
