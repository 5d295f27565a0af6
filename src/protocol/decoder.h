#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "protocol/descriptor.h"

namespace kingdom {
class NumberRanges;
}  // namespace kingdom

/// Reads JSON into records, by their descriptors (docs/protocol.md). Private to this layer, for it shows simdjson.
namespace kingdom::tolmData {

/// A text that has been checked to its end, so that applying it cannot stop half way.
class Document {
public:
    /// A `padded` text is followed by at least `simdjson::SIMDJSON_PADDING` bytes that may be read (`hasPadding`):
    /// it is parsed where it lies. Any other is copied into the parser's own padded buffer first.
    explicit Document(std::string_view json, bool padded = false);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    /// Why the text is no JSON or nests too deep; empty when it is sound.
    const std::string& error() const { return error_; }
    simdjson::dom::element root() const { return root_; }
    /// A member of the root, if that is an object that has it.
    std::optional<simdjson::dom::element> member(std::string_view name) const;

private:
    std::unique_ptr<simdjson::dom::parser> parser_;  // with the buffers of an earlier text, where there was one
    simdjson::dom::element root_;
    std::string error_;
};

/// Whether the text's storage holds the parser's padding past its end, so that a `Document` need not copy it.
inline bool hasPadding(const std::string& text) {
    return text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
}

class Decoder {
public:
    enum class Mode {
        Update,  ///< what the text does not name stays
        Set,     ///< what the text does not name returns to its default
        Fill,    ///< the same as `Set`, for a value known to hold its defaults
    };

    /// Unknown fields are skipped either way; in a file of our own they are typing errors. A number of a field that
    /// `ranges` covers and that lies outside its range is skipped, as one of the wrong kind is, and the value before
    /// stays.
    explicit Decoder(bool logUnknownFields = false, const NumberRanges* ranges = nullptr)
        : logUnknownFields_(logUnknownFields), ranges_(ranges) {}

    /// False, with the old value kept, when `json` is of the wrong kind for the field.
    bool read(simdjson::dom::element json, const Field& field, void* value, Mode mode);

    /// Reads `{group: {field: value}}` into the state tree; `mode` holds for each value. Notes what it has read.
    void readGroups(simdjson::dom::element json, void* root, Mode mode, std::vector<StatePlace>& arrived);

    /// How many values have been of the wrong kind.
    std::size_t mismatches() const { return mismatches_; }

private:
    bool readField(simdjson::dom::element json, const RecordType& type, void* record, const Field& field, Mode mode);
    /// The field of `type` that a member of `json` names, or null for none, or for a second name that the object's
    /// use of the field's own name overrules.
    const Field* findField(simdjson::dom::object json, const RecordType& type, std::string_view name,
                           const Field* previous) const;
    const Field* searchField(simdjson::dom::object json, const RecordType& type, std::string_view name) const;
    void readRecord(simdjson::dom::object json, const RecordType& type, void* record, Mode mode);
    bool readList(simdjson::dom::element json, const Field& field, RecordListBase& list, Mode mode);
    bool editList(simdjson::dom::object edit, const Field& field, RecordListBase& list);
    void appendRows(simdjson::dom::array rows, RecordListBase& list);
    void replaceRows(simdjson::dom::array rows, const Field& field, RecordListBase& list);
    void mergeRows(simdjson::dom::array rows, const Field& field, RecordListBase& list);
    void mismatch(const RecordType& type, std::string_view fieldName);
    /// For a tree that holds its numbers to ranges, a number that is not written as a whole one: a fraction, a
    /// power of ten, or a number spelt as a text.
    bool readRangedNumber(simdjson::dom::element json, const RecordType& type, void* record, const Field& field);
    bool withinRange(const RecordType& type, const Field& field, double number) const;

    bool logUnknownFields_;
    const NumberRanges* ranges_;
    std::size_t mismatches_ = 0;
    RecordArena arena_;  // for the rows of new lists
};

}  // namespace kingdom::tolmData
