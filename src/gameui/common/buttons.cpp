/*
 * Collects helpers that make widgets react to touches and decide whether a touch counts. Some
 * change how a widget looks while pressed or disabled, and btnChangeAnimation holds a click back
 * until an animation has played. The creater functions and createLayout build plain containers.
 * addSpineTouchEvent puts a figure into the frame from createrSpFrame and tests each click against
 * the figure's own pixels, through checkImage or checkSpClick.
 */
#include "gameui/common/buttons.h"

#include <cmath>
#include <utility>

#include "base/log.h"
#include "engine/action/actions.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/bitmap_text.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

constexpr std::string_view kHitButtonImage = "assetsRes/res/btn/btn_tongyong_lan.png";
constexpr Size kFigureFrameSize{700, 750};
constexpr Size kTestButtonSize{80, 40};

// Seconds.
constexpr double kImagePressTime = 0.01;
constexpr double kStatePressTime = 0.05;
constexpr double kPlayBlockTime = 2;
constexpr double kAfterPlayTime = 0.1;

/// On a text that `nodeGray` has met.
struct RealColor {
    Color real_col;
};

// The first visit stores the present colour as the real one, and later visits keep it, so graying
// twice does not store the gray. It also means that a colour set elsewhere after the first visit
// is replaced by the stored one when the gray is lifted.
Color colorToShow(Node& text, Color present, bool gray, Color grayColor) {
    if (!text.attachment<RealColor>()) text.attach<RealColor>().real_col = present;
    return gray ? grayColor : text.attachment<RealColor>()->real_col;
}

/// The state of `btnChangeAnimation`, which the handlers of the button and of the animation share.
struct AnimatedPress {
    // Weak, because the button's and the animation's handlers hold this state; strong links back
    // would keep them all alive in a circle.
    Weak<Widget> button;
    Weak<FrameAnimation> animation;
    int movement = 0;
    std::function<void()> callback;
    bool blocksTouches = false;

    bool wasPressed = false;
    bool playing = false;
    bool clicked = false;

    void block(double seconds) const {
        if (blocksTouches) dorv().command(GameKey::ka, seconds);
    }

    // Runs once a frame and starts the animation only on the change from released to pressed, so
    // holding the button does not restart it.
    void followButton() {
        const bool pressed = button->isHighlighted();
        if (!std::exchange(wasPressed, pressed) && pressed) startPlay();
    }

    void click() {
        // A touchpad's tap may begin and end between two frames.
        if (!wasPressed) startPlay();
        // A click counts just while the animation plays. endPlay then consumes it.
        clicked = playing;
    }

    void startPlay() {
        if (playing || !animation) return;
        // If the animation refuses to play, `playing` stays false, so nothing is blocked and no
        // click is recorded.
        playing = animation->playWithIndex(movement, FrameAnimation::Loop::Once);
        if (playing) block(kPlayBlockTime);
    }

    void endPlay() {
        // Ignores completions that no press has started. The exchange also lets a press be
        // finished just once.
        if (!std::exchange(playing, false)) return;
        block(kAfterPlayTime);
        if (!std::exchange(clicked, false) || !callback || !button) return;
        // The handler takes a copy of the state, so it does not depend on this object still
        // existing 0.1 seconds later. block(0) comes before the callback.
        nodeDelayCall(*button, kAfterPlayTime, [press = *this] {
            press.block(0);
            press.callback();
        });
    }
};

}  // namespace

void EnabledBtn(Widget* widget, bool touch) {
    if (!widget) return;
    widget->setTouchEnabled(touch);
    // Widgets that are not images lose or regain their touch without any change of look.
    if (dynamic_cast<ImageView*>(widget)) widget->setGray(!touch);
}

void buttonClickEnabled(ImageView* button, bool enabled) {
    EnabledBtn(button, enabled);
}

void nodeGray(Node* node, bool gray, Color textColor) {
    if (!node) return;
    for (Node* child : node->children()) {
        // Handles all descendants but not the node itself, so a caller who wants the node gray as
        // well must do that separately.
        nodeGray(child, gray, textColor);
        if (dynamic_cast<ImageView*>(child)) {
            child->setGray(gray);
        } else if (auto* text = dynamic_cast<Text*>(child)) {
            text->setTextColor(colorToShow(*text, text->textColor(), gray, textColor));
        } else if (dynamic_cast<BitmapText*>(child)) {
            child->setColor(colorToShow(*child, child->color(), gray, textColor));
        }
    }
}

void imageViewClickAction(Node* node, float pressScale, float releaseScale) {
    if (!node) return;
    auto* image = dynamic_cast<ImageView*>(node);
    if (!image) return logError("imageViewClickAction: the first argument must be an image widget");
    image->stopAllActions();
    image->onTouch([image, pressScale, releaseScale](TouchPhase phase) {
        // Moves are skipped, so a drag does not pile up scaling actions. Whatever phase is neither
        // Moved nor Began, such as a cancelled touch, restores the release scale.
        if (phase == TouchPhase::Moved) return;
        image->runAction(act::scaleTo(kImagePressTime, phase == TouchPhase::Began ? pressScale : releaseScale));
    });
}

void changeBtnStateImage(Widget* hitButton, Node* shown, std::function<void()> callback, float releasedScale,
                         float pressedScale) {
    if (!hitButton || !shown) return;
    // Starts empty, which equals neither pressed nor released, so the first touch event always
    // sets the scale. It is shared so that copies of the handler see one state.
    const auto lastSeen = std::make_shared<std::optional<bool>>();
    hitButton->onTouch(whileAlive(*shown, [=](TouchPhase) {
        const bool pressed = hitButton->isHighlighted();
        if (std::exchange(*lastSeen, pressed) == pressed) return;
        shown->runAction(act::scaleTo(kStatePressTime, pressed ? pressedScale : releasedScale));
    }));
    if (callback) hitButton->onClick(std::move(callback));
    // The shown widget must not take the touches meant for hitButton. When both are the same
    // widget, it has to stay enabled.
    if (auto* control = dynamic_cast<Widget*>(shown); control && control != hitButton) control->setTouchEnabled(false);
}

void btnChangeAnimation(Widget* hitButton, FrameAnimation* animation, int movement, std::function<void()> callback,
                        bool blocksTouches) {
    if (!hitButton || !animation) return;
    // Playing and then pausing at frame 0 makes the button rest on the first frame of this
    // movement.
    animation->playWithIndex(movement);
    animation->gotoAndPause(0);

    // One state is shared by the three handlers below, since the press, the click and the end of
    // the animation arrive separately.
    const auto press = std::make_shared<AnimatedPress>(
        AnimatedPress{hitButton, animation, movement, std::move(callback), blocksTouches});
    hitButton->setUpdate([press](double) { press->followButton(); });
    hitButton->onClick([press] { press->click(); });
    animation->setOnComplete([press](const std::string&) { press->endPlay(); });
}

std::unique_ptr<Button> createrBtn(Size size, Vec2 position, int opacity) {
    auto button = std::make_unique<Button>(kHitButtonImage);
    // Without a picture for it, a press would shrink whatever the button holds.
    button->loadTexturePressed(kHitButtonImage);
    button->setCapInsets(kSliceInThirds);
    button->setContentSize(size);
    button->setPosition(position);
    button->setOpacity(opacity);
    return button;
}

std::unique_ptr<Layout> createrLayout(Size size, Vec2 anchor, Vec2 position, bool touch) {
    auto layout = std::make_unique<Layout>(size);
    layout->setClipping(true);
    layout->setAnchor(anchor);
    layout->setPosition(position);
    layout->setTouchEnabled(touch);
    return layout;
}

std::unique_ptr<Layout> createrSpFrame(Vec2 position, Size size, int opacity) {
    auto frame = createrLayout(size, kAnchorBottomLeft, position);
    Button& button = frame->addChild(createrBtn(size, {}, opacity));
    button.setAnchor(kAnchorBottomLeft);
    // A plain pointer into the frame's own child: it is valid as long as the button stays in the
    // frame. addSpineTouchEvent gets the button back through it.
    frame->attach<SpineFrame>().btn = &button;
    return frame;
}

// Together with createLayout this makes an empty widget with the same anchor, size and position as
// an existing node.
TemplateData getTemplateData(const Node& item) {
    return {item.anchor(), item.contentSize(), item.position()};
}

std::unique_ptr<Widget> createLayout(const TemplateData& data) {
    auto widget = std::make_unique<Widget>();
    widget->setAnchor(data.point);
    widget->setContentSize(data.size);
    widget->setPosition(data.pos);
    return widget;
}

std::unique_ptr<Widget> createLayout(const TemplateData& data, std::string_view name) {
    auto widget = createLayout(data);
    widget->setName(name);
    return widget;
}

std::unique_ptr<Widget> createLayout(const TemplateData& data, int tag) {
    auto widget = createLayout(data);
    widget->setTag(tag);
    return widget;
}

bool checkIfTouch(const Node* node, float x, float y) {
    return node && node->containsWorldPoint({x, y});
}

bool checkSpClick(Widget* touched, std::optional<TouchPhase> phase) {
    if (!touched) return false;
    // Without a phase, the current location is used, as for any phase but Began.
    const Vec2 point =
        touched->toLocal(phase == TouchPhase::Began ? touched->touch().start : touched->touch().location);
    // The point is in the coordinates of `touched` but is compared with the parent's area. The two
    // agree when `touched` sits at the parent's origin, as the button from createrSpFrame does.
    if (touched->parent() && !touched->parent()->contentRect().contains(point)) return false;
    // Only the one pixel is drawn and read back.
    const auto image = Director::current().capture(*touched, {std::floor(point.x), std::floor(point.y), 1, 1});
    // If the capture fails, the touch counts as a hit, so the button stays usable. Otherwise a
    // fully transparent pixel is a miss and a faint one still a hit.
    return !image || image->colorAt({}).a != 0;
}

bool checkImage(const Node* touched, Vec2 point, std::string_view path) {
    if (!touched) return false;
    const TexturePtr texture = Director::current().textures().load(path);
    if (!texture) return true;
    const Image& image = texture->image();
    // A picture that has no pixel data counts as hit, like one that could not be loaded. The
    // result is worked out before releaseImage because `image` refers to the texture's data.
    const bool hit = image.isEmpty() || image.colorAt(touched->toLocal(point)).a != 0;
    texture->releaseImage();
    return hit;
}

void addSpineTouchEvent(Node* holder, std::unique_ptr<Node> figure, float heightScale, std::function<void()> callback) {
    if (!holder || !figure) return;
    const Size size{kFigureFrameSize.width, kFigureFrameSize.height * heightScale};
    // Comes after the null check, so a missing figure leaves the holder's present children in
    // place.
    holder->removeAllChildren();
    // Centres the frame on the holder's origin: it is 700 wide and starts at -350, and the figure
    // at 350 inside it lands on the holder's x of 0. A height scale of 0.8 makes the frame 600
    // high.
    Layout& frame = holder->addChild(createrSpFrame({-size.width / 2, 0}, size));
    Button& button = *frame.attachment<SpineFrame>()->btn;
    figure->setX(size.width / 2);

    const Weak<Node> shown(&button.addChild(std::move(figure)));
    button.onClick([&button, shown, callback = std::move(callback)] {
        // A figure that carries a FigurePicture is tested against that picture's file; otherwise,
        // or when the figure is gone, the pixel actually drawn decides.
        const auto* still = shown ? shown->attachment<FigurePicture>() : nullptr;
        const bool hit = still ? checkImage(&button, button.touch().location, still->pic) : checkSpClick(&button);
        if (hit) callHandler(callback);
    });
}

void setNodeSwallowTouches(Node* node, std::function<void()> onClose) {
    if (!node) return;
    // An ended and a cancelled touch both call onClose, so an interrupted touch closes too.
    const auto close = [onClose = std::move(onClose)](const Touch&) { callHandler(onClose); };
    node->addTouchListener({.ended = close, .cancelled = close});
}

void addTestBtn(Node* owner, const DirectionHandlers& handlers, int opacity) {
    if (!owner) return;
    // The handlers are copied, so `handlers` need not outlive this call.
    const std::pair<Vec2, std::function<void()>> buttons[] = {{{135, 425}, handlers.up},
                                                              {{135, 325}, handlers.down},
                                                              {{60, 385}, handlers.left},
                                                              {{180, 385}, handlers.right}};
    for (const auto& [position, handler] : buttons) {
        owner->addChild(createrBtn(kTestButtonSize, position, opacity)).onClick(handler);
    }
}

}  // namespace kingdom::UICommon
