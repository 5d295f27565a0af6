#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/number.h"
#include "tolmmvc/keys.h"

namespace kingdom {

/// Arguments that come from data or from a drive script.
using TextArguments = std::span<const std::string>;

namespace detail {

/// Reads an argument from text. Callbacks and records cannot be written as text.
template <class T>
bool readArgument(const std::string& text, T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        value = text;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        value = text == "true" || text == "1";
        return value || text == "false" || text == "0";
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        const std::optional<double> number = parseNumber(text);
        if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(number.value_or(0));
        } else {
            value = static_cast<T>(toInt64(number.value_or(0)));
        }
        return number.has_value();
    } else {
        return false;
    }
}

template <class T>
bool readArgument(const std::string& text, std::optional<T>& value) {
    return readArgument(text, value.emplace());
}

template <class T>
T argumentAt(TextArguments texts, std::size_t index, bool& readable) {
    T value{};
    if (index < texts.size()) readable &= readArgument(texts[index], value);
    return value;
}

}  // namespace detail

/// The code behind a command, an event or a view, with its argument types erased so that one table holds them all.
class Handler {
public:
    virtual ~Handler() = default;

    virtual Signature signature() const = 0;
    /// False, and nothing runs, when there are too many texts or one does not fit its argument.
    virtual bool runWithTexts(TextArguments texts) const = 0;
};

template <class... Args>
class TypedHandler final : public Handler {
public:
    using Function = std::function<void(Args...)>;

    explicit TypedHandler(Function function) : function_(std::move(function)) {}

    /// Null when `handler` is, or takes other arguments.
    static const TypedHandler* from(const Handler* handler) {
        return handler && handler->signature() == signatureOf<Args...>() ? static_cast<const TypedHandler*>(handler)
                                                                         : nullptr;
    }

    /// The leading arguments are given; the others are value-initialised.
    template <class... Given>
    void run(Given&&... given) const {
        static_assert(sizeof...(Given) <= sizeof...(Args), "too many arguments");
        if constexpr (sizeof...(Given) >= sizeof...(Args)) {
            function_(std::forward<Given>(given)...);
        } else {
            run(std::forward<Given>(given)..., std::tuple_element_t<sizeof...(Given), std::tuple<Args...>>{});
        }
    }

    Signature signature() const override { return signatureOf<Args...>(); }

    bool runWithTexts(TextArguments texts) const override {
        return runWithTexts(texts, std::index_sequence_for<Args...>());
    }

private:
    template <std::size_t... Index>
    bool runWithTexts(TextArguments texts, std::index_sequence<Index...>) const {
        bool readable = texts.size() <= sizeof...(Args);
        [&](Args... args) {
            if (readable) function_(std::move(args)...);
        }(detail::argumentAt<Args>(texts, Index, readable)...);
        return readable;
    }

    Function function_;
};

}  // namespace kingdom
