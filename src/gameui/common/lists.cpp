#include "gameui/common/lists.h"

#include <cstdint>
#include <unordered_set>

#include "base/random.h"
#include "engine/director.h"

namespace kingdom::UICommon {

std::size_t detail::randomIndex(std::size_t count) {
    return Director::current().random().next() % count;
}

std::vector<int> randomx(int m, int n, int cnt) {
    std::vector<int> drawn;
    if (cnt > std::int64_t{n} - m + 1) return drawn;
    std::unordered_set<int> seen;
    while (std::cmp_less(drawn.size(), cnt)) {
        const int number = Director::current().random().between(m, n);
        if (seen.insert(number).second) drawn.push_back(number);
    }
    return drawn;
}

std::optional<std::vector<std::string>> split(const TextValue& input, const TextValue& delimiter) {
    const std::string text = input.text();
    const std::string mark = delimiter.text();
    if (mark.empty()) return std::nullopt;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end = 0; (end = text.find(mark, start)) != std::string::npos; start = end + mark.size()) {
        pieces.push_back(text.substr(start, end - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace kingdom::UICommon
