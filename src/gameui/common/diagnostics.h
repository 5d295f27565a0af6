#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "base/value.h"
#include "gameui/common/lists.h"

/// The diagnostic texts of `Config`, and the filter of the open activities.
namespace kingdom::UICommon {

/// Closes the lost-connection dialog and notes the watched fields of the last failed exchange in `HTTP_ERROR`.
/// Does nothing before the login, or when no exchange has failed.
void saveHttpError();

/// A list or object as object text, for people to read: like JSON, but a list is an object with the keys "1", "2",
/// ..., texts are not escaped and flags are left out. Anything else gives "table parse error".
/// For a record: `newTableToStr(parseValue(toJson(record)).view())`.
std::string newTableToStr(ValueView table);

/// A deep copy of `info` (type -> id -> activity) without the blocked types, and without one blocked id of each other
/// type: the first that is met, which is taken out of `blockedIds`. A type that this empties goes too.
template <class Activities, class Ids, class Types>
Activities subActivityId(const Activities& info, Ids& blockedIds, const Types& blockedTypes) {
    Activities kept;
    for (const auto& [type, activities] : info) {
        if (blockedTypes.contains(type)) continue;
        auto copy = activities;
        for (auto& [id, activity] : copy) activity = detail::deepCopy(activity);
        const auto blocked =
            std::find_if(copy.begin(), copy.end(), [&](const auto& entry) { return blockedIds.contains(entry.first); });
        if (blocked != copy.end()) {
            blockedIds.erase(blocked->first);
            copy.erase(blocked);
            if (copy.empty()) continue;
        }
        kept.emplace(type, std::move(copy));
    }
    return kept;
}

/// Has no effect: it is the activity registry's operation of this name that filters.
template <class... Ignored>
void removeTimeOutActivity(const Ignored&...) {}

/// Whether the module is there as a source (".script") or compiled (".scriptc").
bool isExistScriptFile(std::string_view name);

/// An account is only ever made at the player's wish.
constexpr bool isAutoCreateAccount() {
    return false;
}

}  // namespace kingdom::UICommon
