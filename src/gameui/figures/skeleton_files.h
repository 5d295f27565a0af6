#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gameui/figures/path_pattern.h"

namespace kingdom {
class SkeletonAnimation;
}

namespace kingdom::UICommon {

/// The two files of a figure's skeleton.
struct SkeletonFiles {
    std::string json;
    std::string atlas;

    /// `stem` is the path of both without their endings.
    static SkeletonFiles at(const std::string& stem) { return {stem + ".json", stem + ".atlas"}; }
    /// Only when both do.
    bool exist() const;
};

/// An entry of the path catalogue for skeletons: the id follows the prefix.
struct SkeletonPath {
    std::string_view prefix;
    SkeletonFiles operator()(const ArtId& id) const { return SkeletonFiles::at(std::string(prefix) + id.text()); }
};

/// The figure, playing "standby" in a loop; null when a file is missing or broken.
std::unique_ptr<SkeletonAnimation> createrSpine(const SkeletonFiles& files, float scale = 1);

}  // namespace kingdom::UICommon
