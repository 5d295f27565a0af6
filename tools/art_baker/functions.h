#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "art_baker/expression.h"

/// The functions that templates may call: colours, gradients, choices and arithmetic. docs/art.md lists them.
namespace kingdom::art {

std::string callFunction(std::string_view name, const std::vector<std::string>& arguments, Gradients& gradients);

/// Rounded to four decimals, which is finer than any picture shows.
std::string fromNumber(double number);

/// The same on every platform and in every run (FNV-1a).
std::uint64_t hashText(std::string_view text);

}  // namespace kingdom::art
