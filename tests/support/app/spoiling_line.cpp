/*
 * Answers requests through the built-in server and may replace what it meant to say. One lock
 * guards the server, the previous answer and the list of unsigned requests, which the tests read
 * through the methods below.
 */
#include "support/app/spoiling_line.h"

#include <fmt/format.h>

#include "protocol/wire.h"

namespace kingdom {

SpoilingLine::SpoilingLine(std::string scenario)
    : server_(offline::Server::open({.scenario = std::move(scenario)}, clocks_, random_).server) {}

std::string SpoilingLine::answer(std::string_view request) {
    const auto incoming = wire::readRequest(request);
    // An unreadable request has an empty name, so only the spoil under "*" is left for it.
    const std::string name = incoming ? fmt::format("{}.{}", incoming->name.group, incoming->name.name) : "";
    const std::lock_guard lock(mutex_);
    std::string meant = server_->answer(request);
    if (incoming && incoming->session.token.empty() && name != "login.loginAccount") unsigned_.push_back(name);
    // A spoil under the request's own name goes before "*".
    const auto spoil = spoils.contains(name) ? spoils.find(name) : spoils.find("*");
    std::string given = spoil == spoils.end() ? meant : spoil->second(meant, previous_);
    // Kept after the spoil has run, which needs the answer before this one. It is the answer
    // meant, not the one given.
    previous_ = std::move(meant);
    return given;
}

std::vector<std::string> SpoilingLine::unsignedRequests() {
    const std::lock_guard lock(mutex_);
    return unsigned_;
}

void SpoilingLine::inspect(const std::function<void(const offline::Server&)>& look) {
    const std::lock_guard lock(mutex_);
    look(*server_);
}

std::string bareAnswer(const std::string&, const std::string&) {
    return R"({"ok":true})";
}

std::string previousAnswer(const std::string&, const std::string& previous) {
    return previous;
}

Spoil once(Spoil spoil) {
    return [spoil = std::move(spoil), spent = false](const std::string& meant, const std::string& previous) mutable {
        // The first call finds false and spoils; later ones find true. The flag lives in the
        // function object, so a copy has its own.
        if (std::exchange(spent, true)) return meant;
        return spoil(meant, previous);
    };
}

}  // namespace kingdom
