/*
 * Keeps badge counters in a sorted map, where paths that begin alike lie side by side, so that
 * `total` can sum a whole branch in one walk.
 */
#include "services/mark_proxy.h"

#include <algorithm>

namespace kingdom {

void MarkProxy::setVal(const MarkPath& path, double count) {
    const auto held = counters_.find(path);
    // An absent counter counts as 0. Past this line a `count` of 0 means that `held` is a real
    // entry, which the erase needs.
    if (count == (held == counters_.end() ? 0 : held->second)) return;
    if (count == 0) {
        counters_.erase(held);
    } else {
        counters_[path] = count;
    }
    update(upMark);
}

double MarkProxy::total(const MarkPath& path) const {
    double sum = 0;
    // Starts at the path itself or the first one below it. With {"a", "1"} at 2 and {"a", "2"} at
    // 1, the total of {"a"} is 3.
    for (auto entry = counters_.lower_bound(path); entry != counters_.end(); ++entry) {
        const MarkPath& below = entry->first;
        if (below.size() < path.size() || !std::equal(path.begin(), path.end(), below.begin())) break;
        sum += entry->second;
    }
    return sum;
}

}  // namespace kingdom
