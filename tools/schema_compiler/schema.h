#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The schema as the compiler sees it. The language is described in docs/protocol.md.
namespace kingdom::schema {

inline constexpr std::string_view kStateRoot = "SC";
inline constexpr std::string_view kRequestRoot = "CS";
inline constexpr std::string_view kEmptyRecord = "NULL";

struct Place {
    std::string file;
    int line = 0;
};

enum class Kind { Number, Text, Member, Record, RecordList, NumberList, TextList };

struct Field {
    Place place;
    std::string name;
    Kind kind = Kind::Number;
    std::string initial = "0";  ///< a number's digits, or a text without its quotes
    std::string type;           ///< the record or enumeration that it names
    std::vector<std::string> keys;
    std::string alias;  ///< a second wire name to read it under, or empty
    bool any = false;

    bool holdsRecords() const { return kind == Kind::Record || kind == Kind::RecordList; }
};

struct Record {
    Place place;
    std::string name;
    std::vector<Field> fields;
};

struct Enumeration {
    Place place;
    std::string name;
    std::string wireName;
    std::vector<std::string> members;
};

struct Schema {
    std::map<std::string, Record, std::less<>> records;
    std::map<std::string, Enumeration, std::less<>> enumerations;
    /// Each as "file:line: what is wrong".
    std::vector<std::string> errors;

    void addError(const Place& place, std::string_view message);
    const Record& record(std::string_view name) const { return records.find(name)->second; }
};

/// Adds the definitions of one file.
void parse(Schema& schema, const std::string& file, std::string_view text);

/// Once every file is parsed: resolves the names, and reports unknown, self-containing and unreachable records.
void check(Schema& schema);

/// `roots` and all that they hold, each after the records that it holds. The schema must be free of errors.
std::vector<const Record*> inBuildOrder(const Schema& schema, const std::vector<const Record*>& roots);

}  // namespace kingdom::schema
