#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "engine/render/quad.h"

namespace kingdom {

/// Quads to be copied into a store, read in order: whole ones, or a run of the two arrays of a store. Either way a
/// quad read from it is whole.
class QuadRange {
public:
    class Iterator {
    public:
        using value_type = Quad;
        using difference_type = std::ptrdiff_t;
        using reference = Quad;
        using pointer = void;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;
        Iterator(const Quad* whole, const Corners* corners, const QuadLooks* looks, std::size_t index)
            : whole_(whole), corners_(corners), looks_(looks), index_(index) {}
        Quad operator*() const { return whole_ ? whole_[index_] : quadOf(corners_[index_], looks_[index_]); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const Quad* whole_ = nullptr;
        const Corners* corners_ = nullptr;
        const QuadLooks* looks_ = nullptr;
        std::size_t index_ = 0;
    };
    using value_type = Quad;
    using const_iterator = Iterator;
    using iterator = Iterator;

    QuadRange() = default;
    /// Whole quads of an array, a vector or a span.
    template <class Whole>
    requires std::convertible_to<const Whole&, std::span<const Quad>> QuadRange(const Whole& whole)
        : QuadRange(std::span<const Quad>(whole).data(), std::span<const Quad>(whole).size()) {}
    QuadRange(const Quad* whole, std::size_t count) : whole_(whole), size_(count) {}
    QuadRange(const Corners* corners, const QuadLooks* looks, std::size_t count)
        : corners_(corners), looks_(looks), size_(count) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Whether they are a run of a store's two arrays, which `corners` and `looks` then give.
    bool columns() const { return !whole_; }
    const Corners* corners() const { return corners_; }
    const QuadLooks* looks() const { return looks_; }
    Quad operator[](std::size_t index) const { return whole_ ? whole_[index] : quadOf(corners_[index], looks_[index]); }
    Iterator begin() const { return {whole_, corners_, looks_, 0}; }
    Iterator end() const { return {whole_, corners_, looks_, size_}; }
    QuadRange subspan(std::size_t offset, std::size_t count) const {
        if (whole_) return {whole_ + offset, count};
        return {corners_ + offset, looks_ + offset, count};
    }
    /// Writes them to `corners` and `looks`, which must not overlap them. Inline wherever it is called: a draw list's
    /// edits copy a few quads at a time, about twenty times a frame in the chat, where a call is a good part of a copy.
    [[gnu::always_inline]] void copyTo(Corners* corners, QuadLooks* looks) const {
        if (size_ == 0) return;
        if (!whole_) {
            std::memcpy(corners, corners_, size_ * sizeof(Corners));
            std::memcpy(looks, looks_, size_ * sizeof(QuadLooks));
            return;
        }
        for (std::size_t index = 0; index < size_; ++index) {
            corners[index] = cornersOf(whole_[index]);
            looks[index] = looksOf(whole_[index]);
        }
    }
    /// Whether they are the same quads as those of `other`, bit for bit, so that a coordinate that is not a number
    /// still counts as the same.
    bool sameAs(const QuadRange& other) const;

private:
    const Quad* whole_ = nullptr;
    const Corners* corners_ = nullptr;
    const QuadLooks* looks_ = nullptr;
    std::size_t size_ = 0;
};

/// Quads kept aside in two arrays, as a store keeps them, for as long as a draw list's edits are made: those that the
/// edits add, and kept ones in the way of others. Both arrays lie in one allocation and grow together, so that adding
/// quads tests for room once and copies each array in one go: a row of the chat that comes into view adds its quads
/// here a batch at a time, about ten times a frame.
class QuadColumns {
public:
    /// Kept for a draw list's edits alone, which swap them and never copy them.
    QuadColumns() = default;
    QuadColumns(const QuadColumns&) = delete;
    QuadColumns& operator=(const QuadColumns&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    QuadRange range() const { return {corners_, looks_, size_}; }
    QuadRange range(std::size_t first, std::size_t count) const { return {corners_ + first, looks_ + first, count}; }
    /// Adds `quads`, which must not lie in these arrays, after those kept.
    void append(const QuadRange& quads) {
        const std::size_t at = size_;
        if (at + quads.size() > capacity_) [[unlikely]]
            grow(at + quads.size());
        size_ = at + quads.size();
        quads.copyTo(corners_ + at, looks_ + at);
    }
    void assign(const QuadRange& quads) {
        clear();
        append(quads);
    }
    /// Drops the first `count`; the others move to the front.
    void dropFront(std::size_t count) {
        if (count == 0) return;
        size_ -= count;
        if (size_ == 0) return;
        std::memmove(corners_, corners_ + count, size_ * sizeof(Corners));
        std::memmove(looks_, looks_ + count, size_ * sizeof(QuadLooks));
    }
    void swap(QuadColumns& other) noexcept {
        std::swap(room_, other.room_);
        std::swap(corners_, other.corners_);
        std::swap(looks_, other.looks_);
        std::swap(capacity_, other.capacity_);
        std::swap(size_, other.size_);
    }

private:
    /// Room for at least `size` quads, the kept ones copied into it.
    void grow(std::size_t size);

    std::unique_ptr<std::byte[]> room_;
    /// The two arrays, in `room_`, each of `capacity_` places: the corners first, then the looks.
    Corners* corners_ = nullptr;
    QuadLooks* looks_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace kingdom
