#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_tools.h"
#include "base/weak.h"
#include "engine/geometry.h"

namespace kingdom {

class RigNode;
class Texture;

/// A jointed figure or effect with its animations, shared by all nodes that show it. docs/art.md describes its files.
/// Places are relative to its origin, with y up. A pose is a row of numbers: those of each bone, then of each slot.
struct Rig {
    static constexpr int kNone = -1;

    enum BoneValue : std::size_t { X, Y, Rotation, ScaleX, ScaleY, BoneValueCount };
    enum SlotValue : std::size_t { Alpha, ShownPart, SlotValueCount };

    struct Part {
        Rect region;  ///< of the texture
        Rect place;   ///< in the resting figure
        Rect uv;      ///< the region in fractions of the texture's size, once it has a texture
    };

    struct Bone {
        int parent = kNone;  ///< always an earlier bone
        Vec2 pivot;
    };

    struct Slot {
        int bone = kNone;
        bool additive = false;
    };

    /// The course of one number of the pose.
    struct Timeline {
        enum class Ease { Step, Linear, Smooth };
        struct Key {
            double time = 0;
            float value = 0;
        };

        std::size_t target = 0;
        Ease ease = Ease::Smooth;
        std::vector<Key> keys;  ///< at least one, by time
        /// Whether every key holds the same finite number, to the bit, which every ease gives at every moment.
        bool holdsOneNumber = false;

        float at(double time) const { return holdsOneNumber ? keys.front().value : between(time); }

    private:
        /// The number at that time, eased between the keys on either side of it.
        float between(double time) const;
    };

    struct Clip {
        std::string name;
        double duration = 0;  ///< in seconds, above 0
        bool loops = true;    ///< unless its player is told otherwise
        std::vector<Timeline> timelines;
        /// Whether a slot's numbers change as it plays, through a channel of more than one value: what a part shows or
        /// how opaque it is. One that changes none gives each slot the same numbers at every moment.
        bool changesLooks = false;
    };

    std::size_t boneValues(std::size_t bone) const { return bone * BoneValueCount; }
    std::size_t slotValues(std::size_t slot) const { return boneValues(bones.size()) + slot * SlotValueCount; }
    const Clip* findClip(std::string_view name) const;

    std::shared_ptr<Texture> texture;
    Rect canvas;  ///< empty when the file gives no size
    std::vector<Part> parts;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Clip> clips;
    std::vector<float> restPose;
    StringMap<std::vector<float>> skins;  ///< the rest pose in each skin
    /// How far from the origin a part of any pose may lie at the most, so that a figure out of view needs no pose.
    /// A rig read from files has it; for any other it is unbounded.
    float reach = std::numeric_limits<float>::infinity();

    /// The figure that worked out a pose of this rig last. Another that stands as it does, at the same moment of the
    /// same animations, as the enemies of a board do that began to stand together, takes its parts from it instead of
    /// working them out again. Not a part of what the files describe.
    mutable Weak<const RigNode> lastPosed;
};

/// A rig without its texture, or a message that says what is wrong with the files.
struct ParsedRig {
    std::optional<Rig> rig;
    std::string error;
};

ParsedRig parseRig(std::string_view skeleton, std::string_view atlas);

}  // namespace kingdom
