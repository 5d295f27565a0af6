#include "engine/key_value_store.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/number.h"
#include "base/value.h"

namespace kingdom {
namespace {

/// Servers give accounts of a few dozen bytes; a longer one is no account that a server gave or will know, and would
/// go out with every login.
constexpr std::size_t kMostAccountBytes = 256;

/// How much of a file too large to be read as settings is searched for the account: the whole of one somewhat over its
/// limit, where the keys of many players, which begin with their digits, stand ahead of the account; the start only of
/// one of gigabytes, at a cost of a few hundredths of a second.
constexpr std::uintmax_t kAccountSearchBytes = 16 * kMebibyte;

bool isAccount(std::string_view text) {
    return !text.empty() && text.size() <= kMostAccountBytes;
}

/// Reads the device's account from the top of a JSON object, as far as the text is sound: a file that breaks off
/// after it, or holds a bad value elsewhere, still gives it up.
class AccountReader {
public:
    using Json = nlohmann::json;

    enum class Found {
        Text,    ///< in `text`
        None,    ///< the whole object was read and does not name it
        Unread,  ///< named with an empty or too long text or another kind of value, or the text went wrong before the
                 ///< object's end
    };

    struct Account {
        Found found;
        std::string text;
    };

    static Account read(std::string_view content) {
        AccountReader reader;
        Json::sax_parse(content, &reader);
        if (reader.text_) return {Found::Text, std::move(*reader.text_)};
        return {reader.complete_ && !reader.named_ ? Found::None : Found::Unread, ""};
    }

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(Json::number_integer_t) { return value(); }
    bool number_unsigned(Json::number_unsigned_t) { return value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return value(); }
    bool binary(Json::binary_t&) { return value(); }
    bool string(Json::string_t& text) {
        if (isAccountValue() && isAccount(text)) text_ = text;
        return value();
    }
    bool key(Json::string_t& name) {
        named_ = named_ || (depth_ == 1 && name == KeyValueStore::kDeviceAccountKey);
        key_ = depth_ == 1 ? std::move(name) : "";
        return true;
    }
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t) { return open(); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    bool isAccountValue() const { return depth_ == 1 && key_ == KeyValueStore::kDeviceAccountKey; }
    bool value() {
        key_.clear();
        return true;
    }
    bool open() {
        ++depth_;
        key_.clear();  // an account that is an object or a list is no account
        return true;
    }
    bool close() {
        complete_ = --depth_ == 0;
        return true;
    }

    int depth_ = 0;
    std::string key_;  ///< the name of the value that comes next, at the top of the object
    std::optional<std::string> text_;
    bool named_ = false;
    bool complete_ = false;
};

}  // namespace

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
    FileContent file = readFile(path_, FileKind::Settings);
    if (!file.content) {
        return abandonFile(file.fault, readFileStart(path_, kAccountSearchBytes));
    }
    const std::string defect = readEntries(*file.content);
    if (!defect.empty()) abandonFile(defect, file.content);
}

std::string KeyValueStore::readEntries(const std::string& content) {
    const ParsedValue parsed = parseValue(content);
    if (!parsed) return parsed.error;
    if (!parsed.view().isObject()) return "it holds no keys";

    for (const auto& [key, value] : parsed.view().fields()) {
        if (const auto flag = value.flag()) {
            entries_.emplace(key, *flag);
        } else if (const auto number = value.number()) {
            entries_.emplace(key, *number);
        } else if (const auto text = value.text()) {
            entries_.emplace(key, std::string(*text));
        } else {
            return "a value is no flag, number or text";
        }
    }
    // A number would be sent as an account that the server has never seen, and the player's kingdom would be lost;
    // an empty one would be shared by every device whose account was emptied.
    const Entry* account = find(kDeviceAccountKey);
    if (!account) return "";
    const auto* text = std::get_if<std::string>(account);
    return text && isAccount(*text) ? "" : "the device's account is empty, too long or no text";
}

void KeyValueStore::abandonFile(std::string_view reason, const std::optional<std::string>& content) {
    entries_.clear();
    const auto movedTo = setAside(path_, reason);
    keepFile_ = !movedTo;
    auto account = AccountReader::read(content.value_or(""));
    const bool lost = account.found == AccountReader::Found::Unread;
    damage_ = Problem{lost ? Problem::Kind::AccountLost : Problem::Kind::Damaged, movedTo.value_or(path_)};
    // Written at once: a run that ends before the next change must not leave the account only in the old file.
    if (account.found == AccountReader::Found::Text) set(kDeviceAccountKey, std::move(account.text));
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
