/*
 * Finds which folder serves a relative path and remembers the answer. Lookups are first held to
 * the folders by `staysInside`, then go through `placesOf`, which asks the disk and keeps the
 * places in `known_`. The checked lookups share one loop over those places, and `read` does its
 * loading inside the check it passes in.
 */
#include "engine/files.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/log.h"
#include "base/string_tools.h"

namespace kingdom {
namespace {

// Only a whole name of `..` climbs: `a..b/c` splits into `a..b` and `c` and passes, while `a/../b`
// is refused.
bool staysInside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    if (path.find("..") == std::string_view::npos) return true;
    const auto names = split(path, '/');
    return std::find(names.begin(), names.end(), "..") == names.end();
}

std::string joined(const std::string& folder, std::string_view path) {
    return fmt::format("{}/{}", folder, path);
}

}  // namespace

Files::Files(std::string writableDir, std::string packagedDir)
    : folders_{std::move(writableDir), std::move(packagedDir)} {}

void Files::addSearchPath(std::string folder) {
    if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) return;
    // The first slot stays with the writable folder, which `writablePath` takes from the front.
    // Adding A and then B to W and P gives W, B, A, P.
    folders_.insert(folders_.begin() + 1, std::move(folder));
    known_.clear();  // a file of the new folder may win over one already found
}

// A path found nowhere is remembered too, as an empty list. The reference holds only until its
// entry is erased or the map is cleared.
auto Files::placesOf(std::string_view path) const -> const Places& {
    if (const auto known = known_.find(path); known != known_.end()) return known->second;
    // Paths come from data too, and ids are many: what is remembered has a bound.
    if (known_.size() == kMostPathsKnown) known_.clear();
    Places places;
    for (const std::string& folder : folders_) {
        std::string place = joined(folder, path);
        const EntryKind kind = entryKindOf(place);
        if (kind == EntryKind::Folder && reportedFolders_.insert(place).second) reportFolderInPlaceOfFile(place);
        if (kind == EntryKind::File) places.push_back(std::move(place));
    }
    return known_.emplace(std::string(path), std::move(places)).first->second;
}

std::optional<std::string> Files::fullPath(std::string_view path, const Check& check) const {
    if (!staysInside(path)) return std::nullopt;
    const Places& found = placesOf(path);
    if (found.empty()) return std::nullopt;
    if (!check) return found.front();

    // A check may look up other paths, which can make room by forgetting this one.
    const Places places = found;
    // Each is checked only once it is known that another file lies behind it.
    for (std::size_t index = 0; index + 1 < places.size(); ++index) {
        const std::string fault = check(places[index]);
        if (fault.empty()) return places[index];
        logWarning("{} is broken, so {} serves in its place: {}", places[index], places[index + 1], fault);
    }
    return places.back();
}

std::optional<std::string> Files::fullPath(std::string_view path, FileKind kind) const {
    const auto full = fullPath(path, [kind](const std::string& place) { return faultOfSize(place, kind); });
    if (!full) return std::nullopt;
    // The last place comes back unchecked, so its size is tested here.
    const std::string fault = faultOfSize(*full, kind);
    if (fault.empty()) return full;
    logWarning("{} is passed over: {}", *full, fault);
    return std::nullopt;
}

std::optional<std::string> Files::read(std::string_view path, FileKind kind, const ContentCheck& check) const {
    std::string checked;  // the place whose content is at hand
    std::optional<std::string> content;
    const auto full = fullPath(path, [&](const std::string& place) -> std::string {
        checked = place;
        FileContent file = readFile(place, kind);
        content = std::move(file.content);
        if (!content) return file.fault;
        return check ? check(*content) : "";
    });
    if (!full) return std::nullopt;
    // With a broken A before a last B, `checked` is A and `*full` is B, so B is read below without
    // passing through `check`. A lone file leaves `checked` empty and is read there as well.
    if (*full == checked) return content;
    FileContent file = readFile(*full, kind);
    if (!file.content) logWarning("{} is passed over: {}", *full, file.fault);
    return std::move(file.content);
}

std::string Files::writablePath(std::string_view name) const {
    return joined(folders_.front(), name);
}

bool Files::write(std::string_view path, std::string_view content) const {
    if (!staysInside(path)) {
        logError("Cannot write {}: it would lie outside the data folder", path);
        return false;
    }
    const bool written = writeFileAtomically(writablePath(path), content);
    // Dropped even after a failed write, so that the next lookup asks the disk; a path remembered
    // as missing would otherwise stay missing.
    if (const auto known = known_.find(path); known != known_.end()) known_.erase(known);
    return written;
}

std::string siblingPath(std::string_view path, std::string_view name) {
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0: `b.png` becomes just `name`,
    // while `a/b.png` keeps `a/`.
    return fmt::format("{}{}", path.substr(0, path.rfind('/') + 1), name);
}

}  // namespace kingdom
