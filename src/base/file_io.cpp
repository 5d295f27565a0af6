#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

/// Closes a file that was opened with `open`.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        // Without blocking, so that a pipe or a device standing in place of a file holds nothing up.
        : file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenFile() {
        if (file_ >= 0) ::close(file_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    /// Its size, for a plain file.
    std::optional<std::uintmax_t> size() const {
        struct stat status {};
        if (file_ < 0 || ::fstat(file_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
        return static_cast<std::uintmax_t>(status.st_size);
    }

    /// Up to `most` bytes from where it stands, fewer only at its end; nothing when it cannot be read.
    std::optional<std::string> readUpTo(std::uintmax_t most, std::uintmax_t expected) const {
        std::string content(static_cast<std::size_t>(std::min(most, expected)), '\0');
        std::size_t filled = 0;
        while (filled < most) {
            if (filled == content.size()) content.resize(static_cast<std::size_t>(std::min(most, 2 * filled + 1)));
            const ssize_t got = ::read(file_, content.data() + filled, content.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::nullopt;
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        content.resize(filled);
        return content;
    }

private:
    int file_;
};

constexpr std::string_view kUnreadable = "it cannot be read";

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

FileContent readFile(const std::string& path, FileKind kind) {
    const OpenFile file(path);
    const std::optional<std::uintmax_t> size = file.size();
    if (!size) return {std::nullopt, std::string(kUnreadable)};
    if (std::string fault = faultOfSize(*size, kind); !fault.empty()) return {std::nullopt, std::move(fault)};

    const FileLimit& limit = limitOf(kind);
    // One byte past the limit tells a file that has grown since it was measured.
    std::optional<std::string> content = file.readUpTo(limit.mostBytes + 1, *size + 1);
    if (!content) return {std::nullopt, std::string(kUnreadable)};
    if (content->size() > limit.mostBytes) {
        return {std::nullopt, fmt::format("it grew past the {} bytes that {} may hold while it was read",
                                          limit.mostBytes, limit.name)};
    }
    return {std::move(content), ""};
}

std::optional<std::string> readFileStart(const std::string& path, std::uintmax_t bytes) {
    const OpenFile file(path);
    const std::optional<std::uintmax_t> size = file.size();
    return size ? file.readUpTo(bytes, *size) : std::nullopt;
}

std::string faultOfSize(const std::string& path, FileKind kind) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? std::string(kUnreadable) : faultOfSize(size, kind);
}

std::string faultOfSize(std::uintmax_t bytes, FileKind kind) {
    const FileLimit& limit = limitOf(kind);
    if (bytes <= limit.mostBytes) return "";
    return fmt::format("it holds {} bytes, more than the {} that {} may hold", bytes, limit.mostBytes, limit.name);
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
