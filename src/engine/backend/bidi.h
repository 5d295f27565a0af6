#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kingdom {

/// Whether any character of the text is written right to left, or makes a stretch so. Without one, every level is 0.
bool mayRunRightToLeft(std::u32string_view text);

/// Resolves the embedding levels of one paragraph by the Unicode bidirectional algorithm, one a character: even
/// levels run left to right, odd ones right to left. The paragraph takes its direction from its first strong
/// character, and runs left to right when it has none; its own level, 0 or 1, is given back.
std::uint8_t resolveLevels(std::u32string_view paragraph, std::vector<std::uint8_t>& levels);

}  // namespace kingdom
