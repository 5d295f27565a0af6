/*
 * Compares runs of quads by their bytes, and moves kept quads into larger storage when an addition
 * does not fit.
 */
#include "engine/render/quad_range.h"

#include <algorithm>
#include <cstring>

namespace kingdom {

bool QuadRange::sameAs(const QuadRange& other) const {
    if (size_ != other.size_) return false;
    if (!whole_ && !other.whole_) {
        // An empty range may hold null pointers, which `memcmp` must not be given.
        return size_ == 0 || (std::memcmp(corners_, other.corners_, size_ * sizeof(Corners)) == 0 &&
                              std::memcmp(looks_, other.looks_, size_ * sizeof(QuadLooks)) == 0);
    }
    // With whole quads on either side the layouts can differ, so both are read as whole quads. By
    // bytes, 0.0 and -0.0 differ.
    for (std::size_t index = 0; index < size_; ++index) {
        const Quad ours = (*this)[index];
        const Quad theirs = other[index];
        if (std::memcmp(&ours, &theirs, sizeof(Quad)) != 0) return false;
    }
    return true;
}

void QuadColumns::grow(std::size_t size) {
    // At least twice the room, so that a frame's edits grow it a few times in all and then never again.
    constexpr std::size_t kLeastRoom = 64;
    // From 64 places, a need of 65 gives 128, and a need of 300 gives 300.
    const std::size_t capacity = std::max({size, 2 * capacity_, kLeastRoom});
    auto room = std::make_unique_for_overwrite<std::byte[]>(capacity * (sizeof(Corners) + sizeof(QuadLooks)));
    auto* const corners = reinterpret_cast<Corners*>(room.get());
    auto* const looks = reinterpret_cast<QuadLooks*>(room.get() + capacity * sizeof(Corners));
    if (size_ != 0) {
        std::memcpy(corners, corners_, size_ * sizeof(Corners));
        std::memcpy(looks, looks_, size_ * sizeof(QuadLooks));
    }
    // This frees the old storage, so the copies above must come first. `size_` stays as it was;
    // `append` sets it afterwards.
    room_ = std::move(room);
    corners_ = corners;
    looks_ = looks;
    capacity_ = capacity;
}

}  // namespace kingdom
