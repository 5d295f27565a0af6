/*
 * Starts the game: system defaults are overwritten by the command line, then a client is built,
 * shown in a window and advanced one frame at a time until the window's events end the loop. What
 * goes wrong on the way is printed to standard error and becomes the exit code.
 */
#include <cstdio>
#include <exception>
#include <random>

#include "app/client.h"
#include "base/clocks.h"
#include "catalog/lang.h"
#include "catalog/locales.h"
#include "engine/audio.h"
#include "engine/backend/window.h"

namespace kingdom {
namespace {

int fail(const std::string& message, int exitCode) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return exitCode;
}

int play(const ClientOptions& options) {
    // Declared before the client so that it is destroyed after it.
    SystemClocks clocks;
    const Client::Started started = Client::start(options, clocks);
    if (!started.client) return fail(started.error, kExitBadOptions);
    Client& client = *started.client;

    // The title is looked up in the client's texts, so the client has to exist first.
    const Window::Opened opened = Window::open(client.director(), lang("home.title"), options.screen);
    if (!opened.window) return fail(opened.error, 1);
    client.director().audio().setDevice(openSoundDevice());

    while (opened.window->pollEvents()) {
        client.frame(opened.window->waitForFrame());
        opened.window->present();
    }
    client.director().audio().setDevice(nullptr);
    return 0;
}

}  // namespace
}  // namespace kingdom

int main(int argc, char** argv) try {
    using namespace kingdom;
    ClientOptions options{
        .locale = std::string(systemLocale().code), .dataDir = defaultDataDir(), .seed = std::random_device()()};
    if (const auto exitCode = readCommandLine(argc, argv, options, nullptr)) return *exitCode;
    return play(options);
} catch (const std::exception& fault) {
    return kingdom::fail(fault.what(), 1);
}
