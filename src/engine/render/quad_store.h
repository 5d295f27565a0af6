#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/render/quad.h"
#include "engine/render/quad_range.h"

namespace kingdom {

/// Leaves an element made without arguments default-initialised instead of zeroed first, for storage whose elements
/// are written whole as soon as they are made: zeroing an element costs as much as writing it.
template <class T>
struct UnzeroedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnzeroedAllocator<U>;
    };

    UnzeroedAllocator() = default;
    template <class U>
    UnzeroedAllocator(const UnzeroedAllocator<U>& /*other*/) noexcept {}

    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        std::construct_at(place, std::forward<Args>(args)...);
    }
};

/// The quads of a draw list: one contiguous run in storage that keeps room before it as well as after it, so that an
/// edit near the front of a long list can move the few quads before it instead of the many after it (`rearrange`).
/// Each quad is kept as two pieces in two arrays side by side, its corners (32 bytes) and its looks (48 bytes): a
/// frame that only moves a node writes its quads' corners again and neither reads nor writes their looks, which were
/// more than half of every quad's two cache lines. Both arrays take the same room and are moved alike, and the
/// renderer draws from them as they stand. A quad is written whole as soon as it is made, so the room is left
/// unwritten: zeroing a quad costs as much as writing it.
class QuadStore {
public:
    using value_type = Quad;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_iterator = QuadRange::Iterator;

    /// A run of quads that `rearrange` keeps: where it stands in the list, where it goes, and how many it holds.
    struct Run {
        std::size_t from;
        std::size_t to;
        std::size_t count;
    };

    QuadStore() = default;
    QuadStore(const QuadStore& other) { *this = other; }
    QuadStore& operator=(const QuadStore& other);
    QuadStore(QuadStore&& other) noexcept { swap(other); }
    QuadStore& operator=(QuadStore&& other) noexcept {
        QuadStore taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~QuadStore() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// The corners of every quad, one after the other, and their looks, side by side with them.
    Corners* corners() { return corners_ + first_; }
    const Corners* corners() const { return corners_ + first_; }
    QuadLooks* looks() { return looks_ + first_; }
    const QuadLooks* looks() const { return looks_ + first_; }
    QuadPlace operator[](std::size_t index) { return {corners()[index], looks()[index]}; }
    /// A quad made whole, for a reader that needs all of it.
    Quad operator[](std::size_t index) const { return quadOf(corners()[index], looks()[index]); }
    Quad front() const { return (*this)[0]; }
    Quad back() const { return (*this)[size_ - 1]; }
    QuadRange range(std::size_t first, std::size_t count) const { return {corners() + first, looks() + first, count}; }
    QuadRange range() const { return range(0, size_); }
    const_iterator begin() const { return range().begin(); }
    const_iterator end() const { return range().end(); }

    /// A quad more at the end, unwritten.
    QuadPlace emplace_back() {
        if (first_ + size_ == capacity_) [[unlikely]]
            grow(size_ + 1);
        const std::size_t at = size_++;
        return (*this)[at];
    }
    void push_back(const Quad& quad) { emplace_back().set(quad); }
    /// Keeps the first `count` quads; those beyond the end, when it grows, are unwritten.
    void resize(std::size_t count) {
        if (first_ + count > capacity_) grow(count);
        size_ = count;
    }
    /// Empties it, with as much room before as after for a list as long as the one before.
    void clear() {
        size_ = 0;
        first_ = capacity_ / kThirds;
    }
    /// Writes `quads` over those from `at` on, which must stand.
    void write(std::size_t at, const QuadRange& quads) { quads.copyTo(corners() + at, looks() + at); }
    /// Moves `count` quads from `from` to `to`, which may overlap.
    void move(std::size_t from, std::size_t to, std::size_t count) {
        if (count == 0 || from == to) return;
        std::memmove(corners() + to, corners() + from, count * sizeof(Corners));
        std::memmove(looks() + to, looks() + from, count * sizeof(QuadLooks));
    }

    /// The shift, in places, that the most quads of `kept` share, and how many share it.
    struct Shift {
        std::ptrdiff_t by = 0;
        std::size_t quads = 0;
    };
    Shift commonShift(std::span<const Run> kept);
    /// Makes it `size` quads long: moves each of `kept`, in order and apart, from where it stands to where it goes,
    /// and writes `added` in order into the places between them. The quads that stay where they are in storage are
    /// those of `common`, the shift that most of the kept quads share (`commonShift`), and the list's first quad moves
    /// instead of them; where the room runs out, the list is placed again with room on both sides.
    void rearrange(std::span<const Run> kept, const QuadRange& added, std::size_t size, Shift common);
    /// How often the list has been placed again for want of room, growing or rearranged.
    std::size_t placings() const { return placings_; }

private:
    struct Free {
        void operator()(std::byte* room) const { ::operator delete (room, std::align_val_t{kRoomAlignment}); }
    };
    /// Both arrays begin on a cache line.
    static constexpr std::size_t kRoomAlignment = 64;
    /// A list placed in storage of its own takes the middle third of it, and one cleared for a rebuild begins a third
    /// of the way in.
    static constexpr std::size_t kThirds = 3;
    /// Room on either side of a short list, in quads: a few rows of glyphs.
    static constexpr std::size_t kLeastRoom = 64;
    /// Runs up to which `commonShift` looks each one's shift up among those so far rather than sorting them: a
    /// scrolling list's frame leaves about a dozen.
    static constexpr std::size_t kFewRuns = 24;

    void swap(QuadStore& other) noexcept {
        std::swap(room_, other.room_);
        std::swap(corners_, other.corners_);
        std::swap(looks_, other.looks_);
        std::swap(capacity_, other.capacity_);
        std::swap(first_, other.first_);
        std::swap(size_, other.size_);
        std::swap(placings_, other.placings_);
    }
    /// Places the list again in storage of its own with room on both sides, for `size` quads.
    void grow(std::size_t size);
    /// The same for the runs of `kept` alone, each moved to where it goes, with room for `size` quads.
    void placeApart(std::span<const Run> kept, std::size_t size);
    /// `rearrange` within the storage there is, the list's first quad moving to `first`.
    void moveWithin(std::span<const Run> kept, const QuadRange& added, std::size_t size, std::size_t first);
    void writeAdded(std::span<const Run> kept, const QuadRange& added, std::size_t size);

    std::unique_ptr<std::byte, Free> room_;
    /// The two arrays, in `room_`, each of `capacity_` places.
    Corners* corners_ = nullptr;
    QuadLooks* looks_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
    std::size_t placings_ = 0;
    /// Kept for their room: the kept quads' shifts and how many quads each holds.
    std::vector<std::pair<std::ptrdiff_t, std::size_t>> shifts_;
};

}  // namespace kingdom
