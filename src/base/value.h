#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kingdom {

/// The dynamic value: configuration rows, layouts, switches, card payloads, the store.
/// Read it through `ValueView`; only a file that builds or changes values needs the heavy <nlohmann/json.hpp>.
using Value = nlohmann::json;

/// A read-only look at a value that may be absent. Asking for the wrong kind gives nothing and never throws,
/// so outside input can be walked without checks: `row["rwd"][0]["count"].numberOr(1)`.
class ValueView {
public:
    ValueView() = default;
    ValueView(const Value& value) : value_(&value) {}
    explicit ValueView(const Value* value) : value_(value) {}

    /// Neither absent nor null.
    bool exists() const;
    /// Anything but absent, null and false; 0 and "" count as set.
    bool isSet() const;
    bool isList() const;
    bool isObject() const;

    ValueView operator[](std::string_view key) const;
    ValueView operator[](std::size_t index) const;

    std::optional<bool> flag() const;
    std::optional<double> number() const;
    std::optional<std::string_view> text() const;
    /// A number, or a text that spells one.
    std::optional<double> looseNumber() const;

    bool flagOr(bool fallback) const { return flag().value_or(fallback); }
    double numberOr(double fallback) const { return number().value_or(fallback); }
    float floatOr(float fallback) const;
    int intOr(int fallback) const;
    std::string textOr(std::string_view fallback) const { return std::string(text().value_or(fallback)); }

    /// The number of elements of a list or fields of an object, else 0.
    std::size_t size() const;
    /// The elements of a list.
    std::vector<ValueView> items() const;
    /// The fields of an object, ordered by name.
    std::vector<std::pair<std::string_view, ValueView>> fields() const;

    /// Compact JSON; invalid UTF-8 is replaced.
    std::string json() const;
    const Value* get() const { return value_; }

private:
    const Value* value_ = nullptr;
};

/// The outcome of reading JSON: a value, or null and a message that says where the text went wrong.
struct ParsedValue {
    std::shared_ptr<Value> value;
    std::string error;

    explicit operator bool() const { return value != nullptr; }
    ValueView view() const { return ValueView(value.get()); }
};

inline constexpr int kMaxValueDepth = 64;

/// Refuses text that nests deeper than `maxDepth`, which would overflow the stack of whoever walks the value.
ParsedValue parseValue(std::string_view json, int maxDepth = kMaxValueDepth);

}  // namespace kingdom
