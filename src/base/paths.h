#pragma once

#include <string>
#include <string_view>

namespace kingdom {

/// The folder "data" beside the running program: texts, tables, layouts, baked art and scenarios.
std::string packagedDataDir();

/// Whether outside text may stand as one name in a path: letters, digits, "_", "-" and single inner dots only.
bool isPlainPathComponent(std::string_view name);

}  // namespace kingdom
