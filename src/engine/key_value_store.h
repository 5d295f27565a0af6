#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kingdom {

/// Small settings that outlive the run: flags, numbers and texts by key, in one JSON file.
/// Every change is written at once and atomically, so a kill leaves the old content or the new.
/// A value may be read as another kind than it was stored as: the text "12" is the integer 12, and back.
/// One entry is vital, the account that a server knows this device by: it is a text, or the file is damaged, and a
/// damaged file gives it up when it can still be read there.
class KeyValueStore {
public:
    static constexpr std::string_view kDeviceAccountKey = "deviceAccount";

    /// Something that the player should be told.
    struct Problem {
        enum class Kind {
            Damaged,      ///< the file could not be read and the store started empty, but for the device's account
            AccountLost,  ///< the same, and the device's account could not be read from it either
            NotWritten,   ///< a change holds for this run only
        };
        Kind kind;
        std::string path;  ///< where the damaged file lies now, or the file that could not be written
    };

    explicit KeyValueStore(std::string path);

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    bool getBool(std::string_view key, bool fallback = false) const;
    std::int64_t getInteger(std::string_view key, std::int64_t fallback = 0) const;
    double getNumber(std::string_view key, double fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    /// Each of these gives false when the change did not reach the disk.
    bool setBool(std::string_view key, bool flag);
    bool setInteger(std::string_view key, std::int64_t number);
    bool setNumber(std::string_view key, double number);
    bool setString(std::string_view key, std::string_view text);
    bool remove(std::string_view key);

    /// The oldest problem that has not been taken yet. A run of failed writes is one problem.
    std::optional<Problem> takeProblem();

private:
    using Entry = std::variant<bool, double, std::string>;

    const Entry* find(std::string_view key) const;
    std::optional<double> findNumber(std::string_view key) const;
    bool set(std::string_view key, Entry entry);
    void load();
    /// Gives why the file cannot be trusted, or "".
    std::string readEntries(const std::string& content);
    void abandonFile(std::string_view reason, const std::optional<std::string>& content);
    bool save();

    std::string path_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::optional<Problem> damage_;
    std::optional<Problem> writeFailure_;
    bool unsaved_ = false;
    bool keepFile_ = false;  // the damaged file could not be moved, so it must not be replaced
};

}  // namespace kingdom
