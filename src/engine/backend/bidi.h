#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kingdom {

/// Resolves the embedding levels of one paragraph by the Unicode bidirectional algorithm, one a character: even
/// levels run left to right, odd ones right to left. The paragraph takes its direction from its first strong
/// character, and runs left to right when it has none.
void resolveLevels(std::u32string_view paragraph, std::vector<std::uint8_t>& levels);

}  // namespace kingdom
