#include "protocol/decoder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <map>
#include <set>

#include "base/log.h"
#include "base/number.h"
#include "base/prefetch.h"
#include "protocol/encoder.h"
#include "protocol/number_ranges.h"

namespace kingdom::tolmData {
namespace {

namespace dom = simdjson::dom;

constexpr std::size_t kMaxLoggedMismatches = 10;  // of one text
/// The descriptors of a record's first fields are asked for at once: they lie apart from the text and the records,
/// and reading them one after another waited for each in turn.
constexpr std::size_t kFieldsAhead = 16;
/// A parser needs about fifteen bytes for each byte of its largest text. One that has read a large text is let go
/// when a much smaller one follows, so that the buffers of a full state do not stay for the small answers after it.
constexpr std::size_t kAlwaysKeptCapacity = 256 * 1024;
constexpr std::size_t kShrinkFactor = 4;

/// Each thread keeps the parser of its last text, whose buffers the next text of a similar size can use.
std::unique_ptr<dom::parser>& spareParser() {
    thread_local std::unique_ptr<dom::parser> spare;
    return spare;
}

bool fits(const dom::parser& parser, std::size_t textSize) {
    return parser.max_depth() == kMaxValueDepth &&
           parser.capacity() <= std::max(kAlwaysKeptCapacity, kShrinkFactor * textSize);
}

/// The eight bytes from `at`, the first one lowest.
std::uint64_t wordAt(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

/// `name` must be a key of a parsed document, whose texts are padded: reading a whole word of it is safe.
/// The field's own name is read only when it is longer than two words. Inlined, since most values ask it once.
[[gnu::always_inline]] inline bool hasName(const Field& field, std::string_view name) {
    static_assert(std::endian::native == std::endian::little && simdjson::SIMDJSON_PADDING >= sizeof field.nameStart);
    constexpr std::size_t kWord = sizeof field.nameStart;
    if (name.size() != field.name.size()) return false;
    if (name.size() <= kWord) return (wordAt(name.data()) ^ field.nameStart) << CHAR_BIT * (kWord - name.size()) == 0;
    if (wordAt(name.data()) != field.nameStart || wordAt(name.data() + name.size() - kWord) != field.nameEnd) {
        return false;
    }
    return name.size() <= 2 * kWord || name == field.name;
}

bool readNumber(dom::element json, double& number) {
    double read = 0;
    if (json.get(read) == simdjson::SUCCESS) return number = read, true;
    std::string_view text;
    const auto parsed = json.get(text) == simdjson::SUCCESS ? parseNumber(text) : std::nullopt;
    if (parsed) number = *parsed;
    return parsed.has_value();
}

bool readText(dom::element json, std::string& text) {
    std::string_view read;
    if (json.get(read) != simdjson::SUCCESS) return false;
    text = read;
    return true;
}

/// A member comes by name or by its position, counted from 1.
bool readMember(dom::element json, const Enum& enumeration, int& member) {
    std::string name;
    double position = 0;
    if (!readNumber(json, position) && !readText(json, name)) return false;
    for (int index = 0; index < std::ssize(enumeration.members); ++index) {
        if (position == index + 1 || name == enumeration.members[index]) return member = index, true;
    }
    return false;
}

template <class T>
bool readItems(dom::element json, std::vector<T>& items, bool (*readItem)(dom::element, T&)) {
    dom::array array;
    if (json.get(array) != simdjson::SUCCESS) return false;
    std::vector<T> read;
    read.reserve(array.size());
    for (const dom::element item : array) {
        if (!readItem(item, read.emplace_back())) return false;
    }
    items = std::move(read);
    return true;
}

/// Gives what `RowKey::of` would give for the row, or nothing when the row does not name its key.
std::optional<std::string> keyOf(dom::element row, const RowKey& key) {
    std::string written;
    for (const Field* field : key.fields()) {
        dom::element part;
        double number = 0;
        std::string text;
        if (row[field->name].get(part) != simdjson::SUCCESS) return std::nullopt;
        if (field->type == TYPE::Number ? !readNumber(part, number) : !readText(part, text)) return std::nullopt;
        writeValue(written, *field, field->type == TYPE::Number ? static_cast<const void*>(&number) : &text);
        written += ',';
    }
    return written;
}

/// The rows of a list by key. Each is handed out once, so that incoming rows which share a key stay separate rows.
class HeldRows {
public:
    HeldRows(const RowKey& key, const RecordListBase& list) : key_(key) {
        if (!key) return;
        for (const auto& row : list.rows()) rows_.emplace(key.of(row.get()), row);
    }

    std::shared_ptr<void> take(dom::element incoming) {
        const auto key = rows_.empty() ? std::nullopt : keyOf(incoming, key_);
        if (!key) return nullptr;
        const auto found = rows_.lower_bound(*key);
        if (found == rows_.end() || found->first != *key) return nullptr;
        return std::move(rows_.extract(found).mapped());
    }

private:
    RowKey key_;
    std::multimap<std::string, std::shared_ptr<void>> rows_;
};

bool allAreObjects(dom::array rows) {
    for (const dom::element row : rows) {
        if (!row.is_object()) return false;
    }
    return true;
}

bool allNameTheirKey(dom::array rows, const RowKey& key) {
    for (const dom::element row : rows) {
        if (!keyOf(row, key)) return false;
    }
    return static_cast<bool>(key);
}

/// Whether the object names the field, by either of its names.
bool names(dom::object json, const RecordType& type, const Field& field) {
    if (json[field.name].error() == simdjson::SUCCESS) return true;
    const std::string_view alias = type.aliasOf(field);
    return !alias.empty() && json[alias].error() == simdjson::SUCCESS;
}

void removeRows(dom::array rows, const RowKey& key, RecordListBase& list) {
    std::set<std::string> unwanted;
    for (const dom::element row : rows) {
        if (auto written = keyOf(row, key)) unwanted.insert(std::move(*written));
    }
    std::erase_if(list.rows(), [&](const auto& row) { return unwanted.contains(key.of(row.get())); });
}

}  // namespace

Document::Document(std::string_view json, bool padded) : parser_(std::move(spareParser())) {
    auto failure = simdjson::SUCCESS;
    if (!parser_ || !fits(*parser_, json.size())) {
        parser_ = std::make_unique<dom::parser>();
        failure = parser_->allocate(json.size(), kMaxValueDepth);
    }
    if (!failure) failure = parser_->parse(json.empty() ? "" : json.data(), json.size(), !padded).get(root_);
    if (failure) error_ = simdjson::error_message(failure);
}

Document::~Document() {
    std::unique_ptr<dom::parser>& spare = spareParser();
    if (!spare) spare = std::move(parser_);
}

std::optional<dom::element> Document::member(std::string_view name) const {
    dom::element found;
    if (!error_.empty() || root_[name].get(found) != simdjson::SUCCESS) return std::nullopt;
    return found;
}

bool Decoder::read(dom::element json, const Field& field, void* value, Mode mode) {
    switch (field.type) {
        case TYPE::Number: return readNumber(json, as<double>(value));
        case TYPE::Text: return readText(json, as<std::string>(value));
        case TYPE::Member: return readMember(json, *field.enumeration, as<int>(value));
        case TYPE::RecordList: return readList(json, field, as<RecordListBase>(value), mode);
        case TYPE::NumberList: return readItems(json, as<std::vector<double>>(value), readNumber);
        case TYPE::TextList: return readItems(json, as<std::vector<std::string>>(value), readText);
        case TYPE::Any: as<AnyValue>(value) = AnyValue::ofJson(simdjson::minify(json)); return true;
        case TYPE::Record: break;
    }
    dom::object object;
    if (json.get(object) != simdjson::SUCCESS) return false;
    readRecord(object, *field.record, value, mode);
    return true;
}

void Decoder::readGroups(dom::element json, void* root, Mode mode, std::vector<StatePlace>& arrived) {
    const RecordType& rootType = stateRootType();
    dom::object groups;
    if (json.get(groups) != simdjson::SUCCESS) return mismatch(rootType, "*");

    const Field* group = nullptr;
    for (const auto [groupName, groupJson] : groups) {
        group = findField(groups, rootType, groupName, group);
        if (!group) continue;
        dom::object fields;
        if (groupJson.get(fields) != simdjson::SUCCESS) {
            mismatch(rootType, group->name);
            continue;
        }
        const int groupIndex = static_cast<int>(rootType.indexOf(*group));
        rootType.setReceived(root, *group);
        arrived.push_back({groupIndex});

        const RecordType& type = *group->record;
        const Field* field = nullptr;
        for (const auto [name, value] : fields) {
            field = findField(fields, type, name, field);
            if (!field || !readField(value, type, group->in(root), *field, mode)) continue;
            arrived.push_back({groupIndex, static_cast<int>(type.indexOf(*field))});
        }
    }
}

[[gnu::always_inline]] inline bool Decoder::readField(dom::element json, const RecordType& type, void* record,
                                                      const Field& field, Mode mode) {
    // Most values are whole numbers, which are spared the way through `read`.
    if (field.type == TYPE::Number && json.type() == dom::element_type::INT64) {
        const auto number = static_cast<double>(json.get_int64().value_unsafe());
        if (ranges_ && !withinRange(type, field, number)) return false;
        as<double>(field.in(record)) = number;
    } else if (field.type == TYPE::Number && ranges_) {
        return readRangedNumber(json, type, record, field);
    } else if (!read(json, field, field.in(record), mode)) {
        mismatch(type, field.name);
        return false;
    }
    type.setReceived(record, field);
    return true;
}

inline const Field* Decoder::findField(dom::object json, const RecordType& type, std::string_view name,
                                       const Field* previous) const {
    // Fields mostly come in the schema's order.
    const Field* next = previous ? previous + 1 : type.fields.data();
    if (next != type.fields.data() + type.fields.size() && hasName(*next, name)) return next;
    return searchField(json, type, name);
}

const Field* Decoder::searchField(dom::object json, const RecordType& type, std::string_view name) const {
    if (const Field* found = type.find(name)) return found;
    if (const Field* aliased = type.findAlias(name)) {
        // Where the object names the field by its own name as well, that one wins.
        return json[aliased->name].error() == simdjson::SUCCESS ? nullptr : aliased;
    }
    if (logUnknownFields_) logWarning("SCT_{} has no field \"{}\"", type.name, name);
    return nullptr;
}

void Decoder::readRecord(dom::object json, const RecordType& type, void* record, Mode mode) {
    prefetch(type.fields.data(), std::min(type.fields.size(), kFieldsAhead) * sizeof(Field));
    const Field* field = nullptr;
    std::size_t namedInOrder = 0;
    for (const auto [name, value] : json) {
        field = findField(json, type, name, field);
        if (!field) continue;
        readField(value, type, record, *field, mode);
        if (mode == Mode::Set && type.indexOf(*field) == namedInOrder) ++namedInOrder;
    }
    if (mode != Mode::Set) return;
    for (const Field& other : type.fields.subspan(namedInOrder)) {
        if (names(json, type, other)) continue;
        resetValue(other, other.in(record));
        type.setReceived(record, other, false);
    }
}

bool Decoder::readList(dom::element json, const Field& field, RecordListBase& list, Mode mode) {
    if (dom::object edit; mode == Mode::Update && json.get(edit) == simdjson::SUCCESS) {
        return editList(edit, field, list);
    }
    dom::array rows;
    if (json.get(rows) != simdjson::SUCCESS || !allAreObjects(rows)) return false;
    if (list.empty()) {
        list.rows().reserve(rows.size());
        appendRows(rows, list);
    } else if (mode == Mode::Update) {
        mergeRows(rows, field, list);
    } else {
        replaceRows(rows, field, list);
    }
    return true;
}

bool Decoder::editList(dom::object edit, const Field& field, RecordListBase& list) {
    const RowKey key(field);
    for (const auto [operation, json] : edit) {
        const bool known =
            operation == "replace" || operation == "merge" || operation == "append" || operation == "remove";
        dom::array rows;
        if (!known || json.get(rows) != simdjson::SUCCESS || !allAreObjects(rows)) return false;
        if (operation == "remove" && !allNameTheirKey(rows, key)) return false;
    }
    for (const auto [operation, json] : edit) {
        const dom::array rows = json.get_array().value_unsafe();
        if (operation == "replace") replaceRows(rows, field, list);
        if (operation == "merge") mergeRows(rows, field, list);
        if (operation == "append") appendRows(rows, list);
        if (operation == "remove") removeRows(rows, key, list);
    }
    return true;
}

void Decoder::appendRows(dom::array rows, RecordListBase& list) {
    std::size_t index = list.size();
    appendNewRecords(list.rowType(), rows.size(), list.rows(), arena_);
    for (const dom::element row : rows) {
        // The count of a huge array stops at 2^24 - 1; the rows past it come one by one.
        if (index == list.size()) list.rows().push_back(newRecord(list.rowType()));
        readRecord(row.get_object().value_unsafe(), list.rowType(), list.rows()[index++].get(), Mode::Fill);
    }
}

void Decoder::replaceRows(dom::array rows, const Field& field, RecordListBase& list) {
    HeldRows held(RowKey(field), list);
    list.clear();
    for (const dom::element row : rows) {
        const auto kept = held.take(row);
        void* target = list.rows().emplace_back(kept ? kept : newRecord(list.rowType())).get();
        readRecord(row.get_object().value_unsafe(), list.rowType(), target, kept ? Mode::Set : Mode::Fill);
    }
}

void Decoder::mergeRows(dom::array rows, const Field& field, RecordListBase& list) {
    const RowKey key(field);
    if (!allNameTheirKey(rows, key)) return replaceRows(rows, field, list);
    HeldRows held(key, list);
    for (const dom::element row : rows) {
        const auto kept = held.take(row);
        void* target = kept ? kept.get() : list.insertRow(list.size());
        readRecord(row.get_object().value_unsafe(), list.rowType(), target, Mode::Update);
    }
}

bool Decoder::readRangedNumber(dom::element json, const RecordType& type, void* record, const Field& field) {
    double number = 0;
    if (!readNumber(json, number)) {
        mismatch(type, field.name);
        return false;
    }
    if (!withinRange(type, field, number)) return false;
    as<double>(field.in(record)) = number;
    type.setReceived(record, field);
    return true;
}

bool Decoder::withinRange(const RecordType& type, const Field& field, double number) const {
    const WholeRange* range = ranges_->of(type, field);
    if (!range || range->holds(number)) return true;
    ranges_->noteMisfit(type, field);
    return false;
}

void Decoder::mismatch(const RecordType& type, std::string_view fieldName) {
    // The value stays out of the log: it may be a secret.
    if (++mismatches_ > kMaxLoggedMismatches) return;
    logWarning("`{}` of SCT_{} came as a value of the wrong kind and stays as it was", fieldName, type.name);
}

}  // namespace kingdom::tolmData
