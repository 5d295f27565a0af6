/*
 * Reads schema text line by line into records and enumerations. parse gives each line to a Parser,
 * which wraps it in Tokens and lets the definition that is open, if there is one, decide how to
 * read it. A definition enters the schema when its closing brace is read, so finish must follow
 * the last line to report one left open. Mistakes are added to the schema's errors and reading
 * goes on, so one run can report many. Type names are not looked up here, since their definitions
 * may come later.
 */
#include <algorithm>
#include <cctype>
#include <optional>

#include <fmt/core.h>

#include "base/string_tools.h"
#include "schema_compiler/schema.h"

namespace kingdom::schema {
namespace {

// The message in parseField names this limit in words, so change both together.
constexpr std::size_t kMaxKeys = 2;

/// Takes tokens off the front of one line. A call that finds something else takes nothing.
class Tokens {
public:
    explicit Tokens(std::string_view line) : rest_(trimmed(line)) {}

    // A `#` counts as the end only where a token could start; inside a quoted text it is an
    // ordinary character.
    bool atEnd() const { return rest_.empty() || rest_.front() == '#'; }

    bool take(char sign) {
        if (!rest_.starts_with(sign)) return false;
        advance(1);
        return true;
    }

    // Works on a copy and compares a whole name, so `recorder` is not taken for `record` and a
    // miss leaves the line untouched.
    bool take(std::string_view word) {
        Tokens ahead = *this;
        if (ahead.name() != word) return false;
        *this = ahead;
        return true;
    }

    /// It may begin with a digit, since C++ sees it behind "SCT_".
    std::optional<std::string> typeName() {
        // The lambda takes an unsigned char because std::isalnum is undefined for negative values.
        const std::size_t length = run(0, [](unsigned char byte) { return std::isalnum(byte) || byte == '_'; });
        if (length == 0) return std::nullopt;
        return advance(length);
    }

    // `3rd` is refused here but accepted by typeName. Field and member names stand in C++ without
    // a prefix, so they cannot begin with a digit.
    std::optional<std::string> name() { return rest_.find_first_of("0123456789") == 0 ? std::nullopt : typeName(); }

    std::optional<std::string> number() {
        // Whole numbers only: `0` and `-5` pass, `07` does not. Of `1.5` it takes the 1, and the
        // rest then makes the line fail.
        const std::size_t start = rest_.starts_with('-') ? 1 : 0;
        const std::size_t end = run(start, [](unsigned char byte) { return std::isdigit(byte); });
        // C++ would read a leading zero as octal.
        if (end == start || (end > start + 1 && rest_[start] == '0')) return std::nullopt;
        return advance(end);
    }

    /// There are no escapes, so a text can go into C++ and JSON as it stands.
    std::optional<std::string> text() {
        if (!rest_.starts_with('"')) return std::nullopt;
        // Starts behind the opening quote and stops at the first byte that may not stand in a
        // text; only a closing quote is accepted there.
        const std::size_t end = run(1, [](unsigned char byte) { return byte >= ' ' && byte != '"' && byte != '\\'; });
        if (end == rest_.size() || rest_[end] != '"') return std::nullopt;
        // For `"ab"` the end is 3: four bytes are taken, and the two between the quotes are
        // returned.
        return advance(end + 1).substr(1, end - 1);
    }

private:
    template <class Belongs>
    std::size_t run(std::size_t at, Belongs belongs) const {
        while (at < rest_.size() && belongs(rest_[at])) ++at;
        return at;
    }

    // Trims again after the cut, so the next token starts at the front. The length must not exceed
    // what is left.
    std::string advance(std::size_t length) {
        std::string token(rest_.substr(0, length));
        rest_ = trimmed(rest_.substr(length));
        return token;
    }

    std::string_view rest_;
};

bool parseDefault(Tokens& tokens, Field& field) {
    // A failed number takes nothing, so the same place can then be tried as a text. The field's
    // kind is Number from the start.
    auto initial = tokens.number();
    if (!initial) {
        field.kind = Kind::Text;
        initial = tokens.text();
    }
    field.initial = initial.value_or("");
    return initial.has_value();
}

bool parseKeys(Tokens& tokens, Field& field) {
    do {
        auto key = tokens.name();
        // A key that is no plain name, such as one beginning with a digit, can be given in quotes.
        if (!key) key = tokens.text();
        if (!key) return false;
        field.keys.push_back(*key);
    } while (tokens.take(','));
    return field.keys.size() <= kMaxKeys;
}

bool parseType(Tokens& tokens, Field& field) {
    const bool isList = tokens.take('[');
    field.type = tokens.typeName().value_or("");
    field.kind = isList ? Kind::RecordList : Kind::Record;
    // A plain type ends here, with or without a name. `number` and `text` therefore have a special
    // meaning only inside brackets.
    if (field.type.empty() || !isList) return !field.type.empty();
    if (field.type == "number") field.kind = Kind::NumberList;
    if (field.type == "text") field.kind = Kind::TextList;
    return (!tokens.take("by") || parseKeys(tokens, field)) && tokens.take(']');
}

class Parser {
public:
    Parser(Schema& schema, const std::string& file) : schema_(schema), place_{file} {}

    void parseLine(std::string_view line) {
        // Counts blank and comment lines too, so that places match the file, starting at 1.
        ++place_.line;
        Tokens tokens(line);
        if (tokens.atEnd()) return;
        // An open definition comes before the keywords, so a field may itself be called `record`
        // or `enum`.
        if (record_) return parseRecordLine(tokens, *record_);
        if (enumeration_) return parseMembers(tokens, *enumeration_);
        if (tokens.take("record")) return openRecord(tokens);
        if (tokens.take("enum")) return openEnumeration(tokens);
        fail("expected `record Name {` or `enum Name \"wire name\" {`");
    }

    void finish() {
        if (record_) schema_.addError(record_->place, "this record is never closed; add a `}`");
        if (enumeration_) schema_.addError(enumeration_->place, "this enumeration is never closed; add a `}`");
    }

private:
    void fail(std::string_view message) { schema_.addError(place_, message); }

    void openRecord(Tokens& tokens) {
        const auto name = tokens.typeName();
        if (!name || !tokens.take('{')) return fail("expected `record Name {`");
        Record& record = record_.emplace(Record{place_, *name});
        // `record A {}` is complete on one line. In `record A { x }` the brace follows a field and
        // is refused, so a record with fields closes on a line of its own.
        if (!tokens.atEnd()) parseRecordLine(tokens, record);
    }

    void parseRecordLine(Tokens& tokens, Record& record) {
        if (!tokens.take('}')) return parseField(tokens, record);
        if (!tokens.atEnd()) fail("nothing may follow `}`");
        // Stores a copy before the reset destroys `record`, which refers to the open definition;
        // nothing may use it afterwards.
        define(schema_.records, record);
        record_.reset();
    }

    void parseField(Tokens& tokens, Record& record) {
        Field field{.place = place_, .name = tokens.name().value_or("")};
        // Errors are gathered in `sound` and reported once at the end. A bare name is sound and
        // stays a number with default 0.
        bool sound = !field.name.empty();
        if (tokens.take('=')) {
            sound = sound && parseDefault(tokens, field);
        } else if (tokens.take(':')) {
            sound = sound && parseType(tokens, field);
        }
        if (tokens.take("also")) {
            field.alias = tokens.name().value_or("");
            sound = sound && !field.alias.empty();
        }
        // The order is fixed: in `level = 3 also lv any`, swapping the last two parts leaves
        // tokens over and fails.
        field.any = tokens.take("any");
        if (!sound || !tokens.atEnd()) {
            return fail(R"(expected a field: `name`, `name = 1`, `name = "text"`, `name: Record` or )"
                        "`name: [Record by key]` with at most two keys, each perhaps followed by `also name` and "
                        "by `any`");
        }
        const auto sameName = [&](const Field& other) { return other.name == field.name; };
        if (std::any_of(record.fields.begin(), record.fields.end(), sameName)) {
            return fail(fmt::format("`{}` has the field `{}` twice; remove one", record.name, field.name));
        }
        record.fields.push_back(std::move(field));
    }

    void openEnumeration(Tokens& tokens) {
        const auto name = tokens.typeName();
        const auto wireName = tokens.text();
        if (!name || !wireName || !tokens.take('{')) return fail("expected `enum Name \"wire name\" {`");
        // Members may start on the opening line, so its rest is read at once.
        parseMembers(tokens, enumeration_.emplace(Enumeration{place_, *name, *wireName}));
    }

    void parseMembers(Tokens& tokens, Enumeration& enumeration) {
        auto& members = enumeration.members;
        while (true) {
            const std::optional<std::string> member = tokens.name();
            if (!member) break;
            // Reported but still added, so that the rest of the list is read as usual.
            if (std::count(members.begin(), members.end(), *member)) fail(fmt::format("`{}` stands twice", *member));
            members.push_back(*member);
        }
        const bool closed = tokens.take('}');
        // A line without members is fine while the list stays open, as when `{` ends the line;
        // closing an empty enumeration is not.
        if (!tokens.atEnd() || (closed && members.empty())) fail("expected member names and then `}`");
        if (!closed) return;
        define(schema_.enumerations, enumeration);
        enumeration_.reset();
    }

    // Records and enumerations share one set of names, since both become `SCT_` types in C++.
    const Place* placeOf(const std::string& name) const {
        if (const auto found = schema_.records.find(name); found != schema_.records.end()) return &found->second.place;
        const auto found = schema_.enumerations.find(name);
        return found == schema_.enumerations.end() ? nullptr : &found->second.place;
    }

    template <class Definitions, class Definition>
    void define(Definitions& definitions, const Definition& definition) {
        // The first definition stays, and the later one is reported with both places. The first
        // may come from another file, as the schema is shared.
        if (const Place* first = placeOf(definition.name)) {
            schema_.addError(definition.place, fmt::format("`{}` is already defined at {}:{}; remove or rename one",
                                                           definition.name, first->file, first->line));
        } else {
            definitions.emplace(definition.name, definition);
        }
    }

    Schema& schema_;
    Place place_;
    std::optional<Record> record_;  // these two: the definition that is open
    std::optional<Enumeration> enumeration_;
};

}  // namespace

void parse(Schema& schema, const std::string& file, std::string_view text) {
    Parser parser(schema, file);
    for (const std::string_view line : split(text, '\n')) parser.parseLine(line);
    parser.finish();
}

}  // namespace kingdom::schema
