#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/rig.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace kingdom {

class Director;

/// What the skeletal player and the frame-animation player share: it plays a rig's clips on tracks and draws the pose.
/// Time passes while the node is in the scene, visible or not. A clip that has ended holds its last pose.
/// The pose is worked out in the update, and only for a figure that can be seen: one that showed when it was last
/// drawn, or, when no frame has been drawn since the last update, one that lies in view. Drawing reads the pose, and
/// works it out only when it is not up to date, as after a change since the update. A figure out of view is neither
/// posed nor drawn. Each slot is kept as the picture that it shows, placed within the node (`DrawList::TurnedPicture`),
/// so that the frame's record places the parts again straight from the pose. A pose that only moves the parts, as
/// those of a clip that shows and fades nothing do, is marked as a move of the node: the record writes only their
/// corners again. Of figures of one rig that stand alike in their nodes, at the same moment of the same animations, as
/// a board's enemies do that began to stand together, one works the pose out and the others take its parts.
class RigNode : public Node {
public:
    /// Told the name of an animation that has played to its end; one that loops never does.
    /// It may start another animation, set another handler or remove the node.
    using Completion = std::function<void(const std::string& animation)>;

    void setOnComplete(Completion handler) { onComplete_ = std::move(handler); }

    /// 1 is the speed of the file; less than 0 counts as 0.
    void setTimeScale(double scale);
    double timeScale() const { return timeScale_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    /// The one that plays on the track or has ended there; empty for none.
    std::string_view currentAnimation(int track = 0) const;
    bool isLooping(int track = 0) const;
    /// Whether any track is under way and the node is not paused.
    bool isPlaying() const;

protected:
    static constexpr int kTrackCount = 4;

    struct Playback {
        const Rig::Clip* clip = nullptr;
        bool loop = false;
    };

    /// The rig's origin stands at `origin` of the node's own coordinates.
    RigNode(std::shared_ptr<const Rig> rig, Vec2 origin, float rigScale);

    const Rig& rig() const { return *rig_; }
    /// Logs a name that the rig does not have.
    const Rig::Clip* requireClip(std::string_view name) const;

    /// Both give false, and change nothing, without a clip or for a track out of range.
    bool start(int track, Playback playback);
    bool enqueue(int track, Playback playback);
    void seek(int track, double seconds);
    /// Ends every track and leaves the figure as it stands.
    void freeze();
    /// One of the rig's own poses, which lives as long as the rig: figures are told apart by which they stand in.
    void setRestPose(const std::vector<float>& pose);

    /// A clone plays on from the same moment, without the handler.
    void onCloned(const Node&) override { onComplete_ = nullptr; }
    void onEnter() override { setTicking(true); }
    void draw(DrawList& list, const DrawState& state) override;
    bool prepareTurned(const Rect& clip, const Affine& nodeToWorld) override;
    bool showsNoTurned(const Rect& clip, const Affine& nodeToWorld) const override;
    void tick(double dt) override;

private:
    /// What a pose is worked out from, besides the rig and where it stands in the node. Figures of one rig that stand
    /// alike in their nodes and agree in these have the same parts, to the bit.
    struct PoseSource {
        const std::vector<float>* restPose = nullptr;
        std::array<const Rig::Clip*, kTrackCount> clips{};
        std::array<double, kTrackCount> times{};  ///< 0 on a track without a clip
        const Texture* texture = nullptr;         ///< null while the rig's has no size

        // Element by element: GCC 12 compares arrays by a call of memcmp, which costs more than the comparisons.

        /// Whether the two play the same clips on the same rest pose and texture, whatever their times.
        bool playsAs(const PoseSource& other) const {
            if (restPose != other.restPose || texture != other.texture) return false;
            for (std::size_t track = 0; track < kTrackCount; ++track) {
                if (clips[track] != other.clips[track]) return false;
            }
            return true;
        }
        /// Times compared as bits, as the pose depends on them: 0 and -0 are two.
        bool operator==(const PoseSource& other) const {
            if (!playsAs(other)) return false;
            for (std::size_t track = 0; track < kTrackCount; ++track) {
                if (std::bit_cast<std::uint64_t>(times[track]) != std::bit_cast<std::uint64_t>(other.times[track]))
                    return false;
            }
            return true;
        }
    };

    struct Track {
        Playback current;
        std::vector<Playback> queue;
        double time = 0;
        bool ended = false;

        bool isUnderWay() const { return current.clip && !ended; }
        /// Gives the clip that has completed, if one has.
        const Rig::Clip* advance(double seconds);
    };

    static bool isTrack(int track) { return track >= 0 && track < kTrackCount; }
    /// Gives whether a part's looks may have changed: what it shows, its region or its opacity.
    bool updatePose();
    PoseSource poseSource() const;
    /// Whether the pose about to be worked out from `source` gives every part the looks that the last one gave it.
    bool keepsLooks(const PoseSource& source);
    /// Takes the parts of the figure of the rig that was posed last, when it stands as this one is to stand.
    bool takePoseOfPeer();
    void workOutPose();
    void placeParts();
    /// Marks a pose that a tick left stale for the frame's record, as a move of the parts or a repaint.
    void markPosed(const Director& director);
    void markStale();
    /// Whether any part of any pose could meet `view` under that transform of the node's, edges included.
    bool canMeet(const Rect& view, const Affine& nodeToWorld) const;
    bool canBeSeen(const Director& director) const;
    /// Affine::placing at the origin by the bone's turn and scale among `values`, its numbers of the pose.
    const Affine& turnOf(std::size_t bone, const float* values);

    std::shared_ptr<const Rig> rig_;
    Affine rigToNode_;
    /// The corners of the square of the rig's reach round its origin, in the node's coordinates.
    Corners reached_;
    const std::vector<float>* restPose_;
    std::vector<Track> tracks_;  // a higher one overrides the numbers that it animates
    double timeScale_ = 1;
    bool paused_ = false;
    Completion onComplete_;

    bool poseIsStale_ = true;
    bool drawnSinceTick_ = false;
    bool seenWhenDrawn_ = false;  ///< whether the last drawing found it in the clip
    /// The director's count of frames drawn at the last tick: whether a frame that did not draw it has been drawn.
    std::uint64_t framesDrawnAtTick_ = 0;
    std::vector<float> pose_;
    /// What the parts were worked out from, so that the next pose can tell whether it may change looks, and whether
    /// those clips change none as they play.
    PoseSource posedFrom_;
    bool clipsKeepLooks_ = false;
    std::vector<Affine> boneTransforms_;  // from the resting figure to the posed one in the node
    /// A bone's turn and scale as its transform was last worked out from them, so that a pose that keeps them, as
    /// most bones of most animations do, takes no sine or cosine of them again.
    struct BoneTurn {
        std::array<std::uint32_t, 3> bits{};  ///< of the turn and the two scales
        bool known = false;
        Affine placing;
    };
    std::vector<BoneTurn> boneTurns_;
    std::vector<DrawList::TurnedPicture> parts_;  ///< one for each slot, as the pose shows it; never reallocated
};

}  // namespace kingdom
