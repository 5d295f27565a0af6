#pragma once

#include <string>
#include <string_view>

namespace kingdom {

/// The folder "data" beside the running program: texts, tables, layouts, baked art and scenarios.
std::string packagedDataDir();

/// Whether outside text may stand as one name in a path: letters, digits, "_", "-" and single inner dots only.
bool isPlainPathComponent(std::string_view name);

/// Stands in a path where an id from outside was no id (0, -1, 2.5, a word): no file's name holds it, so the picture
/// or sound is left out as a missing file would be.
inline constexpr char kNoIdMark = '#';

/// Whether `path` was made for an id that is none. Nothing is missing from the game's files then: the data is at
/// fault, so a loader tells it as bad input rather than as an absent file.
inline bool isMadeForNoId(std::string_view path) {
    return path.find(kNoIdMark) != std::string_view::npos;
}

}  // namespace kingdom
