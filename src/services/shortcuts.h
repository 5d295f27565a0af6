#pragma once

#include <string>
#include <string_view>

#include "base/value.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

/// Short ways to what nearly every feature needs of the current client.
namespace kingdom {

class KeyValueStore;

template <class P>
P& proxy() {
    return dorv().getProxy<P>();
}

/// Holds its defaults until it has been received.
template <class T>
const T& stateOf(const StateKey<T>& key) {
    return dorv().state().get(key);
}

/// 0 for a key that is not there.
template <class Counts>
double countAt(const Counts& counts, const typename Counts::key_type& key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

double serverTime();
/// In whole seconds.
double deviceTime();
ValueView switchValue(std::string_view key);
KeyValueStore& deviceStore();
/// `key` followed by the player's uid.
std::string playerKey(std::string_view key);

void toast(std::string_view textKey);
/// Floats the rewards of the last answer.
void floatAwards();
/// The sound of a button, for controls that are none.
void playClick();

}  // namespace kingdom
