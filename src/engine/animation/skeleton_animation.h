#pragma once

#include "engine/animation/rig_node.h"

namespace kingdom {

/// A jointed figure with skins that plays animations on several tracks.
/// The node has no size: the skeleton's origin stands at its position.
class SkeletonAnimation final : public RigNode {
public:
    /// Null, with a log line, when a file is missing or malformed. `scale` sizes the figure, apart from the node's own.
    static std::unique_ptr<SkeletonAnimation> create(std::string_view skeletonPath, std::string_view atlasPath,
                                                     float scale = 1);

    SkeletonAnimation(std::shared_ptr<const Rig> rig, float scale) : RigNode(std::move(rig), {}, scale) {}

    /// Replaces what plays and waits on the track; the first pose shows at once.
    /// An unknown name is logged, changes nothing and gives false, here and below.
    bool setAnimation(int track, std::string_view name, bool loop) { return start(track, {requireClip(name), loop}); }
    /// Plays after those on the track; one that loops gives way at the end of its round.
    bool addAnimation(int track, std::string_view name, bool loop) { return enqueue(track, {requireClip(name), loop}); }
    /// Stops the figure where it stands, without a completion.
    void clearTracks() { freeze(); }

    bool hasAnimation(std::string_view name) const { return rig().findClip(name) != nullptr; }
    bool hasSkin(std::string_view name) const { return rig().skins.contains(name); }
    bool setSkin(std::string_view name);
    const std::string& skin() const { return skin_; }

protected:
    bool drawsAsRecorded() const override { return true; }  // as a figure, the class being final
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<SkeletonAnimation>(*this); }

private:
    std::string skin_;
};

}  // namespace kingdom
