#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "protocol/record.h"

/// Descriptors: the schema as constant tables. One set of functions makes, copies and compares every record by them,
/// so no code is generated per record.
namespace kingdom::tolmData {

/// What a field holds, and as which C++ type.
enum class TYPE : std::uint8_t {
    Number,      ///< double
    Text,        ///< std::string
    Member,      ///< an enum class over int
    Record,      ///< the nested struct
    RecordList,  ///< RecordList<T>
    NumberList,  ///< std::vector<double>
    TextList,    ///< std::vector<std::string>
    Any,         ///< AnyValue
};

struct Enum {
    std::string_view name;
    std::span<const std::string_view> members;
};

struct Field {
    std::string_view name;        ///< as on the wire
    std::uint64_t nameStart = 0;  ///< its first eight bytes, the first one lowest; most names compare in one step
    std::uint64_t nameEnd = 0;    ///< the last eight of a longer name, so that names up to sixteen bytes need two
    std::uint32_t offset = 0;
    TYPE type = TYPE::Number;
    TYPE declared = type;                ///< the kind of the default; differs from `type` in an `any` field only
    double number = 0;                   ///< a number's default
    const char* text = nullptr;          ///< a text's default; for an `any` field, the JSON of its default
    const RecordType* record = nullptr;  ///< the nested record, or a list's element
    const Enum* enumeration = nullptr;
    std::array<const char*, 2> keys{};  ///< a list's key names; null where it has fewer

    void* in(void* holder) const { return static_cast<std::byte*>(holder) + offset; }
    const void* in(const void* holder) const { return static_cast<const std::byte*>(holder) + offset; }
};

/// A second wire name of a field, for senders that spell it otherwise. It is read only where an object does not name
/// the field itself, and never written.
struct Alias {
    std::string_view name;
    const Field* field = nullptr;
};

/// On a line of its own, since reading a record starts with a wait for it.
struct alignas(64) RecordType {
    std::string_view name;  ///< without "SCT_"
    std::span<const Field> fields;
    std::uint32_t size = 0;
    std::uint32_t receivedOffset = 0;  ///< of the bits that tell which fields have been received
    std::uint32_t index = 0;           ///< in `recordTypes()`
    std::span<const Alias> aliases{};

    const Field* find(std::string_view fieldName) const;
    /// The field that goes by this second name, or null.
    const Field* findAlias(std::string_view aliasName) const {
        for (const Alias& alias : aliases) {
            if (alias.name == aliasName) return alias.field;
        }
        return nullptr;
    }

    /// The second name of a field, or an empty one.
    std::string_view aliasOf(const Field& field) const {
        for (const Alias& alias : aliases) {
            if (alias.field == &field) return alias.name;
        }
        return {};
    }
    std::size_t indexOf(const Field& field) const { return static_cast<std::size_t>(&field - fields.data()); }

    bool wasReceived(const void* record, const Field& field) const {
        const auto* bits = static_cast<const std::uint8_t*>(record) + receivedOffset;
        return bits[indexOf(field) / 8] >> indexOf(field) % 8 & 1;
    }

    void setReceived(void* record, const Field& field, bool received = true) const {
        std::uint8_t& bits = static_cast<std::uint8_t*>(record)[receivedOffset + indexOf(field) / 8];
        const auto bit = static_cast<std::uint8_t>(1 << indexOf(field) % 8);
        bits = received ? bits | bit : bits & ~bit;
    }
};

/// Every record of the schema, each after those that it holds.
std::span<const RecordType* const> recordTypes();
const RecordType& stateRootType();
const RecordType& requestRootType();

/// A group of the state tree, and a field of one.
inline const Field& groupAt(int group) {
    return stateRootType().fields[static_cast<std::size_t>(group)];
}

inline const Field& fieldAt(StatePlace place) {
    return groupAt(place.group).record->fields[static_cast<std::size_t>(place.field)];
}

template <class T>
T& as(void* value) {
    return *static_cast<T*>(value);
}

template <class T>
const T& as(const void* value) {
    return *static_cast<const T*>(value);
}

/// Memory for the rows that one reading of a text makes: thousands of small blocks, most of which go together. Taken
/// from chunks of its own, they lie side by side in the order of the text, and cost the heap a few large blocks
/// instead of each its own. A chunk goes back to the heap once every block in it has; so a row that is kept keeps the
/// memory of its chunk, though not the other rows in it, which are destroyed with their own block.
class RecordArena {
public:
    RecordArena() = default;
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    /// `bytes` for any record, to be given back once.
    void* take(std::size_t bytes);
    static void giveBack(void* block);

private:
    struct Chunk;

    Chunk* current_ = nullptr;
    std::size_t used_ = 0;   // bytes of the current chunk
    std::size_t taken_ = 0;  // bytes of every chunk so far, which sets the size of the next
};

/// A new record with every default.
std::shared_ptr<void> newRecord(const RecordType& type);
/// As many, appended to `rows`. They share one block of `arena`, which lasts until the last of them is let go.
void appendNewRecords(const RecordType& type, std::size_t count, RecordListBase::Rows& rows, RecordArena& arena);

/// These work in place and include what has been received.
void copyRecord(const RecordType& type, void* target, const void* source);
void resetRecord(const RecordType& type, void* record);

/// `value`, `left` and `right` are addresses of the field itself, not of the record that holds it.
void resetValue(const Field& field, void* value);
bool sameValue(const Field& field, const void* left, const void* right);
bool sameRecord(const RecordType& type, const void* left, const void* right);

/// Whether the field holds its default and nothing in it has been received.
bool isUntouched(const RecordType& type, const void* record, const Field& field);

/// The fields that tell the rows of a list apart. A list has none when the schema gives it no key,
/// or a key that its element does not declare.
class RowKey {
public:
    explicit RowKey(const Field& list);

    explicit operator bool() const { return count_ > 0; }
    std::span<const Field* const> fields() const { return {fields_.data(), count_}; }
    /// Equal for rows with equal keys.
    std::string of(const void* row) const;

private:
    std::array<const Field*, 2> fields_{};
    std::size_t count_ = 0;
};

}  // namespace kingdom::tolmData
