/*
 * Tells catalogue keys from ordinary text by testing each character against fixed ASCII ranges,
 * which no locale setting can change.
 */
#include "catalog/text_key.h"

#include <algorithm>

namespace kingdom {
namespace {

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

}  // namespace

bool isTextKey(std::string_view value) {
    return !value.empty() && std::all_of(value.begin(), value.end(), isKeyCharacter);
}

}  // namespace kingdom
