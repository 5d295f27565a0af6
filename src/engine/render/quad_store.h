#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/geometry.h"

namespace kingdom {

struct Vertex {
    Vec2 position;
    Vec2 uv;  ///< 0 to 1, from the texture's top left corner
    Color color;
};

/// Corners in order round the edge.
using Quad = std::array<Vertex, 4>;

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
/// A quad is written whole as soon as it is made, so the room is left unwritten: zeroing a quad costs as much as
/// writing it.
class QuadStore {
public:
    using value_type = Quad;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Quad&;
    using const_reference = const Quad&;
    using iterator = Quad*;
    using const_iterator = const Quad*;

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
    Quad* data() { return room_.get() + first_; }
    const Quad* data() const { return room_.get() + first_; }
    Quad* begin() { return data(); }
    Quad* end() { return data() + size_; }
    const Quad* begin() const { return data(); }
    const Quad* end() const { return data() + size_; }
    Quad& operator[](std::size_t index) { return data()[index]; }
    const Quad& operator[](std::size_t index) const { return data()[index]; }
    const Quad& front() const { return data()[0]; }
    const Quad& back() const { return data()[size_ - 1]; }

    /// A quad more at the end, unwritten.
    Quad& emplace_back() {
        if (first_ + size_ == capacity_) [[unlikely]]
            grow(size_ + 1);
        return data()[size_++];
    }
    Quad& emplace_back(const Quad& quad) { return emplace_back() = quad; }
    void push_back(const Quad& quad) { emplace_back() = quad; }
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
    void rearrange(std::span<const Run> kept, std::span<const Quad> added, std::size_t size, Shift common);
    /// How often the list has been placed again for want of room, growing or rearranged.
    std::size_t placings() const { return placings_; }

private:
    struct Free {
        void operator()(Quad* quads) const { ::operator delete(quads); }
    };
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
    void moveWithin(std::span<const Run> kept, std::span<const Quad> added, std::size_t size, std::size_t first);
    static void writeAdded(Quad* list, std::span<const Run> kept, std::span<const Quad> added, std::size_t size);

    std::unique_ptr<Quad, Free> room_;
    std::size_t capacity_ = 0;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
    std::size_t placings_ = 0;
    /// Kept for their room: the kept quads' shifts and how many quads each holds.
    std::vector<std::pair<std::ptrdiff_t, std::size_t>> shifts_;
};

}  // namespace kingdom
