#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

/// What the generated records (`protocol/records/<schema file>.h`) are made of.
/// A record is a plain aggregate: build it with designated initialisers, copy it (deeply) with `=`.
namespace kingdom {

namespace tolmData {
struct RecordType;

bool wasReceivedAt(const RecordType& type, const void* record, const void* field);
void markReceivedAt(const RecordType& type, void* record, const void* field);
}  // namespace tolmData

/// Whether the server has sent this field: `wasReceived(row, &SCT_fUserInfo::frame)`. A field that has not been sent
/// holds its default, which is not the same thing.
template <class Record, class Member>
bool wasReceived(const Record& record, Member Record::*field) {
    return tolmData::wasReceivedAt(Record::kType, &record, &(record.*field));
}

template <class Record, class Member>
void markReceived(Record& record, Member Record::*field) {
    tolmData::markReceivedAt(Record::kType, &record, &(record.*field));
}

/// The storage of every `RecordList`. Its special members are out of line, which keeps the records cheap to include.
class RecordListBase {
public:
    using Rows = std::vector<std::shared_ptr<void>>;

    explicit RecordListBase(const tolmData::RecordType& rowType) noexcept;
    RecordListBase(const RecordListBase& other);
    RecordListBase(RecordListBase&& other) noexcept;
    RecordListBase& operator=(const RecordListBase& other);
    RecordListBase& operator=(RecordListBase&& other) noexcept;
    ~RecordListBase();

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear();
    /// Removes up to `count` rows from `index` on.
    void erase(std::size_t index, std::size_t count = 1);

    /// For code that works by descriptor.
    const tolmData::RecordType& rowType() const { return *rowType_; }
    Rows& rows() { return rows_; }
    const Rows& rows() const { return rows_; }
    void* insertRow(std::size_t index);

protected:
    void sortRows(bool (*less)(const void* context, const void* left, const void* right), const void* context);

private:
    const tolmData::RecordType* rowType_;
    Rows rows_;
};

/// A list of records. Rows never move in memory, and `share` keeps one alive past the answer that removes it.
template <class T>
class RecordList : public RecordListBase {
public:
    template <class Row>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Row*;
        using reference = Row&;

        Iterator() = default;
        explicit Iterator(const std::shared_ptr<void>* at) : at_(at) {}

        Row& operator*() const { return *operator->(); }
        Row* operator->() const { return static_cast<Row*>(at_->get()); }
        Iterator& operator++() { return ++at_, *this; }
        Iterator operator++(int) { return Iterator(at_++); }
        bool operator==(const Iterator&) const = default;

    private:
        const std::shared_ptr<void>* at_ = nullptr;
    };

    RecordList() noexcept : RecordListBase(T::kType) {}
    RecordList(std::initializer_list<T> rows) : RecordList() {
        for (const T& row : rows) add(row);
    }

    Iterator<T> begin() { return Iterator<T>(rows().data()); }
    Iterator<T> end() { return Iterator<T>(rows().data() + size()); }
    Iterator<const T> begin() const { return Iterator<const T>(rows().data()); }
    Iterator<const T> end() const { return Iterator<const T>(rows().data() + size()); }

    T& operator[](std::size_t index) { return *static_cast<T*>(rows()[index].get()); }
    const T& operator[](std::size_t index) const { return *static_cast<const T*>(rows()[index].get()); }
    T& back() { return (*this)[size() - 1]; }
    const T& back() const { return (*this)[size() - 1]; }

    /// The first row whose `id` is this, or null.
    T* find(double id) { return findBy(&T::id, id); }
    const T* find(double id) const { return findBy(&T::id, id); }

    /// The first row with this value in a field, or null: `list.findBy(&SCT_SkinHd::hid, heroId)`.
    template <class Member, class Key>
    const T* findBy(Member T::*field, const Key& key) const {
        for (const T& row : *this) {
            if (row.*field == key) return &row;
        }
        return nullptr;
    }
    template <class Member, class Key>
    T* findBy(Member T::*field, const Key& key) {
        return const_cast<T*>(static_cast<const RecordList&>(*this).findBy(field, key));
    }

    /// A row that stays valid. It goes on following the server for as long as a keyed list holds its key.
    std::shared_ptr<T> share(std::size_t index) { return std::static_pointer_cast<T>(rows()[index]); }
    std::shared_ptr<const T> share(std::size_t index) const { return std::static_pointer_cast<T>(rows()[index]); }

    /// Appends a row of defaults.
    T& add() { return *static_cast<T*>(insertRow(size())); }
    T& add(T row) { return insert(size(), std::move(row)); }
    T& insert(std::size_t index, T row) { return *static_cast<T*>(insertRow(index)) = std::move(row); }

    template <class Predicate>
    void removeIf(Predicate unwanted) {
        for (std::size_t index = size(); index-- > 0;) {
            if (unwanted((*this)[index])) erase(index);
        }
    }

    /// Stable.
    template <class Less>
    void sort(const Less& less) {
        const auto compare = [](const void* context, const void* left, const void* right) -> bool {
            return (*static_cast<const Less*>(context))(*static_cast<const T*>(left), *static_cast<const T*>(right));
        };
        sortRows(compare, &less);
    }
};

/// A field marked `any` in the schema: it starts as its default and takes whatever JSON it is given.
/// `protocol/codec.h` turns records into one (`anyOf`) and reads them back (`fromJson(field.json(), list)`).
class AnyValue {
public:
    AnyValue();
    AnyValue(double number);
    AnyValue(int number);
    AnyValue(const char* text);
    AnyValue(const std::string& text);
    explicit AnyValue(ValueView value);
    AnyValue(const AnyValue& other);
    AnyValue& operator=(const AnyValue& other);
    ~AnyValue();

    /// `json` must be valid.
    static AnyValue ofJson(std::string_view json);

    const std::string& json() const { return json_; }
    /// Valid until the field changes.
    ValueView view() const;
    /// A number, or a text that is one.
    std::optional<double> number() const;
    double numberOr(double fallback) const { return number().value_or(fallback); }
    /// A text as it is, a number printed, and "" for anything else.
    std::string text() const;

    bool operator==(const AnyValue& other) const { return json_ == other.json_; }

private:
    std::string json_;
    mutable std::shared_ptr<const Value> parsed_;  // made by the first `view`
};

/// A group of the state tree, or one field of a group, by position.
struct StatePlace {
    static constexpr int kWholeGroup = -1;

    int group = 0;
    int field = kWholeGroup;

    auto operator<=>(const StatePlace&) const = default;
};

/// Names a part of the state tree together with its type: `sc::hero`, `sc::hero.heroList`.
template <class T>
struct StateKey {
    StatePlace place_;  // the underscore keeps it apart from the fields of a group's key
};

struct RequestName {
    std::string_view group;
    std::string_view name;
};

/// Names a request together with the type of its parameters: `cs::hero::upgrade`.
template <class Params>
struct Request : RequestName {};

}  // namespace kingdom
