#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_limits.h"
#include "base/string_tools.h"

namespace kingdom {

/// Finds files by the relative paths that the game uses ("assetsRes/res/ui/panel.png").
/// The user's data folder, where downloads land, is searched first, then the added folders, then the packaged one.
/// A path that is absolute, or that could climb out of a folder through "..", names no file.
///
/// A file that stands in for another, such as one of the player's own, can be checked before it wins: one that
/// fails gives one log line that names it and what is wrong, and the next file at that path serves instead. So does a
/// folder that stands where a file should be.
///
/// What the folders hold is asked of the disk once a path: rows and icons ask for the same pictures again and again,
/// and each asking costs a system call a folder. A file stored through `write` is seen at once; one put into a folder
/// by other means while the game runs is not.
class Files {
public:
    /// What keeps a file from serving; empty when nothing does.
    using Check = std::function<std::string(const std::string& fullPath)>;
    using ContentCheck = std::function<std::string(std::string_view content)>;

    Files(std::string writableDir, std::string packagedDir);

    /// Searches `folder` ahead of the packaged folder and of those added earlier.
    void addSearchPath(std::string folder);

    bool exists(std::string_view path) const { return fullPath(path).has_value(); }
    /// Where the file lies on disk, which asks the disk nothing once the path is known. (A bare `{}` for the check
    /// would choose a kind of file instead, and measure the file again at every call.)
    std::optional<std::string> fullPath(std::string_view path) const { return fullPath(path, Check{}); }
    /// The first of the files at `path` that `check` passes. The last one is not checked: with nothing behind it,
    /// it is the caller's to report.
    std::optional<std::string> fullPath(std::string_view path, const Check& check) const;
    /// The first of the files at `path` that is no larger than one of `kind` may be, for a library that reads it.
    /// Each that is larger gives one log line, the last one too, since its size is known before it is read.
    std::optional<std::string> fullPath(std::string_view path, FileKind kind) const;
    /// The whole file. A missing one is not logged: the caller knows what it was wanted for. One that is larger than
    /// one of `kind` may be is passed over as `fullPath` does.
    std::optional<std::string> read(std::string_view path, FileKind kind) const { return read(path, kind, {}); }
    /// The content of the first of the files at `path` that is no larger than one of `kind` may be and that `check`
    /// passes, as `fullPath` chooses it.
    std::optional<std::string> read(std::string_view path, FileKind kind, const ContentCheck& check) const;

    /// The place of `name`, which must be one of ours, in the user's data folder.
    std::string writablePath(std::string_view name = {}) const;
    /// Stores a file atomically in the user's data folder, where it is found from then on. A failure is logged.
    [[nodiscard]] bool write(std::string_view path, std::string_view content) const;

    /// How many paths are remembered at most; then all are forgotten, and asked of the disk again.
    static constexpr std::size_t kMostPathsKnown = 16'384;

private:
    using Places = std::vector<std::string>;
    /// The files at `path`, in search order.
    const Places& placesOf(std::string_view path) const;

    std::vector<std::string> folders_;               // in search order; the first is the writable one
    mutable std::set<std::string> reportedFolders_;  // each is passed over with one line, however often it is met
    mutable StringMap<Places> known_;                // by path, which stays inside the folders
};

/// The path of `name` in the folder that holds the file `path`.
std::string siblingPath(std::string_view path, std::string_view name);

}  // namespace kingdom
