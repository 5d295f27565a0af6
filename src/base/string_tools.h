#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kingdom {

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Without blanks, tabs and line ends at either end.
std::string_view trimmed(std::string_view text);

/// The pieces between separators, empty ones included. They point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// A map by text that is searched with a view, without making a string of it.
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

}  // namespace kingdom
