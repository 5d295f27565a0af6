#include "engine/key_value_store.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/number.h"
#include "base/value.h"

namespace kingdom {

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    load();
}

bool KeyValueStore::getBool(std::string_view key, bool fallback) const {
    const bool* flag = std::get_if<bool>(find(key));
    return flag ? *flag : fallback;
}

std::int64_t KeyValueStore::getInteger(std::string_view key, std::int64_t fallback) const {
    const auto number = findNumber(key);
    return number ? toInt64(*number) : fallback;
}

double KeyValueStore::getNumber(std::string_view key, double fallback) const {
    return findNumber(key).value_or(fallback);
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    const Entry* entry = find(key);
    if (const auto* text = std::get_if<std::string>(entry)) return *text;
    if (const auto* number = std::get_if<double>(entry)) return numberText(*number);
    if (const auto* flag = std::get_if<bool>(entry)) return *flag ? "true" : "false";
    return std::string(fallback);
}

bool KeyValueStore::setBool(std::string_view key, bool flag) {
    return set(key, flag);
}

bool KeyValueStore::setInteger(std::string_view key, std::int64_t number) {
    return set(key, static_cast<double>(number));
}

bool KeyValueStore::setNumber(std::string_view key, double number) {
    return set(key, std::isfinite(number) ? number : 0.0);  // JSON has no other numbers
}

bool KeyValueStore::setString(std::string_view key, std::string_view text) {
    return set(key, std::string(text));
}

bool KeyValueStore::remove(std::string_view key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return !unsaved_ || save();
    entries_.erase(found);
    return save();
}

std::optional<KeyValueStore::Problem> KeyValueStore::takeProblem() {
    return std::exchange(damage_ ? damage_ : writeFailure_, std::nullopt);
}

const KeyValueStore::Entry* KeyValueStore::find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

std::optional<double> KeyValueStore::findNumber(std::string_view key) const {
    const Entry* entry = find(key);
    if (const auto* number = std::get_if<double>(entry)) return *number;
    if (const auto* text = std::get_if<std::string>(entry)) return parseNumber(*text);
    return std::nullopt;
}

bool KeyValueStore::set(std::string_view key, Entry entry) {
    if (const Entry* old = find(key); old && *old == entry && !unsaved_) return true;
    entries_.insert_or_assign(std::string(key), std::move(entry));
    return save();
}

void KeyValueStore::load() {
    if (!isFile(path_)) return;
    const auto content = readFile(path_);
    if (!content) return abandonFile("it cannot be read");
    const ParsedValue parsed = parseValue(*content);
    if (!parsed) return abandonFile(parsed.error);
    if (!parsed.view().isObject()) return abandonFile("it holds no keys");

    for (const auto& [key, value] : parsed.view().fields()) {
        if (const auto flag = value.flag()) {
            entries_.emplace(key, *flag);
        } else if (const auto number = value.number()) {
            entries_.emplace(key, *number);
        } else if (const auto text = value.text()) {
            entries_.emplace(key, std::string(*text));
        } else {
            return abandonFile("a value is no flag, number or text");
        }
    }
}

void KeyValueStore::abandonFile(std::string_view reason) {
    entries_.clear();
    const auto movedTo = setAside(path_, reason);
    keepFile_ = !movedTo;
    damage_ = Problem{Problem::Kind::Damaged, movedTo.value_or(path_)};
}

bool KeyValueStore::save() {
    Value content = Value::object();
    for (const auto& [key, entry] : entries_) {
        Value& field = content[key];
        std::visit([&field](const auto& value) { field = value; }, entry);
    }
    const bool written = !keepFile_ && writeFileAtomically(path_, ValueView(content).json());
    if (!written && !unsaved_) writeFailure_ = Problem{Problem::Kind::NotWritten, path_};
    unsaved_ = !written;
    return written;
}

}  // namespace kingdom
