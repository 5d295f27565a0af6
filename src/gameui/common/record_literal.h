#pragma once

#include <string_view>

#include "base/value.h"

namespace kingdom::UICommon {

/// Reads the one value that `text` spells: a number, a quoted text, true, false, nil, or a record such as
/// `{name = 'x', ['r'] = 255, [7] = true; "first", "second"}`. Nothing is run, and a fault gives no value at all.
/// A record whose keys are just the positions 1 to n becomes a list; any other an object, with its numbers as names.
ParsedValue strToTable(std::string_view text);

}  // namespace kingdom::UICommon
