/*
 * Builds the client and runs its frames. Starting picks the locale, loads the catalog, connects to
 * a remote server or to one within the process, and then builds state, network, director and hub
 * on top of that transport. Each frame afterwards polls the network, updates the director, frees
 * closed views, releases unused art and reports storage problems as tips.
 */
#include "app/client.h"

#include <malloc.h>

#include "catalog/catalog.h"
#include "catalog/lang.h"
#include "engine/animation/animation_library.h"
#include "engine/key_value_store.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/text/line_break.h"
#include "engine/ui/layout_library.h"
#include "offline/server.h"
#include "protocol/http_transport.h"
#include "protocol/network.h"
#include "protocol/number_ranges.h"
#include "protocol/state_tree.h"
#include "services/install.h"
#include "services/time_proxy.h"
#include "shell/install.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

std::string messageOf(const KeyValueStore::Problem& problem) {
    switch (problem.kind) {
        case KeyValueStore::Problem::Kind::Damaged: return lang("settings.damaged");
        case KeyValueStore::Problem::Kind::AccountLost:
            return lang("settings.accountLost", breakableAfterSlashes(problem.path));
        // Leaves the switch for the general text below it.
        case KeyValueStore::Problem::Kind::NotWritten: break;
    }
    return lang("settings.notSaved");
}

}  // namespace

// The second generator is seeded with the first draw of random_, so one seed fixes both. random_
// must therefore be declared before serverRandom_ in the class, since members are initialised in
// that order.
Client::Client(std::uint64_t seed) : random_(seed), serverRandom_(random_.next()) {}

Client::~Client() = default;

// On failure the client is null and the string says why; on success the string is empty.
Client::Started Client::start(const ClientOptions& options, Clocks& clocks) {
    const Locale* locale = findLocale(options.locale);
    if (!locale) return {nullptr, "There is no locale " + options.locale};

    std::unique_ptr<Client> client(new Client(options.seed));
    client->catalog_ = std::make_unique<Catalog>(*locale, std::vector{options.dataDir, packagedDataDir()});
    if (std::string error = client->connect(options, clocks); !error.empty()) return {nullptr, std::move(error)};
    client->build(options, clocks);
    return {std::move(client), ""};
}

void Client::frame(double seconds) {
    network_->poll(seconds);
    director_->update(seconds);
    // Runs before the art is released, so that views closed in this frame are gone by then.
    hub_->views().freeClosed();
    releaseUnusedArt();
    tellOfStorageProblems();
}

// Gives an empty string on success, or the error of the server within the process. With a server
// URL, server_ and line_ are left unset.
std::string Client::connect(const ClientOptions& options, Clocks& clocks) {
    if (!options.serverUrl.empty()) {
        transport_ = std::make_unique<HttpTransport>(options.serverUrl);
        return "";
    }

    const std::string saveDir = options.savesGame ? options.dataDir : "";
    auto opened = offline::Server::open({.scenario = options.scenario, .dataDir = saveDir}, clocks, serverRandom_);
    if (!opened.server) return opened.error;
    server_ = std::move(opened.server);
    // Draws once more from random_, which the director uses later: adding or moving a draw changes
    // what a given seed yields.
    auto line = std::make_unique<InProcessTransport>(*server_, random_.next());
    // A plain pointer to what transport_ owns from the next line on, valid only as long as that
    // transport is kept.
    line_ = line.get();
    transport_ = std::move(line);
    return "";
}

void Client::build(const ClientOptions& options, Clocks& clocks) {
    state_ = std::make_unique<StateTree>();
    auto ranges = std::make_shared<NumberRanges>();
    ranges->declare(shownNumbers());
    state_->holdToRanges(std::move(ranges));
    network_ = std::make_unique<Network>(*state_, *transport_);

    const Size canvas = options.screen.isEmpty() ? kDesignSize : canvasSizeFor(options.screen);
    director_ = std::make_unique<Director>(
        clocks, random_, DirectorOptions{.size = canvas, .insets = options.insets, .userDir = options.dataDir});
    director_->fonts().setLocale(options.locale);
    director_->layouts().setTranslator([](std::string_view key) { return lang(key); });

    hub_ = std::make_unique<Hub>(*director_, *network_, *state_);
    installServices(*hub_);
    // The clock holds a reference to the proxy, so it can be set only once the services are
    // installed.
    catalog_->texts().setServerClock([&time = hub_->getProxy<TimeProxy>()] { return time.getTime(); });
    installShell(*hub_);
    startShell(*hub_);
}

void Client::releaseUnusedArt() {
    constexpr double kSecondsBetweenReleases = 10;  // for screens that page through large figures
    const std::size_t open = hub_->views().open().size();
    // The exchange stores the new count on every call, before the early return. Going from 3 views
    // to 2 releases at once; one closed and another opened between two calls leaves 3, and the
    // release waits for the interval.
    const bool viewHasClosed = open < std::exchange(openViews_, open);
    if (!viewHasClosed && director_->time() - lastRelease_ < kSecondsBetweenReleases) return;

    lastRelease_ = director_->time();
    director_->animations().removeUnusedSkeletons();
    director_->textures().removeUnused();
    // The pictures just freed are large blocks amid small ones: give the pages back, or the process only grows.
    malloc_trim(0);
}

void Client::tellOfStorageProblems() {
    if (const auto problem = director_->store().takeProblem()) hub_->command(GameKey::TIP, messageOf(*problem));
    // Null when the client talks to a remote server, which leaves only the settings' problems to
    // tell of.
    if (!server_) return;
    if (const auto problem = server_->takeProblem()) {
        hub_->command(GameKey::TIP, lang(problem->textKey, breakableAfterSlashes(problem->path)));
    }
}

}  // namespace kingdom
