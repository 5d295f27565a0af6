/*
 * Starts a client for a test and turns the error texts of its driver and server into exceptions.
 * The constructor logs in first and only then begins to record toasts and requests, so those of
 * the login are left out.
 */
#include "support/app/game.h"

#include <stdexcept>

#include "base/string_tools.h"
#include "drive/script.h"
#include "engine/scene/node.h"
#include "offline/server.h"
#include "protocol/records/user.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

constexpr int kAboveAllViews = 100;

void throwUnlessEmpty(const std::string& error, std::string_view context) {
    if (!error.empty()) throw std::runtime_error(std::string(context) + ": " + error);
}

}  // namespace

Game::Game(ClientOptions options) {
    if (options.dataDir.empty()) options.dataDir = dir.path();
    throwUnlessEmpty(start(options), "start");
    dorv().getProxy<PopupProxy>().subscribe(dorv(), showTip,
                                            [this](const std::string& text) { toasts.push_back(text); });
    dorv().network().setObserver(
        [this](const std::string& request, const std::string& params) { requests.push_back(request + " " + params); });
}

Node& Game::canvas() {
    // The pointer is weak: once the scene has dropped the node, the next call builds an empty one.
    if (!canvas_) {
        canvas_ = &director().scene().addChild(std::make_unique<Node>(), kAboveAllViews);
        canvas_->setContentSize(director().size());
    }
    return *canvas_;
}

void Game::patchServer(std::string_view partJson) {
    throwUnlessEmpty(server().patch(partJson), "patch");
    // The patch changes the server alone; this request brings the client up to date, and settling
    // waits for it.
    send(cs::user::adok, {});
    settle();
}

void Game::run(std::string_view script) {
    // Stops at the first failing step, whose line, trimmed, opens the message.
    for (const std::string_view line : split(script, '\n')) throwUnlessEmpty(runStep(*this, line), trimmed(line));
}

}  // namespace kingdom
