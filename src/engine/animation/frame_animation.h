#pragma once

#include "engine/animation/rig_node.h"

namespace kingdom {

/// An effect that plays one of its movements at a time. Its file must have been registered with
/// `AnimationLibrary::addFile`. The node has the size of the effect's canvas and is anchored at the effect's origin.
class FrameAnimation final : public RigNode {
public:
    enum class Loop { AsInFile, Once, Forever };

    static constexpr double kFramesPerSecond = 60;

    /// Not playing yet. Null, with a log line, when no animation is registered under the name.
    static std::unique_ptr<FrameAnimation> create(std::string_view name);

    explicit FrameAnimation(const std::shared_ptr<const Rig>& rig);

    /// Starts a movement from its first frame, and ends a pause. An unknown one is logged and changes nothing.
    bool play(std::string_view movement, Loop loop = Loop::AsInFile) { return begin(requireClip(movement), loop); }
    /// Counted from 0.
    bool playWithIndex(int index, Loop loop = Loop::AsInFile);
    int movementCount() const { return static_cast<int>(rig().clips.size()); }

    /// Both move within the current movement, or else the first.
    void gotoAndPause(int frame);
    void gotoAndPlay(int frame);
    /// Stops where it stands, without a completion.
    void stop() { freeze(); }

protected:
    bool drawsAsRecorded() const override { return true; }  // as a figure, the class being final
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<FrameAnimation>(*this); }

private:
    bool begin(const Rig::Clip* clip, Loop loop);
};

}  // namespace kingdom
