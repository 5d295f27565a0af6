#pragma once

#include <type_traits>

#include "protocol/network.h"
#include "protocol/state_tree.h"
#include "tolmmvc/done.h"
#include "tolmmvc/hub.h"

namespace kingdom {

/// How a command talks to the server: `send(cs::hero::upgrade, {.id = heroId}, done)`.
/// `done` runs on a later frame, once the proxies hold the answer; a failure is toasted and runs `done.fail()`.
template <class Params>
void send(const Request<Params>& request, const std::type_identity_t<Params>& params, const Done& done = {}) {
    dorv().network().send(request, params, done, [done](const RequestFailure&) { done.fail(); });
}

}  // namespace kingdom
