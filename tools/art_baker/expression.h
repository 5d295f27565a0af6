#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/string_tools.h"

/// The values of the template language. Each is a text, read as a number, a colour or a list where one is needed.
namespace kingdom::art {

/// A fault in the sources. Whoever knows the line puts it in front of the message.
struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Named values, in front of those of an enclosing scope.
struct Scope {
    const Scope* outer = nullptr;
    StringMap<std::string> values;

    const std::string* find(std::string_view name) const;
};

/// The gradients that a drawing has asked for: their SVG elements by id.
using Gradients = std::map<std::string, std::string>;

std::string evaluate(std::string_view expression, const Scope& scope, Gradients& gradients);

/// `text` with each `$name` and `${expression}` replaced by its value.
std::string substitute(std::string_view text, const Scope& scope, Gradients& gradients);

double toNumber(std::string_view value);
/// Everything but "", "0" and "none".
bool isTrue(std::string_view value);

}  // namespace kingdom::art
