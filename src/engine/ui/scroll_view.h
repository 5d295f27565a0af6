#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/ui/layout.h"

namespace kingdom {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

enum class ScrollEvent {
    Moved,            ///< the inner area has moved, or was sent somewhere at once
    ScrollingEnded,   ///< it has come to rest after a drag
    AutoScrollEnded,  ///< a timed scroll or a glide has run out
    BounceTop,        ///< these four come after each move that leaves it beyond that end
    BounceBottom,
    BounceLeft,
    BounceRight,
};

/// A window on a larger inner area, which a drag or the wheel moves. Its children live in the inner area.
/// The inner position is that area's bottom left corner: x runs from 0 (left end shown) down to the difference of the
/// widths, and y from the difference of the heights (top end shown) up to 0.
/// A drag that began on a child is taken over, and the child's touch cancelled.
class ScrollView : public Layout {
public:
    ScrollView();
    ScrollView(const ScrollView& other);
    ~ScrollView() override;

    ScrollDirection direction() const { return options_.direction; }
    void setDirection(ScrollDirection direction);
    bool isBounceEnabled() const { return options_.bounces; }
    void setBounceEnabled(bool enabled) { options_.bounces = enabled; }
    void setScrollBarEnabled(bool enabled);
    void setWheelEnabled(bool enabled) { options_.takesWheel = enabled; }

    /// Moving this node directly sends no event.
    Node& inner();
    Size innerSize() { return inner().contentSize(); }
    /// Never less than the view. The top left corner stays where it is, as far as the new size allows.
    void setInnerSize(Size size);
    /// Makes it the bottom left corner that stays, for a list that grows upwards.
    void setKeepsBottom(bool keeps) { options_.keepsBottom = keeps; }
    Vec2 innerPosition() { return inner().position(); }
    /// Exactly there, even beyond an end.
    void setInnerPosition(Vec2 position);
    void setContentSize(Size size) override;

    /// Held within the ends; at once with 0 seconds. An eased scroll slows down towards its end, a steady one keeps
    /// its speed.
    void scrollTo(Vec2 position, double seconds, bool eased = true);
    /// 0 is the top end and 100 the bottom end.
    void scrollToPercentVertical(double percent, double seconds, bool eased = true);
    /// 0 is the left end and 100 the right end.
    void scrollToPercentHorizontal(double percent, double seconds, bool eased = true);
    void jumpToTop() { scrollToPercentVertical(0, 0); }
    void jumpToBottom() { scrollToPercentVertical(100, 0); }
    void stopAutoScroll() { motion_ = Motion::None; }

    bool isDragging() const { return dragging_; }
    bool isAutoScrolling() const { return motion_ != Motion::None; }
    /// Replaces the handler before it.
    void onScroll(std::function<void(ScrollEvent)> handler) { scrollHandler_ = std::move(handler); }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<ScrollView>(*this); }
    void onCloned(const Node& original) override;
    void drawSubtree(DrawList& list, const DrawState& state) override;
    /// Its background's boxes and its bars are followed by the frame's record, and so are its inner area's children.
    bool drawsAsRecorded() const override { return isExactly<ScrollView>(); }
    void tick(double dt) override;
    bool handleTouch(TouchPhase phase) override;
    void prepareListener(TouchListener& listener) override;

    /// Puts the children in their places. It is called before anything looks at the inner area, once children have
    /// come or gone, the view's size has changed, or `requestArrange` has asked.
    virtual void arrange() {}
    /// The frame after it is drawn anew, which arranges what was not arranged before it. A plain view arranges
    /// nothing, so that its children are drawn as they stand, and only they are followed as they come and go.
    void requestArrange() {
        needsArrange_ = true;
        if (!isExactly<ScrollView>()) noteRedrawn();
    }
    void cancelArrange() { needsArrange_ = false; }
    /// The inner area has moved or changed its size.
    virtual void onInnerMoved() {}
    /// The finger has let go at that speed, in points a second.
    virtual void release(Vec2 velocity);
    /// `scrollTo` without regard for the ends.
    void travelTo(Vec2 position, double seconds, bool eased = true);

private:
    class Inner;
    class Bars;
    enum class Motion { None, Glide, Timed };

    struct Options {
        ScrollDirection direction = ScrollDirection::Vertical;
        bool bounces = false;
        bool showsBar = false;
        bool takesWheel = true;
        bool keepsBottom = false;
    };
    struct Travel {
        Vec2 from;
        Vec2 to;
        double seconds = 0;
        double elapsed = 0;
        bool eased = true;
    };
    struct Sample {
        double time = 0;
        Vec2 location;
    };

    Vec2 lowestPosition() const;
    Vec2 withinEnds(Vec2 position) const;
    /// `vector` without the axes that do not scroll.
    Vec2 alongAxes(Vec2 vector) const;
    void notify(ScrollEvent event);

    void press();
    void drag();
    bool startsDrag() const;
    Vec2 fingerVelocity() const;
    bool turnWheel(Vec2 location, float notches);
    void glide(float dt);
    void travel(double dt);
    /// Works out the bars for where the inner area now stands, and how long ago it moved.
    void placeBars();
    void drawBars(DrawList& list, const DrawState& state);

    Node* inner_ = nullptr;
    Options options_;
    Size askedSize_;
    bool needsArrange_ = false;

    Motion motion_ = Motion::None;
    Vec2 velocity_;
    Travel travel_;
    bool dragging_ = false;
    bool caughtGlide_ = false;
    std::array<Sample, 8> samples_;  // of the finger, one a frame, the newest first
    float barSeconds_ = 0;           // until the scroll bar has faded
    std::unique_ptr<Bars> bars_;     // drawn over the inner area, as a part of the view
    std::function<void(ScrollEvent)> scrollHandler_;
};

}  // namespace kingdom
