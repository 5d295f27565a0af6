#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/string_tools.h"
#include "catalog/lang.h"

/// Cutting, grouping, copying and shuffling lists. Positions count from 1.
/// An element that is a pointer or an optional may be absent; a shared record is what a deep copy duplicates.
namespace kingdom::UICommon {

namespace detail {

template <class T>
T deepCopy(const T& value) {
    return value;
}
template <class T>
std::shared_ptr<T> deepCopy(const std::shared_ptr<T>& value) {
    return value ? std::make_shared<T>(*value) : nullptr;
}

template <class T>
concept MayBeAbsent = requires(const T& element) {
    *element;
    !element;
};

template <class T>
bool isPresent(const T& element) {
    if constexpr (MayBeAbsent<T>) return static_cast<bool>(element);
    return true;
}

template <class T>
const auto& recordOf(const T& element) {
    if constexpr (MayBeAbsent<T>) {
        return *element;
    } else {
        return element;
    }
}

/// From 0 to `count` - 1.
std::size_t randomIndex(std::size_t count);

}  // namespace detail

/// `cnt` different numbers from `m` to `n`, in the order drawn; none when the range holds too few.
std::vector<int> randomx(int m, int n, int cnt);

/// The elements in random order. `list` is left empty.
template <class T>
std::vector<T> shuffle(std::vector<T>& list) {
    std::vector<T> shuffled = std::exchange(list, {});
    for (std::size_t left = shuffled.size(); left > 1; --left) {
        std::swap(shuffled[left - 1], shuffled[detail::randomIndex(left)]);
    }
    return shuffled;
}

// Keeps a single character from being taken for a number by the overload below.
using kingdom::split;
/// The pieces between the delimiters, empty ones included; nothing for an empty delimiter.
std::optional<std::vector<std::string>> split(const TextValue& input, const TextValue& delimiter);

/// The elements that are present at the positions `first` to `last`.
template <class T>
std::vector<T> createSplit(const std::vector<T>& list, int first, int last) {
    std::vector<T> part;
    for (int position = std::max(first, 1); position <= last && std::cmp_less_equal(position, list.size());
         ++position) {
        if (detail::isPresent(list[position - 1])) part.push_back(list[position - 1]);
    }
    return part;
}

/// Chunks of `n` positions; nothing for an empty list or an `n` below 1.
template <class T>
std::optional<std::vector<std::vector<T>>> splitList(const std::vector<T>& list, int n) {
    if (list.empty() || n < 1) return std::nullopt;
    const int size = static_cast<int>(list.size());
    n = std::min(n, size);
    std::vector<std::vector<T>> chunks;
    for (int first = 1; first <= size; first += n) chunks.push_back(createSplit(list, first, first + n - 1));
    return chunks;
}

template <class Key, class T>
struct GroupEntry {
    Key curKey;
    T curVal;
};

/// Deep copies of a map's entries in groups of `n`; none for an `n` below 1.
template <class Map, class Entry = GroupEntry<typename Map::key_type, typename Map::mapped_type>>
std::vector<std::vector<Entry>> groupingList(const Map& table, int n) {
    std::vector<Entry> entries;
    for (const auto& [key, value] : table) entries.push_back({key, detail::deepCopy(value)});
    return splitList(entries, n).value_or(std::vector<std::vector<Entry>>{});
}

/// The same for a list, whose keys are its positions.
template <class T, class Entry = GroupEntry<int, T>>
std::vector<std::vector<Entry>> groupingList(const std::vector<T>& list, int n) {
    std::vector<Entry> entries;
    int position = 0;
    for (const T& element : list) {
        ++position;
        if (detail::isPresent(element)) entries.push_back({position, detail::deepCopy(element)});
    }
    return splitList(entries, n).value_or(std::vector<std::vector<Entry>>{});
}

/// The number of entries of a list, map or value; 0 for a null pointer to one.
template <class Table>
std::size_t tableLen(const Table& table) {
    return detail::isPresent(table) ? detail::recordOf(table).size() : 0;
}

/// Deep copies of the heroes, those with `isExiling` last and otherwise in their order.
template <class Hero>
std::vector<Hero> servantExileSort(const std::vector<Hero>& heroes) {
    std::vector<Hero> sorted;
    for (const Hero& hero : heroes) {
        if (detail::isPresent(hero)) sorted.push_back(detail::deepCopy(hero));
    }
    std::stable_partition(sorted.begin(), sorted.end(),
                          [](const Hero& hero) { return !detail::recordOf(hero).isExiling; });
    return sorted;
}

/// A copy that shares whatever `value` holds by pointer. Deprecated: an assignment does the same.
template <class T>
T shallow_copy(const T& value) {
    return value;
}

}  // namespace kingdom::UICommon
