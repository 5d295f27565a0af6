#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "base/value.h"

/// The configuration look-up. It answers from the current `ConfRegistry` (see catalog/catalog.h) with the registry's
/// own rows, which last as long as it does. An unknown table or key gives an absent view, which reads as an empty list.
namespace kingdom {

/// The row list of a table.
ValueView getConf(std::string_view table);

/// The row that the table's index gives for `field` and `value` ("id_5"): of several rows with the value, the last.
/// Only the table's key fields are in its index; by any other field this finds nothing (see `getConfRowsWith`).
ValueView getConf(std::string_view table, std::string_view field, double value);
ValueView getConf(std::string_view table, std::string_view field, std::string_view value);
/// The row of a table whose key is made of two fields; `field` is the first of them.
ValueView getConf(std::string_view table, std::string_view field, double value, double secondValue);

/// The run of rows whose key `field` holds `value`, in order: all tiers of one achievement.
std::vector<ValueView> getConfRun(std::string_view table, std::string_view field, double value);

/// Every row whose `field` holds `value`, in order: for a field that is no key of the table, such as the hero of a
/// skin, whose rows need not stand together. The first look-up by a field walks the whole list and keeps where each
/// value stands, for the later ones until a change of rows.
std::vector<ValueView> getConfRowsWith(std::string_view table, std::string_view field, double value);
std::vector<ValueView> getConfRowsWith(std::string_view table, std::string_view field, std::string_view value);

/// Changes a value in place. Like a `ValueView` it may be absent, and then does nothing.
/// Views into a part that is replaced or erased, and of the list elements after an erased one, end with the change.
class ValueEditor {
public:
    explicit ValueEditor(Value* value = nullptr) : value_(value) {}

    ValueEditor operator[](std::string_view key) const;
    ValueEditor operator[](std::size_t index) const;

    /// Sets a field of an object; an absent view removes the field.
    void set(std::string_view key, double number) const;
    void set(std::string_view key, std::string_view text) const;
    void set(std::string_view key, ValueView content) const;
    /// Puts a copy of `content` in this value's place.
    void assign(ValueView content) const;
    /// Takes an element out of a list.
    void erase(std::size_t index) const;

    ValueView view() const { return ValueView(value_); }
    /// For a change that the editor cannot make, to be made at once: a look-up by a field that is no key, between
    /// taking the pointer and the change, may miss the change.
    Value* get() const;

private:
    Value* value_;
};

/// The same list or row as `getConf` gives, to be changed. Every later look-up sees the change.
ValueEditor editConf(std::string_view table);
ValueEditor editConf(std::string_view table, std::string_view field, double value);

/// What the shared table holds under `name`, which lasts as long as the tables do (see `ConfRegistry`): for the
/// whole run of a client, beyond its proxies. Absent for a name that holds nothing.
ValueView getShared(std::string_view name);
/// Keeps a deep copy of `content` under `name`, in place of what was there; an absent view removes it.
void setShared(std::string_view name, ValueView content);

/// A deep copy for a caller that wants a row of its own; null for an absent view.
std::shared_ptr<Value> clone(ValueView value);

}  // namespace kingdom
