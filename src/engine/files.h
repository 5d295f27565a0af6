#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kingdom {

/// Finds files by the relative paths that the game uses ("assetsRes/res/ui/panel.png").
/// The user's data folder, where downloads land, is searched first, then the added folders, then the packaged one.
/// A path that is absolute, or that could climb out of a folder through "..", names no file.
class Files {
public:
    Files(std::string writableDir, std::string packagedDir);

    /// Searches `folder` ahead of the packaged folder and of those added earlier.
    void addSearchPath(std::string folder);

    bool exists(std::string_view path) const { return fullPath(path).has_value(); }
    /// Where the file lies on disk.
    std::optional<std::string> fullPath(std::string_view path) const;
    /// The whole file. A missing one is not logged: the caller knows what it was wanted for.
    std::optional<std::string> read(std::string_view path) const;

    /// The place of `name`, which must be one of ours, in the user's data folder.
    std::string writablePath(std::string_view name = {}) const;
    /// Stores a file atomically in the user's data folder, where it is found from then on. A failure is logged.
    [[nodiscard]] bool write(std::string_view path, std::string_view content) const;

private:
    std::vector<std::string> folders_;  // in search order; the first is the writable one
};

/// The path of `name` in the folder that holds the file `path`.
std::string siblingPath(std::string_view path, std::string_view name);

}  // namespace kingdom
