// Bakes the configuration modules of auto/conf/ into the form that the client reads.
//
//   table-baker bake OUTPUT MODULE       expands one module's rules, numbers its rows and adds its index tables
//   table-baker list OUTPUT MODULE...    writes which module holds which table

#include <algorithm>
#include <filesystem>

#include <fmt/core.h>

#include "base/file_io.h"
#include "base/string_tools.h"
#include "catalog/conf_registry.h"
#include "rules.h"

namespace kingdom {
namespace {

using Index = std::map<std::string, std::size_t>;

/// Enters the row under `key`: a field's name, or two joined by "+". A later row overwrites an earlier one.
void addToIndex(Index& index, std::string_view key, const Rule& row, std::size_t position) {
    const auto fields = split(key, '+');
    // The entry starts with the first field's name only, followed by the values: key "kind+zone"
    // on a row with kind "farm" and zone "north" gives "kind_farm_north".
    std::string entry(fields.front());
    for (const std::string_view field : fields) {
        const auto value = row.find(std::string(field));
        if (value == row.end()) throw RuleError(fmt::format("position {}: no key field \"{}\"", position, field));
        entry += '_';
        entry += value->is_string() ? value->get<std::string>() : std::string(KeyText(value->get<double>()).view());
    }
    index[entry] = position;
}

std::vector<std::string> keysOf(const Rule& table, const Rule& rows) {
    if (!table.contains("key")) {
        // Without a `key`, tables are indexed by `id` only if no row lacks one; otherwise they get
        // no index, and that is no error. A table that is a plain array takes this path too.
        const bool hasIds = std::all_of(rows.begin(), rows.end(), [](const Rule& row) { return row.contains("id"); });
        return hasIds ? std::vector<std::string>{"id"} : std::vector<std::string>{};
    }
    const Rule& key = table["key"];
    // A single key is wrapped in an array, so both spellings convert alike. Several keys all go
    // into one index table.
    return (key.is_array() ? key : Rule::array({key})).get<std::vector<std::string>>();
}

/// The table, one row a line, followed by its index table.
std::string bakeTable(const std::string& name, const Rule& table, RuleExpander& expander) {
    // An array is taken as it stands; only an object's `rows` go through the expander.
    Rule rows = table.is_array() ? table : expander.expandRows(table.at("rows"));
    const std::vector<std::string> keys = keysOf(table, rows);

    std::string text = Rule(name).dump() + ": [";
    Index index;
    for (std::size_t position = 0; position < rows.size(); ++position) {
        Rule& row = rows[position];
        if (!row.is_object()) throw RuleError(fmt::format("position {}: {} is no record", position, row.dump()));
        // Positions count from 0 and replace an `_id` that the row already has. Set before
        // indexing, it can itself serve as a key.
        row["_id"] = position;
        for (const std::string& key : keys) addToIndex(index, key, row, position);
        text += (position == 0 ? "\n" : ",\n") + row.dump();
    }
    text += "\n]";
    // A table without rows or keys is written without an index table.
    if (index.empty()) return text;
    return fmt::format("{},\n{}: {}", text, Rule(name + std::string(kIndexSuffix)).dump(), Value(index).dump());
}

Rule readModule(const std::string& path) {
    Rule module = readRuleFile(path);
    if (!module.is_object()) throw RuleError(path + ": must hold an object of tables");
    return module;
}

std::string bakeModule(const std::string& path) {
    // One expander serves the whole module; its shared folder lies beside the module file.
    RuleExpander expander(std::filesystem::path(path).parent_path() / "shared");
    const Rule module = readModule(path);
    std::string text;
    for (const auto& table : module.items()) {
        try {
            text += (text.empty() ? "" : ",\n") + bakeTable(table.key(), table.value(), expander);
        } catch (const std::exception& fault) {
            // Adds the module and table to the message, since the faults from below know at most
            // the row's position.
            throw RuleError(fmt::format("{}: table \"{}\": {}", path, table.key(), fault.what()));
        }
    }
    return "{\n" + text + "\n}\n";
}

std::string listTables(std::span<const std::string> paths) {
    Rule list = Rule::object();
    for (const std::string& path : paths) {
        const Rule module = readModule(path);
        for (const auto& table : module.items()) {
            // emplace keeps an existing entry, so on a clash `entry` still names the module that
            // came first. Giving the same module twice clashes as well.
            const auto [entry, isNew] = list.emplace(table.key(), std::filesystem::path(path).stem().string());
            if (isNew) continue;
            throw RuleError(fmt::format("{}: module {} has a table \"{}\" too", path, entry->dump(), table.key()));
        }
    }
    return list.dump(1) + "\n";
}

int run(const std::vector<std::string>& arguments) {
    const bool bakes = arguments.size() == 3 && arguments[0] == "bake";
    // `list` without a module is allowed and writes an empty object.
    const bool lists = arguments.size() >= 2 && arguments[0] == "list";
    if (!bakes && !lists) {
        fmt::print(stderr, "usage: table-baker bake OUTPUT MODULE | table-baker list OUTPUT MODULE...\n");
        return 2;
    }
    // The text is complete before anything is written, so a faulty module leaves the old output in
    // place.
    const std::string text = bakes ? bakeModule(arguments[2]) : listTables(std::span(arguments).subspan(2));
    if (!writeFileAtomically(arguments[1], text)) return 1;
    // Whoever may run the client must be able to read its tables.
    using std::filesystem::perms;
    // `add` keeps the permissions that the file already has.
    std::filesystem::permissions(arguments[1], perms::group_read | perms::others_read,
                                 std::filesystem::perm_options::add);
    return 0;
}

}  // namespace
}  // namespace kingdom

int main(int argc, char** argv) {
    try {
        // The braces build the argument list from a range of pointers, leaving out the program's
        // name.
        return kingdom::run({argv + 1, argv + argc});
    } catch (const std::exception& fault) {
        // Bad input ends here with status 1, as a failed write does; wrong usage gives 2.
        fmt::print(stderr, "{}\n", fault.what());
        return 1;
    }
}
