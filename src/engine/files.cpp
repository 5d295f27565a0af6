#include "engine/files.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/log.h"
#include "base/string_tools.h"

namespace kingdom {
namespace {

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
    folders_.insert(folders_.begin() + 1, std::move(folder));
}

std::optional<std::string> Files::fullPath(std::string_view path) const {
    if (!staysInside(path)) return std::nullopt;
    for (const std::string& folder : folders_) {
        if (std::string full = joined(folder, path); isFile(full)) return full;
    }
    return std::nullopt;
}

std::optional<std::string> Files::read(std::string_view path) const {
    const auto full = fullPath(path);
    return full ? readFile(*full) : std::nullopt;
}

std::string Files::writablePath(std::string_view name) const {
    return joined(folders_.front(), name);
}

bool Files::write(std::string_view path, std::string_view content) const {
    if (staysInside(path)) return writeFileAtomically(writablePath(path), content);
    logError("Cannot write {}: it would lie outside the data folder", path);
    return false;
}

std::string siblingPath(std::string_view path, std::string_view name) {
    return fmt::format("{}{}", path.substr(0, path.rfind('/') + 1), name);
}

}  // namespace kingdom
