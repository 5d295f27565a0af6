#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kingdom {

bool isFile(const std::string& path);

enum class EntryKind { None, File, Folder, Other };
/// What stands at `path`, from one look at the disk.
EntryKind entryKindOf(const std::string& path);
/// The line for a folder that stands where a file of one's own should be, and which is therefore passed over.
void reportFolderInPlaceOfFile(const std::string& path);

/// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

/// Replaces the file so that a kill or a full disk leaves its old content or the new, never a mix. True only once the
/// content and the folder's entry for it are on the disk, so that not even a power cut brings the old content back.
/// Makes the folders on the way. A failure is logged with its reason.
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view content);

/// Moves a damaged file to a free name beside it ("save.json.damaged-1"), so that nothing overwrites it, and logs why.
/// Gives that name, or nothing when the file could not be moved.
std::optional<std::string> setAside(const std::string& path, std::string_view reason);

}  // namespace kingdom
