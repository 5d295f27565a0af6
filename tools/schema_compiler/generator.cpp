/*
 * Turns a checked schema into C++ source, built up by appending to one string. generateHeader
 * prints the enumerations and structs of one schema file, then its state keys and requests;
 * generateDescriptors prints constant tables that describe the structs field by field. The two
 * outputs meet in names and positions: a struct declares the `kType` that the descriptors define,
 * and state keys number groups and fields in schema order, as the descriptor arrays do. Records
 * are looked up without a test, so parse and check must have left no errors.
 */
#include "schema_compiler/generator.h"

#include <filesystem>
#include <iterator>
#include <set>

#include <fmt/format.h>

namespace kingdom::schema {
namespace {

constexpr std::string_view kBanner = "// Generated from auto/schema. Edit the schema, not this file.\n";

/// C++ keywords and the standard library's macros in lower case, each between blanks.
constexpr std::string_view kReservedNames =
    " alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class"
    " co_await co_return co_yield compl concept const const_cast consteval constexpr constinit continue decltype"
    " default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline int"
    " long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register"
    " reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template this"
    " thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor"
    " xor_eq assert errno stderr stdin stdout ";

// The format goes through fmt, so a brace meant for the output is written twice here. Text added
// with `out +=` is copied as it stands and has single braces.
template <class... Args>
void emit(std::string& out, fmt::format_string<Args...> format, Args&&... args) {
    fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
}

// The blanks on both sides make this a whole-word search: `class` becomes `class_`, while `clas`
// stays. It is for identifiers; names inside string literals keep their schema spelling.
std::string cppName(const std::string& name) {
    return kReservedNames.find(" " + name + " ") == std::string_view::npos ? name : name + "_";
}

// `any` outranks the kind, so it is tested first. The default branch covers Member and Record,
// whose types share one prefix.
std::string cppType(const Field& field) {
    if (field.any) return "AnyValue";
    switch (field.kind) {
        case Kind::Number: return "double";
        case Kind::Text: return "std::string";
        case Kind::RecordList: return "RecordList<SCT_" + field.type + ">";
        case Kind::NumberList: return "std::vector<double>";
        case Kind::TextList: return "std::vector<std::string>";
        default: return "SCT_" + field.type;
    }
}

std::string_view kindName(Kind kind) {
    // Indexed by the enumerator's value, so the order must match `Kind` in schema.h. The words
    // must also be members of `TYPE`, since the descriptors print them behind `TYPE::`.
    constexpr std::string_view kNames[] = {"Number",     "Text",       "Member",  "Record",
                                           "RecordList", "NumberList", "TextList"};
    return kNames[static_cast<std::size_t>(kind)];
}

/// The JSON of a field's default, as a C++ literal.
std::string jsonLiteral(const Field& field) {
    // The result brings its own C++ quotes: the number 5 gives "5", the text ab gives "\"ab\"".
    // The default branch serves lists; no Member arrives, because callers ask for `any` fields and
    // check leaves those as records.
    switch (field.kind) {
        case Kind::Number: return fmt::format(R"("{}")", field.initial);
        case Kind::Text: return fmt::format(R"("\"{}\"")", field.initial);
        case Kind::Record: return R"("{}")";
        default: return R"("[]")";
    }
}

// Goes straight behind the field's name. A number needs a value because a plain double would start
// undefined; an empty text needs none; the braces set a Member to zero, its first enumerator.
std::string initialiser(const Field& field) {
    if (field.any) return " = AnyValue::ofJson(" + jsonLiteral(field) + ")";
    if (field.kind == Kind::Number) return " = " + field.initial;
    if (field.kind == Kind::Text && !field.initial.empty()) return " = \"" + field.initial + "\"";
    return field.kind == Kind::Member ? "{}" : "";
}

// The guards let one translation unit see the same enumeration several times. Enumerators count
// from 0 in schema order, the order of the `members_` arrays in the descriptors.
void printEnumeration(std::string& out, const Enumeration& enumeration) {
    emit(out, "#ifndef KINGDOM_SCT_{0}\n#define KINGDOM_SCT_{0}\nenum class SCT_{0} : int {{", enumeration.name);
    for (const std::string& member : enumeration.members) emit(out, " {},", cppName(member));
    out += " };\n#endif\n\n";
}

void printStruct(std::string& out, const Schema& schema, const Record& record) {
    // Enumerations come first because the struct uses them as member types. Held records must
    // already have been printed by the caller, since a member needs a complete type.
    for (const Field& field : record.fields) {
        if (field.kind == Kind::Member) printEnumeration(out, schema.enumerations.at(field.type));
    }
    emit(out, "#ifndef KINGDOM_SCT_{0}\n#define KINGDOM_SCT_{0}\nstruct SCT_{0} {{\n", record.name);
    for (const Field& field : record.fields) {
        emit(out, "    {} {}{};\n", cppType(field), cppName(field.name), initialiser(field));
    }
    // 7 fields give 1 byte, 8 give 2, and a record without fields still gets 1, so the array never
    // has length zero.
    emit(out, "    std::uint8_t received_[{}] = {{}};\n", record.fields.size() / 8 + 1);
    out += "    static const tolmData::RecordType kType;\n};\n#endif\n\n";
}

void printStateKeys(std::string& out, const Schema& schema, const std::string& file) {
    std::set<std::string> printed;
    int groupIndex = -1;
    for (const Field& group : schema.record(kStateRoot).fields) {
        // Counts before the file test, so the index is the position in the whole root: a file that
        // owns just the third group gets 2.
        ++groupIndex;
        const Record& record = schema.record(group.type);
        if (record.place.file != file) continue;
        // Groups may share a record. They then share one KeyOf struct, while each still gets its
        // own constant below.
        if (printed.insert(record.name).second) {
            emit(out, "struct KeyOf_{0} : StateKey<SCT_{0}> {{\n", record.name);
            int fieldIndex = 0;
            for (const Field& field : record.fields) {
                // Prints, for example, `StateKey<double> level{{place_.group, 0}};`, so a field's
                // key takes the group from the object it sits in.
                emit(out, "    StateKey<{}> {}{{{{place_.group, {}}}}};\n", cppType(field), cppName(field.name),
                     fieldIndex++);
            }
            out += "};\n";
        }
        emit(out, "namespace sc {{ inline constexpr KeyOf_{} {}{{{{{{{}}}}}}}; }}\n\n", record.name,
             cppName(group.name), groupIndex);
    }
}

void printRequests(std::string& out, const Schema& schema, const std::string& file) {
    for (const Field& group : schema.record(kRequestRoot).fields) {
        const Record& record = schema.record(group.type);
        if (record.place.file != file) continue;
        // SCT_NULL may be named below, so its struct must stand first. Several request groups in
        // one file repeat it, and the guards drop the repeats.
        if (schema.records.contains(kEmptyRecord)) printStruct(out, schema, schema.record(kEmptyRecord));
        emit(out, "namespace cs::{} {{\n", cppName(group.name));
        for (const Field& request : record.fields) {
            const bool nothingToFill = request.kind == Kind::Text && !request.any;
            // A request `delete` in group `mail` becomes `cs::mail::delete_`, but its two strings
            // stay "mail" and "delete".
            emit(out, "inline constexpr Request<{}> {}{{{{\"{}\", \"{}\"}}}};\n",
                 nothingToFill ? "SCT_NULL" : cppType(request), cppName(request.name), group.name, request.name);
        }
        out += "}\n\n";
    }
}

/// A `std::string_view` that the compiler need not measure.
std::string viewLiteral(std::string_view text) {
    return fmt::format("{{\"{}\", {}}}", text, text.size());
}

/// Up to eight bytes as a little-endian word, the first one lowest.
std::uint64_t wordOf(std::string_view bytes) {
    std::uint64_t word = 0;
    // Runs from the last byte to the first: for "ab" the word is 0x62, then 0x6261. Callers pass
    // at most eight bytes, as more would shift out. The cast keeps bytes above 127 from spreading
    // their sign.
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) word = word << 8 | static_cast<unsigned char>(*byte);
    return word;
}

void printFieldDescriptor(std::string& out, const Record& record, const Field& field) {
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    // Designated initialisers must follow the order in which `Field` declares its members, so keep
    // the order of these steps.
    emit(out, "    {{.name = {}, .nameStart = {:#x}", viewLiteral(field.name), wordOf(field.name.substr(0, kWord)));
    // A longer name also gets its last eight bytes, which may overlap the first: "buildings" gives
    // "building" and "uildings". A name of up to eight bytes is whole in the first word.
    if (field.name.size() > kWord)
        emit(out, ", .nameEnd = {:#x}", wordOf(field.name.substr(field.name.size() - kWord)));
    emit(out, ", .offset = offsetof(SCT_{}, {})", record.name, cppName(field.name));
    // For an `any` field the two differ: `type` says Any, `declared` keeps the kind written in the
    // schema.
    emit(out, ", .type = TYPE::{}, .declared = TYPE::{}", field.any ? "Any" : kindName(field.kind),
         kindName(field.kind));
    if (field.kind == Kind::Number) emit(out, ", .number = {}", field.initial);
    if (field.any) emit(out, ", .text = {}", jsonLiteral(field));
    if (field.kind == Kind::Text && !field.any) emit(out, ", .text = \"{}\"", field.initial);
    if (field.holdsRecords()) emit(out, ", .record = &SCT_{}::kType", field.type);
    if (field.kind == Kind::Member) emit(out, ", .enumeration = &enum_{}", field.type);
    // The join supplies only the inner quotes, so keys a and b become {"a", "b"}.
    if (!field.keys.empty()) emit(out, ", .keys = {{\"{}\"}}", fmt::join(field.keys, "\", \""));
    out += "},\n";
}

/// The second names of the record's fields, as the initialiser of `RecordType::aliases`; empty if there are none.
std::string printAliases(std::string& out, const Record& record) {
    std::string aliases;
    for (std::size_t index = 0; index < record.fields.size(); ++index) {
        const std::string& alias = record.fields[index].alias;
        // The index counts fields without an alias too, since it points into the full `fields_`
        // array.
        if (!alias.empty()) emit(aliases, "    {{{}, &fields_{}[{}]}},\n", viewLiteral(alias), record.name, index);
    }
    if (aliases.empty()) return "";
    emit(out, "static const Alias aliases_{}[] = {{\n{}}};\n", record.name, aliases);
    // The leading comma lets the caller append this to its initialiser; without aliases that
    // argument is left out.
    return fmt::format(", aliases_{}", record.name);
}

void printDescriptor(std::string& out, const Record& record, std::size_t index) {
    // C++ has no arrays of length zero, so a record without fields gets an empty initialiser and
    // no `fields_` array.
    std::string fields = "{}";
    if (!record.fields.empty()) {
        emit(out, "static const Field fields_{}[] = {{\n", record.name);
        for (const Field& field : record.fields) printFieldDescriptor(out, record, field);
        out += "};\n";
        fields = fmt::format("{{&fields_{}[0], std::size_t{{{}}}}}", record.name, record.fields.size());
    }
    // Must run after `fields_` is printed, which the aliases point into, and before the descriptor
    // that names `aliases_`.
    const std::string aliases = printAliases(out, record);
    emit(out,
         "constinit const RecordType SCT_{0}::kType{{{1}, {2}, sizeof(SCT_{0}), offsetof(SCT_{0}, received_), "
         "{3}{4}}};\n",
         record.name, viewLiteral(record.name), fields, index, aliases);
}

}  // namespace

std::string generateHeader(const Schema& schema, const std::string& file) {
    std::vector<const Record*> own;
    for (const auto& [name, record] : schema.records) {
        if (record.place.file == file) own.push_back(&record);
    }
    std::string out(kBanner);
    out += "#pragma once\n\n#include \"protocol/record.h\"\n\nnamespace kingdom {\n\n";
    for (const auto& [name, enumeration] : schema.enumerations) {
        if (enumeration.place.file == file) printEnumeration(out, enumeration);
    }
    // Also yields records of other files that this file's records hold, so the header can stand
    // alone.
    for (const Record* record : inBuildOrder(schema, own)) printStruct(out, schema, *record);
    printStateKeys(out, schema, file);
    printRequests(out, schema, file);
    return out + "}  // namespace kingdom\n";
}

std::string generateDescriptors(const Schema& schema) {
    // check has made sure that the roots reach every record, so this list is complete.
    const auto records = inBuildOrder(schema, {&schema.record(kStateRoot), &schema.record(kRequestRoot)});
    std::string out(kBanner);
    out += "#include \"protocol/descriptor.h\"\n";
    for (const std::string_view root : {kStateRoot, kRequestRoot}) {
        // The headers of the two root files suffice, because each repeats whatever its root holds.
        // The stem matches the header name that main.cpp writes.
        const std::filesystem::path file = schema.record(root).place.file;
        emit(out, "#include \"protocol/records/{}.h\"\n", file.stem().string());
    }
    out += "\nnamespace kingdom {\n\nusing namespace tolmData;\n\n";
    for (const auto& [name, enumeration] : schema.enumerations) {
        // Uses the members' schema spelling, not cppName, so `class` stays "class".
        emit(out, "static constexpr std::string_view members_{}[] = {{\"{}\"}};\n", name,
             fmt::join(enumeration.members, "\", \""));
        emit(out, "static constexpr Enum enum_{0}{{\"{1}\", members_{0}}};\n", name, enumeration.wireName);
    }
    // The index given to a descriptor is its position in `types` below; both loops must run over
    // the same list.
    for (std::size_t index = 0; index < records.size(); ++index) printDescriptor(out, *records[index], index);

    out += "\nstatic const RecordType* const types[] = {\n";
    for (const Record* record : records) emit(out, "    &SCT_{}::kType,\n", record->name);
    out += "};\n\nstd::span<const RecordType* const> tolmData::recordTypes() { return types; }\n";
    emit(out, "const RecordType& tolmData::stateRootType() {{ return SCT_{}::kType; }}\n", kStateRoot);
    emit(out, "const RecordType& tolmData::requestRootType() {{ return SCT_{}::kType; }}\n", kRequestRoot);
    return out + "\n}  // namespace kingdom\n";
}

}  // namespace kingdom::schema
