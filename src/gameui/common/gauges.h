#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/animation/skeleton_animation.h"
#include "engine/scene/shapes.h"
#include "engine/scheduler.h"

namespace kingdom {
class ImageView;
class Widget;
}  // namespace kingdom

/// The heart gauge, rows of stars, and the highlight of a ranking's first rows.
namespace kingdom::UICommon {

/// A heart filled to one level for good, centred on the node's origin.
class HeartGauge : public Node {
public:
    HeartGauge(double per, float scale);

    /// Floats the word for intimacy away, once in the gauge's life.
    void piaoEffect();
    void clickEffect(std::function<void()> onClick);
    /// Shows the caption at height `y`: `love` out of `tuo`, or the word for a full heart.
    void txtNode(double love, double tuo, float y = 0);

protected:
    /// Its heart, water and caption are its children.
    bool drawsAsRecorded() const override { return isExactly<HeartGauge>(); }

private:
    bool full_;
    bool hasFloated_ = false;
    Weak<Widget> heart_;
    Weak<Widget> hitButton_;
};

/// `per` is the share that is filled.
std::unique_ptr<HeartGauge> aiXinNode(double per, float scale = 1);
/// Its parts: the heart-shaped clip, the wave, the water up to its level, and the glow of a full heart.
std::unique_ptr<ClippingNode> aiXinTemplate();
std::unique_ptr<SkeletonAnimation> addbolang();
std::unique_ptr<ClippingNode> addshui(double per);
std::unique_ptr<SkeletonAnimation> addshuiman();

// Stars

/// Adds them `width` apart, and sizes the node to the row.
void addStart(Node* node, int star, float width, float height, float offX = 0, float scale = 1);
/// Replace the node's children by up to six stars, twinkling or still, centred on its origin.
void addStart2(Node* node, int star, float spaceX, bool bottomAlignment = false);
void addStart3(Node* node, int star, float spaceX, bool bottomAlignment = false);
/// Replaces the children by copies of `starImage`, which run leftwards with `sequence`.
/// With `isLeft`, one grey star stands for none.
void createStar(Node* layout, int nums, bool isLeft, const ImageView* starImage, float interval, bool sequence = false);

// The ranking highlight, which passes over the first three rows in turn

/// On a row: its rank.
struct RankedRow {
    std::optional<int> rmIdx;
};

/// A member of the screen.
struct AnimePool : Tracked {
    static constexpr int kRanks = 3;

    std::optional<std::array<Weak<Node>, kRanks>> rmAnimePools;
    int rmPlayIdx = 0;  ///< the rank played last
    bool rmPlayState = false;
    TimerId nextStep = TimerId::None;
};

/// Enlists a row that has the layers "eff" and "eff2", and starts the rotation, which lasts as long as `stu`.
/// A layer that lacks its animation gets one.
void rmPushAnimePool(Node* stu, AnimePool& pool, Node* item, std::optional<int> rank);
/// Plays the next rank now and goes on from there.
void rmStartAnimePool(Node* stu, AnimePool& pool);
void rmClearAnimePool(AnimePool& pool);

}  // namespace kingdom::UICommon
