#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/temp_dir.h"
#include "drive/driver.h"
#include "drive/monkey.h"
#include "drive/script.h"
#include "engine/scene/frame_record.h"
#include "offline/hostile_answers.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

int fail(const std::string& message, int exitCode = 1) {
    std::cerr << message << '\n';
    return exitCode;
}

/// `missing` is kept up to date by the log: the first thing that a strict run has found missing.
int runScript(Driver& driver, std::istream& script, const std::string& missing) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        std::string failure = runStep(driver, line);
        // Glyphs and pictures are looked for when they are first drawn.
        if (failure.empty()) driver.client().director().buildDrawList();
        if (!missing.empty()) failure = missing;
        if (!failure.empty()) return fail(fmt::format("line {}: {}: {}", number, line, failure));
    }
    return 0;
}

int playAtRandom(Driver& driver, const DriveOptions& drive, std::uint64_t seed) {
    const std::uint64_t events = drive.monkeyEvents;
    const MonkeyReport report = runMonkey(driver, events, seed, drive.monkeyRestarts);
    const std::vector<std::string> defined = dorv().definedViews();
    for (const std::string& view : defined) {
        if (!report.views.contains(view)) std::cerr << "not reached: " << view << '\n';
    }
    const Director& director = driver.client().director();
    std::cout << fmt::format("frames: {} drawn, {} written again in place\n", director.framesDrawn(),
                             director.framesReplayed());
    if (std::getenv("KINGDOM_VERBOSE")) {
        // What kept frames from being recorded, most often first.
        std::vector<std::pair<std::string, std::uint64_t>> spoils(FrameRecord::spoils().begin(),
                                                                  FrameRecord::spoils().end());
        std::ranges::stable_sort(spoils, std::greater{}, &std::pair<std::string, std::uint64_t>::second);
        for (const auto& [why, count] : spoils) std::cout << fmt::format("records spoiled: {} by {}\n", count, why);
    }
    std::cout << fmt::format("monkey: {} events, {} of {} views, {} faults\n", events, report.views.size(),
                             defined.size(), report.faults.size());
    return report.faults.empty() ? 0 : 1;
}

int drive(ClientOptions options, const DriveOptions& drive) {
    std::ifstream file;
    if (drive.monkeyEvents == 0 && drive.script != "-") {
        file.open(drive.script);
        file.peek();  // a folder opens, and would pass for an empty script
        if (!file) return fail("Cannot read the script " + drive.script, kExitBadOptions);
    }

    std::optional<TempDir> scratch;
    if (options.dataDir.empty()) {
        options.dataDir = scratch.emplace().path();
        // Only a script and a monkey that restarts read the save again.
        options.savesGame = drive.monkeyEvents == 0 || drive.monkeyRestarts > 0;
    }

    std::string missing;
    const LogSink sink([&](LogLevel level, std::string_view message) {
        printLogLine(level, message);
        if (drive.strict && level == LogLevel::Missing && missing.empty()) missing = message;
    });
    // A run of the client for testing: every frame written again in place is checked against one built in full.
    Director::checkReplays(true);
    Driver driver;
    driver.setHostility(drive.hostileServer ? offline::kHostileShare : 0);
    if (const std::string error = driver.start(options); !error.empty()) return fail(error, kExitBadOptions);
    if (!missing.empty()) return fail("at the start: " + missing);

    if (drive.monkeyEvents > 0) return playAtRandom(driver, drive, options.seed);
    return runScript(driver, file.is_open() ? file : std::cin, missing);
}

}  // namespace
}  // namespace kingdom

int main(int argc, char** argv) {
    kingdom::ClientOptions options;
    kingdom::DriveOptions drive;
    if (const auto exitCode = kingdom::readCommandLine(argc, argv, options, &drive)) return *exitCode;
    return kingdom::drive(options, drive);
}
