#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_tools.h"
#include "catalog/conf_table.h"

namespace kingdom {

/// Ends the name of a table's index table.
inline constexpr std::string_view kIndexSuffix = "_index";
/// The file beside baked modules that maps each table's name to its module's.
inline constexpr std::string_view kTableListName = "tables.list";

/// All configuration tables by name, read from the modules in the "conf" folder of each data folder.
/// The first folder that defines a table supplies it. A module is read when one of its tables is first asked for;
/// a folder without a table list is read whole then. A malformed module is reported and left out, and so is a
/// table whose rows hold a kind of value in a field where the next folder's rows never do. A table that comes without
/// its index table is keyed by the fields of the one it replaces, each alone, or else by `id`.
/// Changed rows are seen by all who share the registry, so the built-in server keeps one of its own.
/// Beside the tables lies the shared table: values kept by name for as long as the tables are loaded, which for a
/// client is its whole run, whatever proxies come and go.
class ConfRegistry {
public:
    explicit ConfRegistry(const std::vector<std::string>& dataFolders);

    /// Null when no module defines the table.
    ConfTable* find(std::string_view name);
    /// The names of all tables, sorted.
    std::vector<std::string> tableNames();

    /// Null for a name that holds nothing.
    const Value* shared(std::string_view name) const;
    void share(std::string_view name, std::shared_ptr<const Value> value);

private:
    struct Folder {
        std::string path;
        bool opened = false;
        StringMap<std::string> unreadModuleOf;  ///< by table
        StringMap<ConfTable> tables;
        StringMap<std::string> fileOf;               ///< by table
        std::set<std::string, std::less<>> checked;  ///< tables compared with those behind them

        void open();
        void readModule(const std::string& module);
        ConfTable* find(std::string_view name);
    };

    /// Whether the table that `folder` holds may stand in for the one of the folders behind it.
    bool mayStandIn(std::size_t folder, std::string_view name, ConfTable& table);

    std::vector<Folder> folders_;
    StringMap<std::shared_ptr<const Value>> shared_;
};

}  // namespace kingdom
