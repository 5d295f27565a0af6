#include "base/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/log.h"

namespace kingdom {
namespace {

namespace fs = std::filesystem;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeAll(int file, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(file, content.data(), content.size());
        if (written < 0 && errno != EINTR) return lastError();
        if (written > 0) content.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(file) == 0 ? std::error_code() : lastError();
}

std::error_code writeToDisk(const std::string& path, std::string_view content) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0) return lastError();
    const std::error_code error = writeAll(file, content);
    return ::close(file) != 0 && !error ? lastError() : error;
}

/// Makes a rename in the folder outlast a power cut: until the folder itself reaches the disk, the file may come back
/// under its old name with its old content.
std::error_code syncFolder(const fs::path& folder) {
    const int file = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0) return lastError();
    // Some file systems cannot sync a folder, and keep their renames in order without it.
    std::error_code error = ::fsync(file) == 0 || errno == EINVAL ? std::error_code() : lastError();
    return ::close(file) != 0 && !error ? lastError() : error;
}

/// Makes the folders on the way, each synced into the one that holds it, so that the file's place outlasts a power cut.
std::error_code makeFolders(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) return {};
    if (error = makeFolders(folder.parent_path()); error) return error;
    fs::create_directory(folder, error);
    return error ? error : syncFolder(folder.parent_path());
}

}  // namespace

bool isFile(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

EntryKind entryKindOf(const std::string& path) {
    std::error_code ignored;
    switch (fs::status(path, ignored).type()) {
        case fs::file_type::not_found:
        case fs::file_type::none: return EntryKind::None;
        case fs::file_type::regular: return EntryKind::File;
        case fs::file_type::directory: return EntryKind::Folder;
        default: return EntryKind::Other;
    }
}

void reportFolderInPlaceOfFile(const std::string& path) {
    logWarning("{} is a folder where a file should be, so it is passed over", path);
}

std::optional<std::string> readFile(const std::string& path) {
    if (!isFile(path)) return std::nullopt;
    const std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

bool writeFileAtomically(const std::string& path, std::string_view content) {
    const std::string draft = path + ".new";
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error = makeFolders(folder);
    if (!error) error = writeToDisk(draft, content);
    if (!error) fs::rename(draft, path, error);
    if (!error) error = syncFolder(folder);
    if (!error) return true;

    logError("Cannot write {}: {}", path, error.message());
    fs::remove(draft, error);
    return false;
}

std::optional<std::string> setAside(const std::string& path, std::string_view reason) {
    std::error_code error;
    std::string target;
    int number = 0;
    do {
        target = fmt::format("{}.damaged-{}", path, ++number);
    } while (fs::exists(target, error));

    fs::rename(path, target, error);
    if (error) {
        logError("{} is damaged ({}) and cannot be moved: {}", path, reason, error.message());
        return std::nullopt;
    }
    logError("{} is damaged ({}); it was moved to {}", path, reason, target);
    return target;
}

}  // namespace kingdom
