/*
 * Answers look-ups in the tables of the current `ConfRegistry` and edits those same rows in place.
 * Each look-up fetches the registry anew, and a missing registry, table or row comes out as a null
 * pointer, which views and editors take as absent. Look-ups by key go through the table's index,
 * while `rowsWhere` finds rows by other fields from kept positions. Those positions hold only
 * until rows change, so the methods of `ValueEditor` that write, or that give out its pointer,
 * call `noteChangeOfRows` first.
 */
#include "catalog/conf.h"

#include <nlohmann/json.hpp>

#include "catalog/conf_registry.h"
#include "catalog/current.h"

namespace kingdom {
namespace {

ConfTable* findTable(std::string_view name) {
    ConfRegistry* registry = Current<ConfRegistry>::get();
    return registry ? registry->find(name) : nullptr;
}

Value* findRow(std::string_view name, std::string_view field, const KeyText& value) {
    ConfTable* table = findTable(name);
    return table ? table->row(field, value.view()) : nullptr;
}

/// The rows whose `field` holds the value that `key` spells and for which `holds` is true, in order. The table's
/// positions of its rows by the field find them; `holds` tells a text and a number spelt alike from one another, and
/// takes no NaN. Where the value spells no key, as an empty text, every row is looked at.
template <class Holds>
std::vector<ValueView> rowsWhere(std::string_view name, std::string_view field, std::string_view key,
                                 const Holds& holds) {
    std::vector<ValueView> rows;
    ConfTable* table = findTable(name);
    if (!table) return rows;
    const ValueView all(table->rows());
    const auto take = [&](std::size_t position) {
        const ValueView row = all[position];
        if (holds(row[field])) rows.push_back(row);
    };
    if (key.empty()) {
        for (std::size_t position = 0; position < all.size(); ++position) take(position);
    } else {
        for (const std::size_t position : table->positionsWith(field, key)) take(position);
    }
    return rows;
}

}  // namespace

ValueView getConf(std::string_view table) {
    ConfTable* found = findTable(table);
    return ValueView(found ? &found->rows() : nullptr);
}

ValueView getConf(std::string_view table, std::string_view field, double value) {
    return ValueView(findRow(table, field, KeyText(value)));
}

ValueView getConf(std::string_view table, std::string_view field, std::string_view value) {
    ConfTable* found = findTable(table);
    return ValueView(found ? found->row(field, value) : nullptr);
}

ValueView getConf(std::string_view table, std::string_view field, double value, double secondValue) {
    return ValueView(findRow(table, field, KeyText(value, secondValue)));
}

std::vector<ValueView> getConfRun(std::string_view table, std::string_view field, double value) {
    const Value* last = findRow(table, field, KeyText(value));
    if (!last) return {};
    const Value* top = getConf(table)[0].get();
    // The index gives the last row of the run, and the walk goes back from there, no further than
    // the top of the list. With the values 3, 5, 5, 5, 8 and a look-up of 5 it starts at position
    // 3 and stops at 1, so positions 1 to 3 come back. Rows with the value that stand apart from
    // this run are left out.
    const Value* first = last;
    while (first != top && ValueView(first - 1)[field].number() == value) --first;
    return {first, last + 1};
}

std::vector<ValueView> getConfRowsWith(std::string_view table, std::string_view field, double value) {
    return rowsWhere(table, field, KeyText(value).view(), [&](ValueView held) { return held.number() == value; });
}

std::vector<ValueView> getConfRowsWith(std::string_view table, std::string_view field, std::string_view value) {
    return rowsWhere(table, field, value, [&](ValueView held) { return held.text() == value; });
}

ValueEditor ValueEditor::operator[](std::string_view key) const {
    // The editor was made from a changeable `Value`, so the const that its view adds may be taken
    // off again.
    return ValueEditor(const_cast<Value*>(view()[key].get()));
}

ValueEditor ValueEditor::operator[](std::size_t index) const {
    return ValueEditor(const_cast<Value*>(view()[index].get()));
}

void ValueEditor::set(std::string_view key, double number) const {
    set(key, ValueView(Value(number)));
}

void ValueEditor::set(std::string_view key, std::string_view text) const {
    set(key, ValueView(Value(text)));
}

void ValueEditor::set(std::string_view key, ValueView content) const {
    if (!view().isObject()) return;
    noteChangeOfRows();
    if (!content.exists()) {
        value_->erase(std::string(key));
        return;
    }
    Value copy = *content.get();  // first, since the content may lie inside this value
    (*value_)[std::string(key)] = std::move(copy);
}

// An absent or null `content` changes nothing here, where `set` would remove the field. The
// library's assignment takes its argument by value, so `content` may lie inside the value that it
// replaces.
void ValueEditor::assign(ValueView content) const {
    if (!value_ || !content.exists()) return;
    noteChangeOfRows();
    *value_ = *content.get();
}

void ValueEditor::erase(std::size_t index) const {
    // The library throws for an index past the end of a list, so it is tested first.
    if (!view().isList() || index >= value_->size()) return;
    noteChangeOfRows();
    value_->erase(index);
}

// Taking the pointer counts as a change of rows, even if the caller goes on to read only.
Value* ValueEditor::get() const {
    noteChangeOfRows();
    return value_;
}

ValueEditor editConf(std::string_view table) {
    ConfTable* found = findTable(table);
    return ValueEditor(found ? &found->rows() : nullptr);
}

ValueEditor editConf(std::string_view table, std::string_view field, double value) {
    return ValueEditor(findRow(table, field, KeyText(value)));
}

ValueView getShared(std::string_view name) {
    const ConfRegistry* registry = Current<ConfRegistry>::get();
    return ValueView(registry ? registry->shared(name) : nullptr);
}

void setShared(std::string_view name, ValueView content) {
    // For an absent view `clone` gives null, which is stored under the name and which `getShared`
    // reads as absent.
    if (ConfRegistry* registry = Current<ConfRegistry>::get()) registry->share(name, clone(content));
}

std::shared_ptr<Value> clone(ValueView value) {
    return value.exists() ? std::make_shared<Value>(*value.get()) : nullptr;
}

}  // namespace kingdom
