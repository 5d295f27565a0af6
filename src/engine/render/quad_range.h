#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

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
    /// Writes them to `corners` and `looks`, which must not overlap them.
    void copyTo(Corners* corners, QuadLooks* looks) const {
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

/// Quads kept aside in the two arrays of a store, for as long as a draw list's edits are made: those that the edits
/// add, and kept ones in the way of others.
class QuadColumns {
public:
    std::size_t size() const { return corners_.size(); }
    bool empty() const { return corners_.empty(); }
    void clear() {
        corners_.clear();
        looks_.clear();
    }
    QuadRange range() const { return {corners_.data(), looks_.data(), corners_.size()}; }
    QuadRange range(std::size_t first, std::size_t count) const {
        return {corners_.data() + first, looks_.data() + first, count};
    }
    void append(const QuadRange& quads) {
        if (quads.columns()) {
            corners_.insert(corners_.end(), quads.corners(), quads.corners() + quads.size());
            looks_.insert(looks_.end(), quads.looks(), quads.looks() + quads.size());
            return;
        }
        for (const Quad& quad : quads) {
            corners_.push_back(cornersOf(quad));
            looks_.push_back(looksOf(quad));
        }
    }
    void assign(const QuadRange& quads) {
        clear();
        append(quads);
    }
    void dropFront(std::size_t count) {
        corners_.erase(corners_.begin(), corners_.begin() + static_cast<std::ptrdiff_t>(count));
        looks_.erase(looks_.begin(), looks_.begin() + static_cast<std::ptrdiff_t>(count));
    }
    void swap(QuadColumns& other) noexcept {
        corners_.swap(other.corners_);
        looks_.swap(other.looks_);
    }

private:
    std::vector<Corners> corners_;
    std::vector<QuadLooks> looks_;
};

}  // namespace kingdom
