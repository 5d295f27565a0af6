#include "engine/render/quad_store.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace kingdom {

QuadStore& QuadStore::operator=(const QuadStore& other) {
    if (this == &other) return *this;
    clear();
    resize(other.size_);
    write(0, other.range());
    return *this;
}

void QuadStore::grow(std::size_t size) {
    const Run whole{0, 0, size_};
    placeApart({&whole, 1}, size);
}

void QuadStore::placeApart(std::span<const Run> kept, std::size_t size) {
    const std::size_t room = std::max(size, kLeastRoom);
    // Even, so that the looks begin on a cache line as the corners do.
    const std::size_t capacity = (room + size + room + 1) & ~std::size_t{1};
    std::unique_ptr<std::byte, Free> placed(static_cast<std::byte*>(
        ::operator new (capacity*(sizeof(Corners) + sizeof(QuadLooks)), std::align_val_t{kRoomAlignment})));
    auto* const corners = reinterpret_cast<Corners*>(placed.get());
    auto* const looks = reinterpret_cast<QuadLooks*>(placed.get() + capacity * sizeof(Corners));
    for (const Run& run : kept) {
        if (run.count == 0) continue;
        std::memcpy(corners + room + run.to, this->corners() + run.from, run.count * sizeof(Corners));
        std::memcpy(looks + room + run.to, this->looks() + run.from, run.count * sizeof(QuadLooks));
    }
    room_ = std::move(placed);
    corners_ = corners;
    looks_ = looks;
    capacity_ = capacity;
    first_ = room;
    ++placings_;
}

QuadStore::Shift QuadStore::commonShift(std::span<const Run> kept) {
    // Each shift with the quads of all the runs that share it. A frame's edits mostly leave a few runs, such as a
    // scrolling list's dozen, and each is added to its shift found among those so far; many, as where edits fall
    // all along the list, are gathered where alike shifts lie side by side, as they do where the edits only drop
    // quads or only add them, each shift then going one way from the last, and sorted first where they do not, so
    // that finding them does not grow as their square.
    shifts_.clear();
    const auto shiftOf = [](const Run& run) {
        return static_cast<std::ptrdiff_t>(run.to) - static_cast<std::ptrdiff_t>(run.from);
    };
    if (kept.size() <= kFewRuns) {
        for (const Run& run : kept) {
            const std::ptrdiff_t by = shiftOf(run);
            const auto same = std::ranges::find(shifts_, by, &std::pair<std::ptrdiff_t, std::size_t>::first);
            if (same == shifts_.end()) {
                shifts_.emplace_back(by, run.count);
            } else {
                same->second += run.count;
            }
        }
    } else {
        for (const Run& run : kept) shifts_.emplace_back(shiftOf(run), run.count);
        const auto byShift = &std::pair<std::ptrdiff_t, std::size_t>::first;
        if (!std::ranges::is_sorted(shifts_, std::less{}, byShift) &&
            !std::ranges::is_sorted(shifts_, std::greater{}, byShift)) {
            std::ranges::sort(shifts_);
        }
        auto out = shifts_.begin();
        for (auto shift = shifts_.begin(); shift != shifts_.end(); ++shift) {
            if (out != shifts_.begin() && std::prev(out)->first == shift->first) {
                std::prev(out)->second += shift->second;
            } else {
                *out++ = *shift;
            }
        }
        shifts_.erase(out, shifts_.end());
    }
    // Of shifts that as many quads share, the lowest, whichever way they were found.
    Shift common;
    for (const auto& [by, quads] : shifts_) {
        if (quads > common.quads || (quads != 0 && quads == common.quads && by < common.by)) common = {by, quads};
    }
    return common;
}

void QuadStore::rearrange(std::span<const Run> kept, const QuadRange& added, std::size_t size, Shift common) {
    // Placed so that the quads of the common shift stay where they are in storage.
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(first_) - common.by;
    if (first >= 0 && static_cast<std::size_t>(first) + size <= capacity_) {
        return moveWithin(kept, added, size, static_cast<std::size_t>(first));
    }
    // Out of room on one side: where the storage holds the list twice over, it is placed again in the middle of it,
    // which moves every quad once; otherwise it is placed in storage of its own.
    if (2 * size <= capacity_) {
        ++placings_;
        return moveWithin(kept, added, size, (capacity_ - size) / 2);
    }
    placeApart(kept, size);
    writeAdded(kept, added, size);
    size_ = size;
}

void QuadStore::moveWithin(std::span<const Run> kept, const QuadRange& added, std::size_t size, std::size_t first) {
    const auto move = [&](const Run& run) {
        std::memmove(corners_ + first + run.to, corners_ + first_ + run.from, run.count * sizeof(Corners));
        std::memmove(looks_ + first + run.to, looks_ + first_ + run.from, run.count * sizeof(QuadLooks));
    };
    // The runs keep their order, so a run that goes down lands only on runs before it that go down too, and one
    // that goes up only on runs after it that go up: those that go down are moved from the front, and then those that
    // go up from the back, each once. The quads added go last into the places that are left.
    for (const Run& run : kept) {
        if (first + run.to < first_ + run.from) move(run);
    }
    for (auto run = kept.rbegin(); run != kept.rend(); ++run) {
        if (first + run->to > first_ + run->from) move(*run);
    }
    first_ = first;
    writeAdded(kept, added, size);
    size_ = size;
}

void QuadStore::writeAdded(std::span<const Run> kept, const QuadRange& added, std::size_t size) {
    std::size_t next = 0;
    std::size_t at = 0;
    const auto fill = [&](std::size_t until) {
        write(at, added.subspan(next, until - at));
        next += until - at;
    };
    for (const Run& run : kept) {
        fill(run.to);
        at = run.to + run.count;
    }
    fill(size);
}

}  // namespace kingdom
