/*
 * Finds tables by name across data folders, where an earlier folder goes before a later one.
 * `ConfRegistry::find` asks each `Folder` in turn; a folder opens itself on first use, reads
 * modules as their tables are wanted if it has a list of them, and moves the rows into its own
 * `tables`. Before a table is handed out, `mayStandIn` compares it with the one that it hides in a
 * later folder, and may drop it so that the search goes on. Faults in files are logged and passed
 * over.
 */
#include "catalog/conf_registry.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/log.h"
#include "base/paths.h"

namespace kingdom {
namespace {

/// The object that a file holds; null, after a report, when it holds none.
std::shared_ptr<Value> readObject(const std::string& path) {
    if (entryKindOf(path) == EntryKind::Folder) {
        reportFolderInPlaceOfFile(path);
        return nullptr;
    }
    const FileContent file = readFile(path, FileKind::Table);
    const ParsedValue parsed = file.content ? parseValue(*file.content) : ParsedValue{nullptr, file.fault};
    if (parsed.view().isObject()) return parsed.value;
    logError("{}: {}", path, parsed ? "must hold an object of tables" : parsed.error);
    return nullptr;
}

/// What keeps `rows` from being a table; "" when nothing does.
std::string faultOfTable(const Value& rows) {
    if (!rows.is_array()) return "is no list of rows";
    const auto odd = std::find_if(rows.begin(), rows.end(), [](const Value& row) { return !row.is_object(); });
    return odd == rows.end() ? "" : fmt::format("has no record at position {}", odd - rows.begin());
}

/// A number is one kind, whole or not.
Value::value_t kindOf(const Value& value) {
    // The parser gives 5, -5 and 5.5 three different types; as one kind, 5.5 may stand where the
    // packaged rows hold 5.
    return value.is_number() ? Value::value_t::number_float : value.type();
}

/// The kinds of value that each field holds somewhere in `rows`.
StringMap<std::set<Value::value_t>> kindsOfFields(const Value& rows) {
    StringMap<std::set<Value::value_t>> kinds;
    for (const Value& row : rows) {
        for (const auto& [field, value] : row.items()) kinds[field].insert(kindOf(value));
    }
    return kinds;
}

/// What keeps rows of one's own from standing in for `packaged`: a field that holds a kind of value that it never
/// holds there, as a text where every packaged row has a number. Empty when nothing does.
std::string faultAgainst(const Value& own, const Value& packaged) {
    const auto packagedKinds = kindsOfFields(packaged);
    for (std::size_t position = 0; position < own.size(); ++position) {
        for (const auto& [field, value] : own[position].items()) {
            const auto known = packagedKinds.find(field);
            // Null passes, and so does a field that the packaged rows do not have.
            if (value.is_null() || known == packagedKinds.end() || known->second.contains(kindOf(value))) continue;
            return fmt::format("its row at position {} holds {} in \"{}\", unlike the packaged rows", position,
                               value.type_name(), field);
        }
    }
    return "";
}

// The set sorts the names, so modules are read in the same order however the disk lists them. That
// order matters, as the first module read with a table keeps it. A folder that cannot be listed
// gives an empty set.
std::set<std::string> modulesIn(const std::string& folder) {
    std::set<std::string> modules;
    std::error_code error;
    for (std::filesystem::directory_iterator file(folder, error), end; !error && file != end; file.increment(error)) {
        if (file->path().extension() == ".json") modules.insert(file->path().stem());
    }
    return modules;
}

}  // namespace

ConfRegistry::ConfRegistry(const std::vector<std::string>& dataFolders) {
    for (const std::string& folder : dataFolders) folders_.push_back({folder + "/conf/"});
}

ConfTable* ConfRegistry::find(std::string_view name) {
    for (std::size_t folder = 0; folder < folders_.size(); ++folder) {
        ConfTable* table = folders_[folder].find(name);
        if (table && mayStandIn(folder, name, *table)) return table;
    }
    return nullptr;
}

const Value* ConfRegistry::shared(std::string_view name) const {
    const auto found = shared_.find(name);
    return found == shared_.end() ? nullptr : found->second.get();
}

void ConfRegistry::share(std::string_view name, std::shared_ptr<const Value> value) {
    shared_.insert_or_assign(std::string(name), std::move(value));
}

bool ConfRegistry::mayStandIn(std::size_t folder, std::string_view name, ConfTable& table) {
    Folder& own = folders_[folder];
    // The name is marked before the comparison, so later look-ups skip it and take the table as it
    // stands.
    if (!own.checked.emplace(name).second) return true;
    // The first later folder that has the table decides. The last folder has none behind it, so
    // its tables are taken without a comparison.
    for (std::size_t later = folder + 1; later < folders_.size(); ++later) {
        ConfTable* behind = folders_[later].find(name);
        if (!behind) continue;
        const std::string fault = faultAgainst(table.rows(), behind->rows());
        if (fault.empty()) {
            // Rows of one's own without an index are keyed as the ones they replace.
            if (!table.hasIndexTable()) table.indexBy(behind->keyFields());
            return true;
        }
        logWarning("{}: the table \"{}\" is set aside, since {}", own.fileOf.find(name)->second, name, fault);
        // This ends `table`, so the caller must not use its pointer after false; `find` goes on to
        // the next folder instead.
        own.tables.erase(own.tables.find(name));
        return false;
    }
    return true;
}

// Opens the folders but reads no module that a list names, so a name may be given whose table
// turns out to be missing or faulty when it is asked for.
std::vector<std::string> ConfRegistry::tableNames() {
    std::set<std::string> names;
    for (Folder& folder : folders_) {
        if (!folder.opened) folder.open();
        for (const auto& entry : folder.tables) names.insert(entry.first);
        for (const auto& entry : folder.unreadModuleOf) names.insert(entry.first);
    }
    return {names.begin(), names.end()};
}

void ConfRegistry::Folder::open() {
    opened = true;
    const std::string listPath = path + std::string(kTableListName);
    // A missing list is not reported: without one every module is read at once, since only the
    // files tell which tables they hold.
    const auto list = entryKindOf(listPath) != EntryKind::None ? readObject(listPath) : nullptr;
    if (!list) {
        for (const std::string& module : modulesIn(path)) readModule(module);
        return;
    }
    for (const auto& [table, module] : ValueView(*list).fields()) {
        if (isPlainPathComponent(module.textOr(""))) unreadModuleOf.emplace(table, module.textOr(""));
    }
}

void ConfRegistry::Folder::readModule(const std::string& module) {
    // All the module's names go before its file is read, so a file that fails is not tried again
    // at each look-up.
    std::erase_if(unreadModuleOf, [&](const auto& entry) { return entry.second == module; });
    const std::string file = path + module + ".json";
    const auto root = readObject(file);
    if (!root) return;

    for (auto& [name, rows] : root->get_ref<Value::object_t&>()) {
        // Index entries stay in `root`, where the table that they belong to picks its own up
        // below.
        if (name.ends_with(kIndexSuffix)) continue;
        const std::string fault = tables.contains(name) ? "stands in another module too" : faultOfTable(rows);
        if (!fault.empty()) {
            logError("{}: the table \"{}\" {}", file, name, fault);
            continue;
        }
        tables.try_emplace(name, std::move(rows), ValueView(*root)[name + std::string(kIndexSuffix)]);
        fileOf.emplace(name, file);
    }
}

ConfTable* ConfRegistry::Folder::find(std::string_view name) {
    if (!opened) open();
    auto table = tables.find(name);
    if (table == tables.end()) {
        const auto unread = unreadModuleOf.find(name);
        if (unread == unreadModuleOf.end()) return nullptr;
        // A copy is passed, because `readModule` erases the very entry that `unread` points to.
        readModule(std::string(unread->second));
        // The module may lack the table after all or hold a faulty one, hence the second search.
        table = tables.find(name);
    }
    return table == tables.end() ? nullptr : &table->second;
}

}  // namespace kingdom
