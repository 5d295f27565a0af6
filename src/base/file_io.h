#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/file_limits.h"

namespace kingdom {

bool isFile(const std::string& path);

enum class EntryKind { None, File, Folder, Other };
/// What stands at `path`, from one look at the disk.
EntryKind entryKindOf(const std::string& path);
/// The line for a folder that stands where a file of one's own should be, and which is therefore passed over.
void reportFolderInPlaceOfFile(const std::string& path);

/// The whole file, or nothing when it cannot be read. For the files that the build makes and the tests write: what the
/// game reads goes through a kind, below.
std::optional<std::string> readFile(const std::string& path);

/// A file's content, or why there is none.
struct FileContent {
    std::optional<std::string> content;
    std::string fault;  ///< "it cannot be read", or what its size is against its kind's limit
};

/// The whole file, unless it cannot be read or holds more than a file of its kind may. The size is taken from the
/// open file before anything is read, and no more than one byte past the limit is read, so a file that grows
/// meanwhile is refused too.
FileContent readFile(const std::string& path, FileKind kind);

/// At most the first `bytes` of the file, as much as a reader may look at of one that is too large.
std::optional<std::string> readFileStart(const std::string& path, std::uintmax_t bytes);

/// What keeps the file from being read as one of its kind for its size; empty when nothing does. One look at the disk,
/// for files that another library reads.
std::string faultOfSize(const std::string& path, FileKind kind);
/// The same for a size that has been found already.
std::string faultOfSize(std::uintmax_t bytes, FileKind kind);

/// Replaces the file so that a kill or a full disk leaves its old content or the new, never a mix. True only once the
/// content and the folder's entry for it are on the disk, so that not even a power cut brings the old content back.
/// Makes the folders on the way. A failure is logged with its reason.
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view content);

/// Moves a damaged file to a free name beside it ("save.json.damaged-1"), so that nothing overwrites it, and logs why.
/// Gives that name, or nothing when the file could not be moved.
std::optional<std::string> setAside(const std::string& path, std::string_view reason);

}  // namespace kingdom
