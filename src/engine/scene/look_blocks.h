#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace kingdom {

/// Room for the looks of boxes, in blocks that stay where they are: a frame's record points at a node's boxes' looks
/// while later frames record more, so a copy never moves once made.
class LookBlocks {
public:
    /// A copy of `looks`, which are at most `DrawList::BoxNotes::kMost`.
    const DrawList::BoxLooks* keep(std::span<const DrawList::BoxLooks> looks) {
        if (used_ + looks.size() > kBlock) {
            ++block_;
            used_ = 0;
        }
        if (block_ == blocks_.size()) blocks_.push_back(std::make_unique<DrawList::BoxLooks[]>(kBlock));
        DrawList::BoxLooks* const kept = blocks_[block_].get() + used_;
        std::copy(looks.begin(), looks.end(), kept);
        used_ += looks.size();
        kept_ += looks.size();
        return kept;
    }
    /// Forgets all that it holds, keeping its blocks for their room.
    void clear() {
        block_ = 0;
        used_ = 0;
        kept_ = 0;
    }
    /// The looks kept since it was last cleared.
    std::size_t kept() const { return kept_; }

private:
    static constexpr std::size_t kBlock = 1024;
    static_assert(kBlock >= DrawList::BoxNotes::kMost, "a node's boxes fit in one block");
    std::vector<std::unique_ptr<DrawList::BoxLooks[]>> blocks_;
    std::size_t block_ = 0;  ///< the one being filled
    std::size_t used_ = 0;   ///< of it
    std::size_t kept_ = 0;
};

}  // namespace kingdom
