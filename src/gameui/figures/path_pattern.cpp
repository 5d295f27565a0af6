#include "gameui/figures/path_pattern.h"

#include "base/paths.h"
#include "engine/director.h"
#include "engine/files.h"

namespace kingdom::UICommon {

ArtId::ArtId(std::string_view text) : text_(isPlainPathComponent(text) ? text : "_") {}

std::string artPath(std::string_view pattern, const ArtId& first, const ArtId& second) {
    constexpr std::string_view kSlot = "{}";
    std::string path(kArtRoot);
    for (const ArtId* id : {&first, &second}) {
        const std::size_t slot = pattern.find(kSlot);
        if (slot == std::string_view::npos) break;
        path.append(pattern.substr(0, slot)).append(id->text());
        pattern.remove_prefix(slot + kSlot.size());
    }
    return path.append(pattern);
}

std::string ItemPath::operator()(const ArtId& id) const {
    return id.exists() ? artPath(pattern, id) : getDefaultIconUrl();
}

std::string UnionPath::operator()(const ArtId& id) const {
    return artPath(pattern, id.number() > 0 ? id : ArtId(1));
}

std::string MountPath::operator()(const ArtId& id) const {
    return artPath(pattern, id.exists() ? id : ArtId(0));
}

std::string FramePath::operator()(const ArtId& id) const {
    std::string path = artPath(pattern, id);
    return Director::current().files().exists(path) ? path : artPath(pattern, 0);
}

std::string ChildPath::operator()(const ArtId& id, double sex) const {
    if (sex != 1 && sex != 2) return {};
    return artPath(folder) + (sex == 1 ? "boy/" : "girl/") + id.text() + ".png";
}

}  // namespace kingdom::UICommon
