#include "protocol/descriptor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include <sanitizer/asan_interface.h>  // the poisoning of memory that is not in use; nothing without AddressSanitizer

#include "protocol/encoder.h"

namespace kingdom::tolmData {
namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
/// The first chunk of an arena is as large as its first block, so that a reading that makes one list costs no more
/// than the list; each later one as large as all before it, up to this.
constexpr std::size_t kLargestChunk = 64 * 1024;

constexpr std::size_t roundedUp(std::size_t bytes) {
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

/// Calls `visit` with a null pointer of the C++ type that a field other than a nested record has.
template <class Visit>
decltype(auto) withType(TYPE type, Visit visit) {
    switch (type) {
        case TYPE::Text: return visit(static_cast<std::string*>(nullptr));
        case TYPE::Member: return visit(static_cast<int*>(nullptr));
        case TYPE::RecordList: return visit(static_cast<RecordListBase*>(nullptr));
        case TYPE::NumberList: return visit(static_cast<Numbers*>(nullptr));
        case TYPE::TextList: return visit(static_cast<Texts*>(nullptr));
        case TYPE::Any: return visit(static_cast<AnyValue*>(nullptr));
        default: return visit(static_cast<double*>(nullptr));
    }
}

/// A record with its nested records flattened, so that making one is a `memset` and a few tight loops. The slots lie
/// in one array, since the first row of a list waited on each of several arrays apart.
class Layout {
public:
    /// `earlier` holds the layouts of the records nested in this one.
    Layout(const RecordType& type, const std::vector<Layout>& earlier) : size_(type.size) {
        std::array<std::vector<Slot>, kKinds> kinds;
        for (const Field& field : type.fields) {
            switch (field.type) {
                case TYPE::Number:
                    if (field.number != 0) kinds[kNumbers].push_back({field.offset, {.number = field.number}});
                    break;
                case TYPE::Member: break;
                case TYPE::Text: kinds[kTexts].push_back({field.offset, {.text = field.text}}); break;
                case TYPE::RecordList: kinds[kLists].push_back({field.offset, {.rowType = field.record}}); break;
                case TYPE::Record: earlier[field.record->index].includeIn(kinds, field.offset); break;
                default: kinds[kOthers].push_back({field.offset, {.field = &field}});
            }
        }
        for (const auto& slots : kinds) slots_.insert(slots_.end(), slots.begin(), slots.end());
        bounds_[0] = slots_.data();
        for (std::size_t kind = 0; kind < kKinds; ++kind) bounds_[kind + 1] = bounds_[kind] + kinds[kind].size();
    }
    // The bounds point into `slots_`, whose array a move keeps.
    Layout(Layout&&) = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    void construct(std::byte* record) const {
        std::memset(record, 0, size_);
        for (const Slot& slot : of(kNumbers)) new (record + slot.offset) double(slot.number);
        for (const Slot& slot : of(kLists)) new (record + slot.offset) RecordListBase(*slot.rowType);
        for (const Slot& slot : of(kTexts)) {
            auto* made = new (record + slot.offset) std::string();
            if (*slot.text) *made = slot.text;
        }
        for (const Slot& slot : of(kOthers)) {
            void* value = record + slot.offset;
            if (slot.field->type == TYPE::Any) new (value) AnyValue(AnyValue::ofJson(slot.field->text));
            if (slot.field->type == TYPE::NumberList) new (value) Numbers();
            if (slot.field->type == TYPE::TextList) new (value) Texts();
        }
    }

    void destroy(std::byte* record) const {
        for (const Slot& slot : of(kLists)) std::destroy_at(&as<RecordListBase>(record + slot.offset));
        for (const Slot& slot : of(kTexts)) std::destroy_at(&as<std::string>(record + slot.offset));
        for (const Slot& slot : of(kOthers)) {
            withType(slot.field->type, [&]<class T>(T*) { std::destroy_at(&as<T>(record + slot.offset)); });
        }
    }

private:
    /// Each kind of slot holds the detail named after it.
    enum Kind : std::size_t { kNumbers, kLists, kTexts, kOthers, kKinds };
    struct Slot {
        std::uint32_t offset;
        union {
            double number;  // a default other than 0
            const char* text;
            const RecordType* rowType;
            const Field* field;
        };
    };

    std::span<const Slot> of(Kind kind) const { return {bounds_[kind], bounds_[kind + 1]}; }

    void includeIn(std::array<std::vector<Slot>, kKinds>& kinds, std::uint32_t at) const {
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            for (Slot slot : of(static_cast<Kind>(kind))) {
                slot.offset += at;
                kinds[kind].push_back(slot);
            }
        }
    }

    std::size_t size_;
    std::vector<Slot> slots_;                       // by kind
    std::array<const Slot*, kKinds + 1> bounds_{};  // where each kind begins in `slots_`, and where the last ends
};

const Layout& layoutOf(const RecordType& type) {
    // Never destroyed: a record in a static object may outlive any other static.
    static const std::vector<Layout>& layouts = *[] {
        auto* made = new std::vector<Layout>();
        made->reserve(recordTypes().size());
        for (const RecordType* each : recordTypes()) made->push_back(Layout(*each, *made));
        return made;
    }();
    return layouts[type.index];
}

/// Room for a record of up to `capacity` bytes, allocated in one piece with its reference count.
template <std::size_t capacity>
class SmallRecord {
public:
    static std::shared_ptr<void> make(const Layout& layout) {
        auto made = std::make_shared<SmallRecord>(layout);
        void* record = made->storage_;
        return {std::move(made), record};
    }

    explicit SmallRecord(const Layout& layout) : layout_(layout) { layout_.construct(storage_); }
    ~SmallRecord() { layout_.destroy(storage_); }

private:
    const Layout& layout_;
    alignas(double) std::byte storage_[capacity];
};

/// Gives out a block of `arena`, `tail` bytes larger than it is asked for, and tells where that tail begins, so that an
/// object made by `std::allocate_shared` shares one block with its reference count and with what it holds.
template <class T>
class TailAllocator {
public:
    using value_type = T;

    TailAllocator(RecordArena& arena, std::size_t tail, std::byte** tailStart)
        : arena_(&arena), tail_(tail), tailStart_(tailStart) {}
    template <class U>
    TailAllocator(const TailAllocator<U>& other)
        : arena_(other.arena_), tail_(other.tail_), tailStart_(other.tailStart_) {}

    T* allocate(std::size_t count) {
        const std::size_t head = roundedUp(count * sizeof(T));
        auto* memory = static_cast<std::byte*>(arena_->take(head + tail_));
        *tailStart_ = memory + head;
        return reinterpret_cast<T*>(memory);
    }
    void deallocate(T* object, std::size_t) { RecordArena::giveBack(object); }
    friend bool operator==(const TailAllocator&, const TailAllocator&) { return true; }

private:
    template <class U>
    friend class TailAllocator;

    RecordArena* arena_;  // used only while allocating, as are the others
    std::size_t tail_;
    std::byte** tailStart_;
};

/// Records of one type, side by side in the tail of their block.
class RecordBlock {
public:
    /// `storage` is read only here, once the allocator has told where the tail lies.
    RecordBlock(const Layout& layout, std::size_t count, std::size_t stride, std::byte* const& storage)
        : layout_(layout), storage_(storage), count_(count), stride_(stride) {
        for (std::size_t index = 0; index < count_; ++index) layout_.construct(at(index));
    }
    ~RecordBlock() {
        for (std::size_t index = 0; index < count_; ++index) layout_.destroy(at(index));
    }
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    std::byte* at(std::size_t index) const { return storage_ + index * stride_; }

private:
    const Layout& layout_;
    std::byte* storage_;
    std::size_t count_;
    std::size_t stride_;
};

const Field* fieldByAddress(const RecordType& type, const void* record, const void* value) {
    const auto found = std::find_if(type.fields.begin(), type.fields.end(),
                                    [&](const Field& field) { return field.in(record) == value; });
    return found == type.fields.end() ? nullptr : &*found;
}

bool sameRows(const RecordListBase& left, const RecordListBase& right) {
    return std::equal(left.rows().begin(), left.rows().end(), right.rows().begin(), right.rows().end(),
                      [&](const auto& a, const auto& b) { return sameRecord(left.rowType(), a.get(), b.get()); });
}

}  // namespace

/// Followed by its blocks, each of them after a `Header`. Under AddressSanitizer, what is not in use is poisoned: the
/// room not yet taken, the headers, and each block once it has been given back.
struct RecordArena::Chunk {
    struct Header {
        Chunk* chunk;
        std::size_t bytes;  // of the block after it
    };
    static constexpr std::size_t kHeader = roundedUp(sizeof(Header));
    static constexpr std::size_t kStart = roundedUp(sizeof(std::atomic<std::size_t>) + sizeof(std::size_t));

    std::atomic<std::size_t> users;  // the arena while it takes from the chunk, and each block not yet given back
    std::size_t capacity;            // bytes from `kStart` on

    static Chunk* make(std::size_t capacity) {
        auto* chunk = new (::operator new(kStart + capacity)) Chunk{.users{1}, .capacity = capacity};
        ASAN_POISON_MEMORY_REGION(chunk->at(0), capacity);
        return chunk;
    }
    static void release(Chunk* chunk) {
        if (!chunk || chunk->users.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        ASAN_UNPOISON_MEMORY_REGION(chunk->at(0), chunk->capacity);
        chunk->~Chunk();
        ::operator delete(chunk);
    }
    std::byte* at(std::size_t offset) { return reinterpret_cast<std::byte*>(this) + kStart + offset; }
};

RecordArena::~RecordArena() {
    Chunk::release(current_);
}

void* RecordArena::take(std::size_t bytes) {
    bytes = roundedUp(bytes);
    const std::size_t needed = Chunk::kHeader + bytes;
    if (!current_ || used_ + needed > current_->capacity) {
        Chunk::release(current_);
        current_ = Chunk::make(std::max(needed, std::min(taken_, kLargestChunk)));
        taken_ += current_->capacity;
        used_ = 0;
    }
    std::byte* header = current_->at(used_);
    used_ += needed;
    current_->users.fetch_add(1, std::memory_order_relaxed);
    ASAN_UNPOISON_MEMORY_REGION(header, needed);
    new (header) Chunk::Header{current_, bytes};
    ASAN_POISON_MEMORY_REGION(header, Chunk::kHeader);
    return header + Chunk::kHeader;
}

void RecordArena::giveBack(void* block) {
    std::byte* header = static_cast<std::byte*>(block) - Chunk::kHeader;
    ASAN_UNPOISON_MEMORY_REGION(header, Chunk::kHeader);
    const Chunk::Header read = *std::launder(reinterpret_cast<Chunk::Header*>(header));
    ASAN_POISON_MEMORY_REGION(header, Chunk::kHeader + read.bytes);
    Chunk::release(read.chunk);
}

const Field* RecordType::find(std::string_view fieldName) const {
    for (const Field& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

bool wasReceivedAt(const RecordType& type, const void* record, const void* field) {
    const Field* found = fieldByAddress(type, record, field);
    return found && type.wasReceived(record, *found);
}

void markReceivedAt(const RecordType& type, void* record, const void* field) {
    if (const Field* found = fieldByAddress(type, record, field)) type.setReceived(record, *found);
}

std::shared_ptr<void> newRecord(const RecordType& type) {
    // Records are aggregates, whose lifetime begins with their storage; only their members need constructing.
    const Layout& layout = layoutOf(type);
    if (type.size <= 32) return SmallRecord<32>::make(layout);
    if (type.size <= 80) return SmallRecord<80>::make(layout);
    if (type.size <= 160) return SmallRecord<160>::make(layout);
    if (type.size <= 320) return SmallRecord<320>::make(layout);

    auto* storage = static_cast<std::byte*>(::operator new(type.size));
    layout.construct(storage);
    return std::shared_ptr<std::byte>(storage, [&layout](std::byte* record) {
        layout.destroy(record);
        ::operator delete(record);
    });
}

void appendNewRecords(const RecordType& type, std::size_t count, RecordListBase::Rows& rows, RecordArena& arena) {
    if (count == 0) return;
    const std::size_t stride = (type.size + alignof(double) - 1) / alignof(double) * alignof(double);
    std::byte* storage = nullptr;
    auto block = std::allocate_shared<RecordBlock>(TailAllocator<RecordBlock>(arena, count * stride, &storage),
                                                   layoutOf(type), count, stride, storage);
    for (std::size_t index = 0; index + 1 < count; ++index) rows.emplace_back(block, block->at(index));
    std::byte* last = block->at(count - 1);
    rows.emplace_back(std::move(block), last);
}

void copyRecord(const RecordType& type, void* target, const void* source) {
    for (const Field& field : type.fields) {
        type.setReceived(target, field, type.wasReceived(source, field));
        if (field.type == TYPE::Record) {
            copyRecord(*field.record, field.in(target), field.in(source));
        } else {
            withType(field.type, [&]<class T>(T*) { as<T>(field.in(target)) = as<T>(field.in(source)); });
        }
    }
}

void resetRecord(const RecordType& type, void* record) {
    for (const Field& field : type.fields) {
        type.setReceived(record, field, false);
        resetValue(field, field.in(record));
    }
}

void resetValue(const Field& field, void* value) {
    switch (field.type) {
        case TYPE::Number: as<double>(value) = field.number; break;
        case TYPE::Text: as<std::string>(value) = field.text; break;
        case TYPE::Member: as<int>(value) = 0; break;
        case TYPE::Record: resetRecord(*field.record, value); break;
        case TYPE::RecordList: as<RecordListBase>(value).clear(); break;
        case TYPE::NumberList: as<Numbers>(value).clear(); break;
        case TYPE::TextList: as<Texts>(value).clear(); break;
        case TYPE::Any: as<AnyValue>(value) = AnyValue::ofJson(field.text); break;
    }
}

bool sameValue(const Field& field, const void* left, const void* right) {
    if (field.type == TYPE::Record) return sameRecord(*field.record, left, right);
    return withType(field.type, [&]<class T>(T*) {
        if constexpr (std::is_same_v<T, RecordListBase>) {
            return sameRows(as<T>(left), as<T>(right));
        } else {
            return as<T>(left) == as<T>(right);
        }
    });
}

bool sameRecord(const RecordType& type, const void* left, const void* right) {
    return std::all_of(type.fields.begin(), type.fields.end(),
                       [&](const Field& field) { return sameValue(field, field.in(left), field.in(right)); });
}

bool isUntouched(const RecordType& type, const void* record, const Field& field) {
    if (type.wasReceived(record, field)) return false;
    const void* value = field.in(record);
    switch (field.type) {
        case TYPE::Number: return as<double>(value) == field.number;
        case TYPE::Text: return as<std::string>(value) == field.text;
        case TYPE::Member: return as<int>(value) == 0;
        case TYPE::RecordList: return as<RecordListBase>(value).empty();
        case TYPE::NumberList: return as<Numbers>(value).empty();
        case TYPE::TextList: return as<Texts>(value).empty();
        case TYPE::Any: return as<AnyValue>(value).json() == field.text;
        case TYPE::Record: break;
    }
    return std::all_of(field.record->fields.begin(), field.record->fields.end(),
                       [&](const Field& nested) { return isUntouched(*field.record, value, nested); });
}

RowKey::RowKey(const Field& list) {
    if (list.type != TYPE::RecordList) return;
    for (const char* name : list.keys) {
        if (!name) return;
        const Field* field = list.record->find(name);
        if (!field || (field->type != TYPE::Number && field->type != TYPE::Text)) {
            count_ = 0;
            return;
        }
        fields_[count_++] = field;
    }
}

std::string RowKey::of(const void* row) const {
    std::string key;
    for (const Field* field : fields()) {
        writeValue(key, *field, field->in(row));
        key += ',';
    }
    return key;
}

}  // namespace kingdom::tolmData
