#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <utility>

namespace kingdom {

/// Memory for the small objects that a frame visits for every moving node: actions, their runs and the liveness flags
/// of weak handles. From pools of their own they lie side by side, in the order in which they were made, instead of
/// among the nodes' other data, so the cache can read them ahead once a scene outgrows it.
/// Any thread may take and return blocks. Under AddressSanitizer they come from the ordinary heap, so that each block
/// is checked on its own.
std::pmr::memory_resource* smallBlocks();

/// Memory for the nodes of the scene, which a frame walks in the order in which they were made, as a scene is mostly
/// made in the order in which it is drawn: from pools of blocks of whole cache lines, handed out one after another,
/// so that the nodes lie in that order, apart from the rest of their data, and the cache reads ahead of the walk. Any
/// thread may take and return blocks. Under AddressSanitizer they come from the ordinary heap.
std::pmr::memory_resource* lineBlocks();

/// Memory for where the nodes of the scene stand (`NodeSpot`), which a frame reads and writes for every node that
/// moves: from a pool of their own, so that the spots of a scene made node by node lie side by side, in the order in
/// which the frame walks them, apart from the nodes and everything else. Any thread may take and return blocks. Under
/// AddressSanitizer they come from the ordinary heap.
std::pmr::memory_resource* spotBlocks();

/// Memory for the glyph meshes of texts, which are made as the rows of a list come into view and stay made with them:
/// from pools of their own, whose larger chunks come from the regions of huge pages, so that making a mesh within a
/// frame neither searches the heap nor touches a fresh page of 4 KB. Any thread may take and return blocks. Under
/// AddressSanitizer they come from the ordinary heap.
std::pmr::memory_resource* meshBlocks();

/// The bytes of the regions of huge pages that the pools take their larger chunks from: what the pools keep, and any
/// block too large for a pool that has not been given back.
std::size_t hugePageBytes();

/// `std::make_shared` in `smallBlocks()`.
template <class T, class... Args>
std::shared_ptr<T> makeSmallShared(Args&&... args) {
    return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(smallBlocks()), std::forward<Args>(args)...);
}

}  // namespace kingdom
