#pragma once

#include <string>
#include <string_view>

/// How a rule says no. A refusal unwinds to the server, which takes back whatever the request has changed.
namespace kingdom::offline {

/// Catalogue keys of the common refusals.
inline constexpr std::string_view kNotAllowed = "server.notAllowed";
inline constexpr std::string_view kNotAvailable = "server.notAvailable";
inline constexpr std::string_view kNotEnough = "server.notEnough";
inline constexpr std::string_view kAlreadyClaimed = "server.alreadyClaimed";

struct Refused {
    std::string textKey;
};

[[noreturn]] inline void refuse(std::string_view textKey = kNotAllowed) {
    throw Refused{std::string(textKey)};
}

inline void require(bool condition, std::string_view textKey = kNotAllowed) {
    if (!condition) refuse(textKey);
}

/// `auto& hero = required(heroes.find(params.id));`
template <class T>
T& required(T* found, std::string_view textKey = kNotAllowed) {
    require(found != nullptr, textKey);
    return *found;
}

/// A parameter that must be a whole number from `low` to `high`, such as an amount to buy.
inline int requiredWhole(double number, int low, int high) {
    require(number >= low && number <= high && number == static_cast<int>(number));
    return static_cast<int>(number);
}

}  // namespace kingdom::offline
