#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/string_tools.h"

namespace kingdom {

class Files;
class TextureCache;
struct Rig;

using RigPtr = std::shared_ptr<const Rig>;

/// Reads skeletons and frame animations once and shares them. A file that is missing or malformed gives one log line
/// that names it, and is tried again the next time: it may have been downloaded since.
class AnimationLibrary {
public:
    AnimationLibrary(const Files& files, TextureCache& textures) : files_(files), textures_(textures) {}

    /// Null when it cannot be loaded. The picture lies beside the atlas, with the ending ".png".
    RigPtr skeleton(std::string_view skeletonPath, std::string_view atlasPath);
    /// Has the next `skeleton` read the files again, after a download has replaced them. Living nodes keep the old.
    void forgetSkeleton(std::string_view skeletonPath);
    /// Forgets the skeletons that no node plays.
    void removeUnusedSkeletons();

    /// Registers the frame animation of an export file under the file's base name. Doing so again costs nothing.
    bool addFile(std::string_view path);
    /// Releases the file, however often it was added. Living nodes play on.
    void removeFile(std::string_view path);
    /// Null when none is registered under the name.
    RigPtr frameAnimation(std::string_view name) const;

private:
    struct Entry {
        std::string path;  // of a skeleton's atlas, or of the export file
        RigPtr rig;
    };

    RigPtr load(std::string_view path, std::string_view atlasPath);

    const Files& files_;
    TextureCache& textures_;
    StringMap<Entry> skeletons_;        // by path
    StringMap<Entry> frameAnimations_;  // by name
};

}  // namespace kingdom
