/*
 * Loads animation rigs from a skeleton file, an atlas and a picture, and keeps them for sharing in
 * two separate maps. Skeletons are found by their full path together with the atlas asked for,
 * frame animations by the bare file name. Both kinds go through `load`, and only a rig with its
 * texture is stored, so code that takes one from a map can follow its texture pointer. A failed
 * load leaves the maps as they were.
 */
#include "engine/animation/animation_library.h"

#include "base/log.h"
#include "engine/animation/rig.h"
#include "engine/files.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace kingdom {
namespace {

// With no slash, `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole path is taken.
// Only the last ending goes: "ui/coin.gold.json" gives "coin.gold".
std::string_view baseName(std::string_view path) {
    const std::string_view file = path.substr(path.rfind('/') + 1);
    return file.substr(0, file.rfind('.'));
}

std::string withEnding(std::string_view path, std::string_view ending) {
    return siblingPath(path, baseName(path)).append(ending);
}

}  // namespace

RigPtr AnimationLibrary::skeleton(std::string_view skeletonPath, std::string_view atlasPath) {
    const auto known = skeletons_.find(skeletonPath);
    if (known != skeletons_.end() && known->second.path == atlasPath) return known->second.rig;
    // The same skeleton with another atlas is loaded anew and takes over the entry; whoever holds
    // the former rig keeps it.
    RigPtr rig = load(skeletonPath, atlasPath);
    if (rig) skeletons_[std::string(skeletonPath)] = {std::string(atlasPath), rig};
    return rig;
}

void AnimationLibrary::forgetSkeleton(std::string_view skeletonPath) {
    const auto known = skeletons_.find(skeletonPath);
    if (known == skeletons_.end()) return;
    // Before the erase, which may destroy the rig that the name is read from.
    textures_.remove(known->second.rig->texture->name());
    skeletons_.erase(known);
}

void AnimationLibrary::removeUnusedSkeletons() {
    // A count of 1 means that the map's own pointer is the last one.
    std::erase_if(skeletons_, [](const auto& entry) { return entry.second.rig.use_count() == 1; });
}

bool AnimationLibrary::addFile(std::string_view path) {
    const auto known = frameAnimations_.find(baseName(path));
    if (known != frameAnimations_.end() && known->second.path == path) return true;
    RigPtr rig = load(path, withEnding(path, ".atlas"));
    // A file of the same base name in another folder replaces the entry, as the name alone is the
    // key.
    if (rig) frameAnimations_[std::string(baseName(path))] = {std::string(path), rig};
    return rig != nullptr;
}

void AnimationLibrary::removeFile(std::string_view path) {
    const auto known = frameAnimations_.find(baseName(path));
    // The path is compared so that removing a file leaves alone a namesake that has since taken
    // its entry.
    if (known != frameAnimations_.end() && known->second.path == path) frameAnimations_.erase(known);
}

RigPtr AnimationLibrary::frameAnimation(std::string_view name) const {
    const auto known = frameAnimations_.find(name);
    return known == frameAnimations_.end() ? nullptr : known->second.rig;
}

RigPtr AnimationLibrary::load(std::string_view path, std::string_view atlasPath) {
    // A skeleton or an atlas of one's own is checked against the other file that would serve with it.
    const auto skeleton = files_.read(path, FileKind::Animation, [&](std::string_view json) {
        return parseRig(json, files_.read(atlasPath, FileKind::Animation).value_or("")).error;
    });
    const auto atlas = skeleton ? files_.read(atlasPath, FileKind::Animation,
                                              [&](std::string_view parts) { return parseRig(*skeleton, parts).error; })
                                : std::nullopt;
    if (!skeleton || !atlas) {
        const std::string_view absent = skeleton ? atlasPath : path;
        logLine(absentFileLevel(absent), fmt::format("Animation file {} does not exist", absent));
        return nullptr;
    }
    ParsedRig parsed = parseRig(*skeleton, *atlas);
    if (!parsed.rig) {
        logWarning("Animation {} is malformed: {}", path, parsed.error);
        return nullptr;
    }

    // Named after the atlas, not the skeleton, so one skeleton can wear different pictures.
    const std::string picture = withEnding(atlasPath, ".png");
    parsed.rig->texture = textures_.load(picture);
    if (parsed.rig->texture) {
        // Once, rather than for every part drawn.
        const Texture& texture = *parsed.rig->texture;
        if (!texture.size().isEmpty()) {
            for (Rig::Part& part : parsed.rig->parts) part.uv = DrawList::uvOf(texture, part.region);
        }
        // The rig is constant from here on, so its texture and the parts' `uv` have to be set
        // before.
        return std::make_shared<const Rig>(std::move(*parsed.rig));
    }
    textures_.remove(picture);  // the cache has logged the failure, and would remember it
    return nullptr;
}

}  // namespace kingdom
