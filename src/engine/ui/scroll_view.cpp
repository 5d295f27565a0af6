#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/scene/frame_record.h"
#include "engine/scheduler.h"

namespace kingdom {

namespace {

/// How far a finger moves, in points, before its touch is a drag.
constexpr float kDragThreshold = 10;
/// The share of the finger's movement that is followed beyond an end.
constexpr float kOverpullShare = 0.5f;
constexpr double kVelocityWindow = 0.1;

// Speeds are points a second; rates are those of an exponential decay, per second.
constexpr float kMaxSpeed = 6000;
constexpr float kRestSpeed = 15;
constexpr float kCatchSpeed = 200;
constexpr float kFrictionRate = 3;
constexpr float kBrakeRate = 28;
constexpr float kSpringRate = 12;
constexpr float kSnapDistance = 0.5f;

constexpr float kWheelStep = 120;
constexpr double kWheelSeconds = 0.2;

constexpr float kBarThickness = 5;
constexpr float kBarMargin = 3;
constexpr float kBarMinLength = 30;
constexpr float kBarShownSeconds = 0.9f;
constexpr float kBarFadeSeconds = 0.3f;
constexpr Color kBarColor{125, 105, 80, 190};

/// One step of a glide between the ends `lowest` and 0.
void glideAxis(float& position, float& velocity, float lowest, bool bounces, float dt) {
    const bool beyond = position < lowest || position > 0;
    const float rate = beyond ? kBrakeRate : kFrictionRate;
    const float kept = std::exp(-rate * dt);
    position += velocity * (1 - kept) / rate;
    velocity = std::abs(velocity * kept) < kRestSpeed ? 0 : velocity * kept;

    const float end = std::clamp(position, lowest, 0.0f);
    if (position == end) return;
    if (beyond) position = end + (position - end) * std::exp(-kSpringRate * dt);
    if (!bounces || (velocity == 0 && std::abs(position - end) < kSnapDistance)) {
        position = end;
        velocity = 0;
    }
}

/// Where a finger that moved by `delta` takes the inner area; beyond the ends it follows only in part.
float dragAxis(float position, float delta, float lowest, bool bounces) {
    const float end = std::clamp(position, lowest, 0.0f);
    const float finger = end + (position - end) / kOverpullShare + delta;
    const float held = std::clamp(finger, lowest, 0.0f);
    return bounces ? held + (finger - held) * kOverpullShare : held;
}

struct BarSpan {
    float start;
    float length;
};

BarSpan barSpan(float view, float inner, float position) {
    const float length = std::min(view, std::max(kBarMinLength, view * view / inner));
    return {(view - length) * std::clamp(position / (view - inner), 0.0f, 1.0f), length};
}

}  // namespace

class ScrollView::Inner : public Node {
protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<Inner>(*this); }
    void onChildAdded(Node&) override { tellView(); }
    void onChildRemoved(Node&) override { tellView(); }
    /// It draws as a plain node does; it only tells the view when its children change.
    bool drawsAsRecorded() const override { return true; }

private:
    void tellView() {
        if (parent()) static_cast<ScrollView*>(parent())->requestArrange();
    }
};

/// The bars as the view last worked them out: no child of the view, so that its children are the inner area's alone.
class ScrollView::Bars final : public Node {
public:
    static constexpr std::size_t kMost = 2;

    Bars() { setVisible(false); }

    /// The first `count` of `boxes`, in the view's coordinates; hidden when there are none or `color` is transparent,
    /// as the boxes it held are then of no account. It stands at the first box's corner and holds the boxes from there,
    /// so that a bar that only slides along, as in every frame of a glide, moves the node and not its boxes.
    void show(const std::array<Rect, kMost>& boxes, std::size_t count, Color color) {
        const bool shows = count != 0 && color.a != 0;
        setVisible(shows);
        if (!shows) return;
        const Vec2 corner = boxes[0].origin();
        std::array<Rect, kMost> held{};
        for (std::size_t index = 0; index < count; ++index)
            held[index] = {boxes[index].origin() - corner, boxes[index].size()};
        if (count != count_) {
            noteRedrawn();
        } else if (!(color == color_) || !std::equal(held.begin(), held.begin() + count, boxes_.begin())) {
            noteRepainted();
        }
        setPosition(corner);
        boxes_ = held;
        count_ = count;
        color_ = color;
    }

protected:
    void draw(DrawList& list, const DrawState& state) override {
        for (std::size_t index = 0; index < count_; ++index) list.addRect(state, boxes_[index], color_);
    }
    bool drawsAsRecorded() const override { return true; }

private:
    std::array<Rect, kMost> boxes_{};
    std::size_t count_ = 0;
    Color color_;
};

ScrollView::ScrollView() : inner_(&add<Inner>()), bars_(std::make_unique<Bars>()) {
    setChildHolder(*inner_);
    inner_->setCullsChildren(true);
    inner_->setDrawnAsLayer(true);
    inner_->setCascadeColor(true);
    inner_->setCascadeOpacity(true);
    setClipping(true);
    setTouchEnabled(true);
    setTicking(true);
}

ScrollView::ScrollView(const ScrollView& other)
    : Layout(other), options_(other.options_), askedSize_(other.askedSize_), bars_(std::make_unique<Bars>()) {}

ScrollView::~ScrollView() = default;

void ScrollView::setScrollBarEnabled(bool enabled) {
    options_.showsBar = enabled;
    placeBars();
}

void ScrollView::onCloned(const Node& original) {
    Layout::onCloned(original);
    inner_ = &childAt(0);
    setChildHolder(*inner_);
    setTicking(true);
    requestArrange();
}

void ScrollView::setDirection(ScrollDirection direction) {
    options_.direction = direction;
    requestArrange();
    placeBars();
}

Node& ScrollView::inner() {
    if (std::exchange(needsArrange_, false)) arrange();
    return *inner_;
}

void ScrollView::setContentSize(Size size) {
    inner_->setY(inner_->y() + size.height - height());
    Layout::setContentSize(size);
    requestArrange();
    setInnerSize(askedSize_);
}

void ScrollView::setInnerSize(Size size) {
    askedSize_ = size;
    size = {std::max(width(), size.width), std::max(height(), size.height)};
    const Vec2 growth(0, options_.keepsBottom ? 0 : size.height - inner_->height());
    inner_->setContentSize(size);
    travel_.from -= growth;
    travel_.to = withinEnds(travel_.to - growth);

    const Vec2 position = inner_->position() - growth;
    inner_->setPosition(dragging_ || motion_ == Motion::Glide ? position : withinEnds(position));
    placeBars();
    onInnerMoved();
}

void ScrollView::setInnerPosition(Vec2 position) {
    inner().setPosition(position);
    barSeconds_ = kBarShownSeconds;
    placeBars();
    onInnerMoved();
    notify(ScrollEvent::Moved);

    const Vec2 beyond = position - withinEnds(position);
    if (beyond.y != 0) notify(beyond.y < 0 ? ScrollEvent::BounceTop : ScrollEvent::BounceBottom);
    if (beyond.x != 0) notify(beyond.x > 0 ? ScrollEvent::BounceLeft : ScrollEvent::BounceRight);
}

void ScrollView::notify(ScrollEvent event) {
    if (isAlive()) callHandler(scrollHandler_, event);
}

Vec2 ScrollView::lowestPosition() const {
    return {std::min(0.0f, width() - inner_->width()), std::min(0.0f, height() - inner_->height())};
}

Vec2 ScrollView::withinEnds(Vec2 position) const {
    const Vec2 lowest = lowestPosition();
    // Written so that not-a-number becomes an end.
    return {std::min(0.0f, std::max(lowest.x, position.x)), std::min(0.0f, std::max(lowest.y, position.y))};
}

Vec2 ScrollView::alongAxes(Vec2 vector) const {
    const bool both = direction() == ScrollDirection::Both;
    return {both || direction() == ScrollDirection::Horizontal ? vector.x : 0,
            both || direction() == ScrollDirection::Vertical ? vector.y : 0};
}

void ScrollView::scrollTo(Vec2 position, double seconds, bool eased) {
    inner();
    travelTo(withinEnds(position), seconds, eased);
}

void ScrollView::scrollToPercentVertical(double percent, double seconds, bool eased) {
    const float x = innerPosition().x;
    scrollTo({x, lowestPosition().y * (1 - percent / 100)}, seconds, eased);
}

void ScrollView::scrollToPercentHorizontal(double percent, double seconds, bool eased) {
    const float y = innerPosition().y;
    scrollTo({lowestPosition().x * percent / 100, y}, seconds, eased);
}

void ScrollView::travelTo(Vec2 position, double seconds, bool eased) {
    travel_ = {.from = innerPosition(), .to = position, .seconds = seconds, .eased = eased};
    motion_ = seconds > 0 ? Motion::Timed : Motion::None;
    if (motion_ == Motion::None) setInnerPosition(position);
}

void ScrollView::tick(double dt) {
    inner();
    barSeconds_ = std::max(0.0f, barSeconds_ - static_cast<float>(dt));
    if (motion_ == Motion::Glide) {
        glide(static_cast<float>(dt));
    } else if (motion_ == Motion::Timed) {
        travel(dt);
    }
    // The inner area may also have been moved by hand, which tells the view nothing.
    placeBars();
}

void ScrollView::glide(float dt) {
    Vec2 position = inner_->position();
    const Vec2 lowest = lowestPosition();
    glideAxis(position.x, velocity_.x, lowest.x, options_.bounces, dt);
    glideAxis(position.y, velocity_.y, lowest.y, options_.bounces, dt);

    const bool rests = velocity_ == Vec2{} && position == withinEnds(position);
    if (rests) motion_ = Motion::None;
    setInnerPosition(position);
    if (rests && motion_ == Motion::None) notify(ScrollEvent::ScrollingEnded);
    if (rests && motion_ == Motion::None) notify(ScrollEvent::AutoScrollEnded);
}

void ScrollView::travel(double dt) {
    travel_.elapsed += dt;
    const bool arrives = travel_.elapsed >= travel_.seconds - kTimeTolerance;
    const auto left = static_cast<float>(1 - travel_.elapsed / travel_.seconds);
    // A cubic ease-out: the share still to go shrinks with the cube of the time left.
    const float share = travel_.eased ? left * left * left : left;
    if (arrives) motion_ = Motion::None;
    setInnerPosition(arrives ? travel_.to : travel_.to + (travel_.from - travel_.to) * share);
    if (arrives && motion_ == Motion::None) notify(ScrollEvent::AutoScrollEnded);
}

void ScrollView::prepareListener(TouchListener& listener) {
    listener.watchesDescendants = true;
    listener.wheel = [this, swallow = listener.wheel](Vec2 location, float notches) {
        return turnWheel(location, notches) || swallow(location, notches);
    };
}

bool ScrollView::turnWheel(Vec2 location, float notches) {
    if (!options_.takesWheel || !isTouchEnabled() || dragging_ || !containsWorldPoint(location)) return false;
    const Vec2 from = motion_ == Motion::Timed ? travel_.to : innerPosition();
    const Vec2 room = alongAxes(lowestPosition());
    if (room == Vec2{}) return false;
    scrollTo(from + (room.y < 0 ? Vec2(0, -notches) : Vec2(notches, 0)) * kWheelStep, kWheelSeconds);
    return true;
}

bool ScrollView::handleTouch(TouchPhase phase) {
    if (phase == TouchPhase::Began) {
        press();
    } else if (phase == TouchPhase::Moved) {
        drag();
    } else if (std::exchange(dragging_, false)) {
        release(fingerVelocity());
        return false;
    } else if (caughtGlide_ && motion_ == Motion::None) {
        release({});
    }
    return true;
}

void ScrollView::press() {
    inner();
    samples_.fill({Director::current().time(), toLocal(touch().location)});
    caughtGlide_ = motion_ == Motion::Glide;
    dragging_ = caughtGlide_ && velocity_.length() > kCatchSpeed;
    if (caughtGlide_) motion_ = Motion::None;
    // The finger that stops a fast glide is not meant for the row that happens to pass under it.
    if (dragging_) Director::current().input().takeTouch(*this);
}

bool ScrollView::startsDrag() const {
    if (!isTouchEnabled() || (!options_.bounces && alongAxes(lowestPosition()) == Vec2{})) return false;
    const Vec2 moved = toLocal(touch().location) - toLocal(touch().start);
    const Vec2 along = alongAxes(moved);
    // A drag that runs mostly across is left to a scroll view round this one.
    return along.length() > kDragThreshold && along.length() >= (moved - along).length();
}

void ScrollView::drag() {
    const Sample sample{Director::current().time(), toLocal(touch().location)};
    if (sample.time != samples_.front().time) std::shift_right(samples_.begin(), samples_.end(), 1);
    samples_.front() = sample;

    Vec2 from = touch().previous;
    if (!dragging_) {
        if (!startsDrag()) return;
        dragging_ = true;
        from = touch().start;
        Director::current().input().takeTouch(*this);
    }
    motion_ = Motion::None;
    const Vec2 delta = alongAxes(sample.location - toLocal(from));
    const Vec2 position = innerPosition();
    const Vec2 lowest = lowestPosition();
    if (delta == Vec2{}) return;
    setInnerPosition({dragAxis(position.x, delta.x, lowest.x, options_.bounces),
                      dragAxis(position.y, delta.y, lowest.y, options_.bounces)});
}

Vec2 ScrollView::fingerVelocity() const {
    const double now = Director::current().time();
    const Sample* oldest = &samples_.front();
    for (const Sample& sample : samples_) {
        if (now - sample.time <= kVelocityWindow) oldest = &sample;
    }
    if (now <= oldest->time) return {};
    const Vec2 velocity =
        alongAxes(samples_.front().location - oldest->location) / static_cast<float>(now - oldest->time);
    return velocity.normalized() * std::min(velocity.length(), kMaxSpeed);
}

void ScrollView::release(Vec2 velocity) {
    velocity_ = velocity;
    motion_ = Motion::Glide;
}

void ScrollView::drawSubtree(DrawList& list, const DrawState& state) {
    // Arranging here is left only to what asked for it after the update, and the frame is then drawn anew.
    inner();
    Layout::drawSubtree(list, state);
    drawBars(list, state);
}

void ScrollView::placeBars() {
    std::array<Rect, Bars::kMost> boxes{};
    std::size_t count = 0;
    const Vec2 room = options_.showsBar ? alongAxes(lowestPosition()) : Vec2{};
    if (room.y < 0) {
        const BarSpan span = barSpan(height(), inner_->height(), inner_->y());
        boxes[count++] = {width() - kBarMargin - kBarThickness, span.start, kBarThickness, span.length};
    }
    if (room.x < 0) {
        const BarSpan span = barSpan(width(), inner_->width(), inner_->x());
        boxes[count++] = {span.start, kBarMargin, span.length, kBarThickness};
    }
    const float strength = std::min(1.0f, barSeconds_ / kBarFadeSeconds);
    bars_->show(boxes, count, kBarColor.withAlpha(kBarColor.a * strength));
}

void ScrollView::drawBars(DrawList& list, const DrawState& state) {
    // Over the inner area, and so after the children, but drawn as a part: placed and tinted by the view.
    const Affine parentToWorld = state.transform * partsToNode();
    FrameRecord* record = FrameRecord::recording();
    if (!bars_->isVisible()) {
        if (record) {
            record->notePart();
            record->noteHidden(*bars_, list, parentToWorld);
        }
        return;
    }
    if (record) record->notePart();
    bars_->visit(list, parentToWorld, state.color);
}

}  // namespace kingdom
