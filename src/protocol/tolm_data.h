#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/descriptor.h"

/// Built records seen field by field, for tools and tests that walk a whole tree. The game reads the structs directly.
namespace kingdom::tolmData {

/// The two forms of a record. The state tree has the data form, the request tree the lite form. They share one struct:
/// the lite form only differs in its name and in that its lists have no keys.
enum class metaType { Data, Lite };

class Table;
class Array;

struct Member {
    const Enum* enumeration = nullptr;
    std::string_view name;
};

using Content = std::variant<double, std::string, Member, Table, Array>;

/// A record in one of its forms. It keeps the tree that it is a part of alive.
class Table {
public:
    Table(const RecordType& type, metaType form, std::shared_ptr<void> record)
        : type_(&type), form_(form), record_(std::move(record)) {}

    const RecordType& type() const { return *type_; }
    metaType form() const { return form_; }
    /// "SCT_x" in the data form, "CST_x" in the lite form.
    std::string name() const;

    /// What one of `type().fields` holds. An `any` field that holds no number or text shows its default.
    Content get(const Field& field) const;

    /// The struct itself, or null if it is not a `Record`.
    template <class Record>
    Record* as() const {
        return type_ == &Record::kType ? static_cast<Record*>(record_.get()) : nullptr;
    }
    void* address() const { return record_.get(); }

private:
    const RecordType* type_;
    metaType form_;
    std::shared_ptr<void> record_;
};

/// What a list holds and how its rows are told apart.
class Array {
public:
    Array(const Field& field, metaType form) : field_(&field), form_(form) {}

    metaType form() const { return form_; }
    /// None in the lite form.
    std::vector<std::string_view> keys() const;
    /// A new element: 0, "", or a record in the data form, whatever the form of the list.
    Content prototype() const;

private:
    const Field* field_;
    metaType form_;
};

/// A new record with every default.
Table makeDataTable(const RecordType& type);
Table makeLiteTable(const RecordType& type);

}  // namespace kingdom::tolmData
