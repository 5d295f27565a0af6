#pragma once

#include <string_view>

#include "base/value.h"

namespace kingdom {

/// Reads an XML property list: dictionaries become objects and arrays lists.
ParsedValue parsePropertyList(std::string_view xml);

}  // namespace kingdom
