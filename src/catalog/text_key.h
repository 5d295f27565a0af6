#pragma once

#include <string_view>

namespace kingdom {

/// Whether `value` has the form of a catalogue key: letters, digits, '_' and '.', at least one of them. A text of
/// another form, such as a sentence, is shown as it stands.
bool isTextKey(std::string_view value);

}  // namespace kingdom
