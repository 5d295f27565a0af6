#pragma once

#include "engine/ui/image_view.h"

namespace kingdom {

/// A picture of which a percentage shows.
class Progress : public ImageView {
public:
    using ImageView::ImageView;

    double percent() const { return percent_; }
    /// Held between 0 and 100; not-a-number counts as 0.
    void setPercent(double percent);

    /// A bar then fills from the right, and a ring counter-clockwise.
    bool isReversed() const { return reversed_; }
    void setReversed(bool reversed);

protected:
    float share() const { return static_cast<float>(percent_ / 100); }

private:
    double percent_ = 100;
    bool reversed_ = false;
};

/// Fills from the left. A nine-slice picture keeps both its ends; any other is cut off.
class LoadingBar : public Progress {
public:
    using Progress::Progress;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<LoadingBar>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    /// Its boxes are followed by the frame's record, as a picture widget's are: a new share repaints them.
    bool drawsAsRecorded() const override { return isExactly<LoadingBar>(); }
};

/// Fills clockwise from twelve o'clock.
class RadialProgress : public Progress {
public:
    using Progress::Progress;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<RadialProgress>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    /// Its sectors are followed by the frame's record as shapes: drawn anew when the share, the looks or the place
    /// change, and patched in where they are as many, or put in place of the old ones where they are not.
    bool drawsAsRecorded() const override { return isExactly<RadialProgress>(); }
};

}  // namespace kingdom
