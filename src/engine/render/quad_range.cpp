#include "engine/render/quad_range.h"

#include <cstring>

namespace kingdom {

bool QuadRange::sameAs(const QuadRange& other) const {
    if (size_ != other.size_) return false;
    if (!whole_ && !other.whole_) {
        return size_ == 0 || (std::memcmp(corners_, other.corners_, size_ * sizeof(Corners)) == 0 &&
                              std::memcmp(looks_, other.looks_, size_ * sizeof(QuadLooks)) == 0);
    }
    for (std::size_t index = 0; index < size_; ++index) {
        const Quad ours = (*this)[index];
        const Quad theirs = other[index];
        if (std::memcmp(&ours, &theirs, sizeof(Quad)) != 0) return false;
    }
    return true;
}

}  // namespace kingdom
