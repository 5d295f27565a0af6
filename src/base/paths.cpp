/*
 * Finds the data folder from the program's own link in /proc, and checks names by a list of
 * permitted characters.
 */
#include "base/paths.h"

#include <algorithm>
#include <filesystem>

namespace kingdom {
namespace {

constexpr std::size_t kLongestName = 128;

bool isPlainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

}  // namespace

std::string packagedDataDir() {
    std::error_code ignored;  // without /proc this gives "data" in the working folder
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "data";
}

bool isPlainPathComponent(std::string_view name) {
    // The dot tests at both ends also turn away "." and ".."; `kNoIdMark` fails the character test
    // below.
    if (name.empty() || name.size() > kLongestName || name.front() == '.' || name.back() == '.') return false;
    return name.find("..") == std::string_view::npos && std::all_of(name.begin(), name.end(), isPlainCharacter);
}

}  // namespace kingdom
