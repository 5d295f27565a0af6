/*
 * Parses a small table notation by recursive descent into a JSON value. strToTable hands the text
 * to a LiteralReader, whose methods share one cursor, the unread rest of the text, and call each
 * other from value to record to key and back to value. A failure travels up as an empty optional
 * and leaves the cursor where reading stopped, which is how strToTable can name the faulty byte.
 */
#include "gameui/common/record_literal.h"

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/number.h"

namespace kingdom::UICommon {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
// Pairs by index with kEscaped: `n` at place 0 here stands for the newline at place 0 there, so
// both must keep the same length and order.
constexpr std::string_view kEscapes = "nt\\'\"";
constexpr std::string_view kEscaped = "\n\t\\'\"";

/// `record` as a list when its keys are the positions 1 to n.
Value asListIfDense(Value record) {
    // With n keys, finding all of 1 to n leaves room for no other. `{[2] = 5}` has one key but no
    // "1", so it stays an object.
    for (std::size_t position = 1; position <= record.size(); ++position) {
        if (!record.contains(std::to_string(position))) return record;
    }
    Value list = Value::array();
    while (list.size() < record.size()) list.push_back(std::move(record[std::to_string(list.size() + 1)]));
    return list.empty() ? record : list;
}

class LiteralReader {
public:
    explicit LiteralReader(std::string_view text) : rest_(text) {}

    std::optional<Value> readAll() {
        std::optional<Value> value = readValue(0);
        skipAll(kBlanks);
        return rest_.empty() ? value : std::nullopt;
    }

    std::size_t bytesLeft() const { return rest_.size(); }

private:
    std::string_view skipAll(std::string_view characters) {
        const std::string_view skipped = rest_.substr(0, rest_.find_first_not_of(characters));
        rest_.remove_prefix(skipped.size());
        return skipped;
    }

    bool skipOne(std::string_view characters) {
        if (rest_.empty() || characters.find(rest_.front()) == std::string_view::npos) return false;
        rest_.remove_prefix(1);
        return true;
    }

    bool takeToken(std::string_view characters) {
        skipAll(kBlanks);
        return skipOne(characters);
    }

    std::string_view takeName() {
        skipAll(kBlanks);
        // A digit cannot start a name, so `7` gives an empty name and leaves the cursor on the
        // digit.
        return rest_.find_first_of(kDigits) == 0 ? std::string_view{} : skipAll(kNameCharacters);
    }

    std::optional<Value> readValue(int depth) {
        // The depth bounds the recursion: a record nested beyond kMaxValueDepth is a fault instead
        // of an ever deeper call stack.
        if (takeToken("{")) return depth < kMaxValueDepth ? readRecord(depth + 1) : std::nullopt;
        const std::string_view word = takeName();
        if (word.empty()) return readNumberOrText();
        if (word == "true" || word == "false") return std::make_optional<Value>(word == "true");
        return word == "nil" ? std::make_optional<Value>(nullptr) : std::nullopt;
    }

    std::optional<Value> readNumberOrText() {
        if (takeToken("'")) return readText('\'');
        if (skipOne("\"")) return readText('"');

        const bool negative = rest_.starts_with('-');
        // The sign stays out of the slice given to parseNumber and is applied afterwards, which
        // lets blanks follow it: `- 5` is -5.
        if (skipOne("+-")) skipAll(kBlanks);
        const std::string_view start = rest_;
        skipAll(kDigits);
        if (skipOne(".")) skipAll(kDigits);
        if (skipOne("eE")) {
            skipOne("+-");
            skipAll(kDigits);
        }
        const std::optional<double> number = parseNumber(start.substr(0, start.size() - rest_.size()));
        return number ? std::make_optional<Value>(negative ? -*number : *number) : std::nullopt;
    }

    std::optional<Value> readText(char quote) {
        std::string text;
        while (!rest_.empty()) {
            char character = rest_.front();
            rest_.remove_prefix(1);
            if (character == quote) return std::make_optional<Value>(std::move(text));
            if (character == '\\') {
                // A backslash before any other character, or at the very end, makes the whole text
                // a fault.
                const std::size_t escape = rest_.empty() ? std::string_view::npos : kEscapes.find(rest_.front());
                if (escape == std::string_view::npos) break;
                character = kEscaped[escape];
                rest_.remove_prefix(1);
            }
            text += character;
        }
        return std::nullopt;
    }

    /// Reads up to the entry's value. A bare value takes the position after `lastPosition`.
    std::optional<std::string> readKey(int& lastPosition) {
        if (takeToken("[")) {
            const std::optional<Value> key = readNumberOrText();
            if (!key || !takeToken("]") || !takeToken("=")) return std::nullopt;
            return key->is_string() ? key->get<std::string>() : numberText(key->get<double>());
        }
        const std::string_view start = rest_;
        const std::string_view name = takeName();
        if (!name.empty() && takeToken("=")) return std::string(name);
        // The word was no key, as in `{true}`, so the cursor goes back and readValue reads it
        // again as the value.
        rest_ = start;
        return std::to_string(++lastPosition);
    }

    std::optional<Value> readRecord(int depth) {
        Value record = Value::object();
        int lastPosition = 0;
        // Starts as true because the first entry needs no separator. One may also trail before the
        // brace, but two entries with none between them are a fault.
        for (bool separated = true; !takeToken("}"); separated = takeToken(",;")) {
            const std::optional<std::string> key = separated ? readKey(lastPosition) : std::nullopt;
            std::optional<Value> value = key ? readValue(depth) : std::nullopt;
            if (!value) return std::nullopt;
            // A nil entry stores nothing yet uses up its position: `{nil, 5}` keeps only the key
            // "2" and so is an object. A repeated key takes the later value.
            if (!value->is_null()) record[*key] = std::move(*value);
        }
        return std::make_optional<Value>(asListIfDense(std::move(record)));
    }

    std::string_view rest_;
};

}  // namespace

ParsedValue strToTable(std::string_view text) {
    LiteralReader reader(text);
    std::optional<Value> value = reader.readAll();
    // `{a=1 b=2}` lacks a separator: four of nine bytes are left, so the fault is at byte 5,
    // counted from 0.
    if (!value) return {nullptr, fmt::format("no record literal: fault at byte {}", text.size() - reader.bytesLeft())};
    return {std::make_shared<Value>(std::move(*value)), {}};
}

}  // namespace kingdom::UICommon
