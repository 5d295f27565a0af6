#include "rule_functions.h"

#include <algorithm>
#include <cmath>

#include "base/number.h"

namespace kingdom {
namespace {

/// The whole number at `x` on the way through `points` (x1, y1, x2, y2, ...); nothing outside them.
std::optional<double> interpolate(double x, std::span<const double> points, bool geometric) {
    if (points.size() % 2 != 0) return std::nullopt;
    for (; points.size() >= 4; points = points.subspan(2)) {
        const double fromX = points[0], fromY = points[1], toX = points[2], toY = points[3];
        if (x < fromX || x > toX) continue;
        const double share = (x - fromX) / (toX - fromX);
        return std::round(geometric ? fromY * std::pow(toY / fromY, share) : std::lerp(fromY, toY, share));
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> callRuleFunction(std::string_view name, std::span<const double> arguments) {
    const double first = arguments.front();
    const auto rest = arguments.subspan(1);
    if (name == "floor" && rest.empty()) return std::floor(first);
    if (name == "ceil" && rest.empty()) return std::ceil(first);
    if (name == "min") return *std::min_element(arguments.begin(), arguments.end());
    if (name == "max") return *std::max_element(arguments.begin(), arguments.end());
    if (name == "if" && rest.size() == 2) return first != 0 ? rest[0] : rest[1];
    if (name == "pick" && !rest.empty())
        return rest[toInt(flooredMod(std::floor(first), static_cast<double>(rest.size())))];
    if (name == "line" || name == "curve") return interpolate(first, rest, name == "curve");
    return std::nullopt;
}

}  // namespace kingdom
