#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/number.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// Where a badge sits, from the general to the particular: {"activity", "2", "253"}.
using MarkPath = std::vector<std::string>;

namespace GameKey {
/// Sets the counter of a badge: `command(GameKey::mark, news, markPath("activity", type, id))`.
inline constexpr Command<double, MarkPath> mark{"mark"};
}  // namespace GameKey

/// Some counter has changed.
inline constexpr Event<> upMark{"upMark"};

inline std::string markStep(std::string_view name) {
    return std::string(name);
}
inline std::string markStep(double id) {
    return numberText(id);
}
template <class... Steps>
MarkPath markPath(const Steps&... steps) {
    return {markStep(steps)...};
}

/// The counters behind the red dots. The counter of a path is the sum of all that lie at or below it.
class MarkProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.mark.MarkProxy";

    template <class... Steps>
    double getVal(const Steps&... steps) const {
        return total(markPath(steps...));
    }

    void setVal(const MarkPath& path, double count);

private:
    double total(const MarkPath& path) const;

    std::map<MarkPath, double> counters_;  // none is 0
};

}  // namespace kingdom
