/*
 * Turns records into JSON by walking their descriptors, either whole or as the difference between
 * two states, and appends it all to one string of the caller's. For whole values, `writeValue` and
 * `writeRecord` call each other down through the nesting. `writeChange` goes down the same way
 * with a pair of values: a nested record gives only its differing fields, a list gives an edit
 * object, and any other kind gives its new value in full.
 */
#include "protocol/encoder.h"

#include <cmath>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "base/string_tools.h"
#include "base/utf8.h"

namespace kingdom::tolmData {
namespace {

// The comma depends on the last character written, so `write` must append something for each item
// and never end it in `[`. Numbers, quoted texts and objects all keep to that.
template <class Items, class Write>
void writeArray(std::string& out, const Items& items, Write write) {
    out += '[';
    for (const auto& item : items) {
        if (out.back() != '[') out += ',';
        write(out, item);
    }
    out += ']';
}

void writeMember(std::string& out, const Enum& enumeration, int index) {
    // A negative index becomes a huge unsigned one, so it falls back to the first member, as one
    // past the end does.
    const auto position = static_cast<std::size_t>(index);
    writeText(out, enumeration.members[position < enumeration.members.size() ? position : 0]);
}

void writeChangedFields(ObjectWriter& object, const RecordType& type, const void* before, const void* after) {
    for (const Field& field : type.fields) {
        // Only values count here: a field that was received again with an equal value is left out.
        if (sameValue(field, field.in(before), field.in(after))) continue;
        writeChange(object.member(field.name), field, field.in(before), field.in(after));
    }
}

void writeKey(ObjectWriter& object, const RowKey& key, const void* row) {
    for (const Field* field : key.fields()) writeValue(object.member(field->name), *field, field->in(row));
}

/// How the rows of a keyed list changed.
struct RowChanges {
    struct Merged {
        const void* before;  ///< null for a new row
        const void* after;
    };

    // Both lists point into the rows of the compared lists, which must outlive them.
    std::vector<const void*> removed;
    std::vector<Merged> merged;
};

/// Nothing when removing and merging cannot bring the change about: rows changed places, or share a key.
std::optional<RowChanges> findRowChanges(const RowKey& key, const RecordListBase& before, const RecordListBase& after) {
    StringMap<std::size_t> positions;
    for (const auto& row : before.rows()) {
        if (!positions.emplace(key.of(row.get()), positions.size()).second) return std::nullopt;
    }

    RowChanges changes;
    std::size_t next = 0;  // the rows of `before` up to here are dealt with
    const auto removeUpTo = [&](std::size_t end) {
        for (; next < end; ++next) changes.removed.push_back(before.rows()[next].get());
    };
    // With keys A, B, C before and A, C, D after: A matches position 0, C at position 2 puts B
    // among the removed, and D is merged as new. With C, A after, C moves `next` to 3, so A at
    // position 0 gives up.
    for (const auto& row : after.rows()) {
        const auto [found, isNew] = positions.emplace(key.of(row.get()), 0);
        if (isNew) {
            // New rows go to the end, so no old one may follow.
            removeUpTo(before.size());
            changes.merged.push_back({nullptr, row.get()});
            // One past the end, so that any later row with a known key fails the check below. With
            // `before` empty, a repeated new key is found at position 0, and a `next` of 0 would
            // let it through to read a row that is not there.
            next = before.size() + 1;
            continue;
        }
        if (found->second < next) return std::nullopt;
        removeUpTo(found->second);
        const void* old = before.rows()[next++].get();
        if (!sameRecord(after.rowType(), old, row.get())) changes.merged.push_back({old, row.get()});
    }
    removeUpTo(before.size());
    return changes;
}

void writeRowChanges(ObjectWriter& edit, const RecordType& type, const RowKey& key, const RowChanges& changes) {
    if (!changes.removed.empty()) {
        writeArray(edit.member("remove"), changes.removed, [&](std::string& out, const void* row) {
            ObjectWriter object(out);
            writeKey(object, key, row);
        });
    }
    if (changes.merged.empty()) return;
    writeArray(edit.member("merge"), changes.merged, [&](std::string& out, const RowChanges::Merged& row) {
        if (!row.before) return writeRecord(out, type, row.after);
        ObjectWriter object(out);
        // The key goes first to tell which row is meant, since the changed fields alone would not.
        writeKey(object, key, row.after);
        writeChangedFields(object, type, row.before, row.after);
    });
}

bool startsWith(const RecordListBase& list, const RecordListBase& start) {
    if (start.size() > list.size()) return false;
    for (std::size_t index = 0; index < start.size(); ++index) {
        if (!sameRecord(list.rowType(), list.rows()[index].get(), start.rows()[index].get())) return false;
    }
    return true;
}

void writeListChange(std::string& out, const Field& field, const RecordListBase& before, const RecordListBase& after) {
    ObjectWriter edit(out);
    // Without a key only growth at the end has a short form: 2 rows that become 5 with the same
    // first two append the last three. Everything else, also a keyed list whose rows changed
    // places, is written out whole.
    if (const RowKey key(field); key) {
        if (const auto changes = findRowChanges(key, before, after)) {
            return writeRowChanges(edit, *field.record, key, *changes);
        }
    } else if (!before.empty() && startsWith(after, before)) {
        return writeRows(edit.member("append"), after, before.size());
    }
    writeRows(edit.member("replace"), after);
}

}  // namespace

void writeNumber(std::string& out, double number) {
    // JSON has no infinity or NaN, so these become 0; the test against 0 also drops the sign of a
    // negative zero.
    fmt::format_to(std::back_inserter(out), "{}", std::isfinite(number) && number != 0 ? number : 0.0);
}

void writeText(std::string& out, std::string_view text) {
    if (!utf8::isValid(text)) return writeText(out, utf8::repaired(text));
    out += '"';
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) < ' ') {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<int>(byte));
            continue;
        }
        if (byte == '"' || byte == '\\') out += '\\';
        out += byte;
    }
    out += '"';
}

std::string& ObjectWriter::member(std::string_view name) {
    // The comma goes before every member but the first, so the caller must write exactly one value
    // after each call.
    if (!std::exchange(empty_, false)) out_ += ',';
    writeText(out_, name);
    return out_ += ':';
}

void writeValue(std::string& out, const Field& field, const void* value) {
    switch (field.type) {
        case TYPE::Number: return writeNumber(out, as<double>(value));
        case TYPE::Text: return writeText(out, as<std::string>(value));
        case TYPE::Member: return writeMember(out, *field.enumeration, as<int>(value));
        case TYPE::Record: return writeRecord(out, *field.record, value);
        case TYPE::RecordList: return writeRows(out, as<RecordListBase>(value));
        case TYPE::NumberList: return writeArray(out, as<std::vector<double>>(value), writeNumber);
        case TYPE::TextList: return writeArray(out, as<std::vector<std::string>>(value), writeText);
        case TYPE::Any: out += as<AnyValue>(value).json();
    }
}

void writeRecord(std::string& out, const RecordType& type, const void* record) {
    ObjectWriter object(out);
    for (const Field& field : type.fields) {
        // Only these two kinds may be left out, and only while they hold their default and nothing
        // in them was received. Numbers, texts and lists are written even at their default.
        const bool optional = field.type == TYPE::Record || field.type == TYPE::Any;
        if (optional && isUntouched(type, record, field)) continue;
        writeValue(object.member(field.name), field, field.in(record));
    }
}

void writeRows(std::string& out, const RecordListBase& list, std::size_t first) {
    // `first` may equal the size, which gives an empty array, but must not exceed it.
    writeArray(out, std::span(list.rows()).subspan(first),
               [&](std::string& text, const auto& row) { writeRecord(text, list.rowType(), row.get()); });
}

void writeChange(std::string& out, const Field& field, const void* before, const void* after) {
    if (field.type == TYPE::RecordList) {
        return writeListChange(out, field, as<RecordListBase>(before), as<RecordListBase>(after));
    }
    if (field.type != TYPE::Record) return writeValue(out, field, after);
    ObjectWriter object(out);
    writeChangedFields(object, *field.record, before, after);
}

}  // namespace kingdom::tolmData
