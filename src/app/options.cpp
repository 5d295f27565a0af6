/*
 * Turns the command line into ClientOptions and, when the caller passes one, DriveOptions. An
 * option that needs checking goes through addOption, whose reader tests the text and writes the
 * value straight into the caller's struct; what is not given keeps the default it came with. A
 * refused text is thrown as a CLI11 error, which readCommandLine prints and turns into an exit
 * code. Values may have been stored by then, so the structs are meant for use only when no exit
 * code comes back.
 */
#include "app/options.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "base/number.h"
#include "base/string_tools.h"
#include "catalog/locales.h"
#include "engine/render/image.h"
#include "protocol/http_transport.h"

namespace kingdom {
namespace {

constexpr double kSmallestSide = 100;             // pixels
constexpr double kLargestSide = Image::kMaxSide;  // so that a screenshot is a picture the client reads
// The help of --size says "three times" in words, so the two change together.
constexpr double kTallestAspect = 3;
constexpr double kLargestInset = 300;  // design points
constexpr double kMostEvents = 1e15;   // a double still counts them one by one
constexpr int kMostRestarts = 1000;    // each one reads and writes the whole save

/// Two numbers within a range, such as "750x1624".
std::optional<Vec2> readPair(std::string_view text, char separator, double lowest, double highest) {
    const std::vector<std::string_view> parts = split(text, separator);
    if (parts.size() != 2) return std::nullopt;
    const auto first = parseNumber(parts[0]);
    const auto second = parseNumber(parts[1]);
    // Both ends of the range are allowed. The smaller number is held against the lowest and the
    // larger against the highest, so with a lowest of 100 "100x200" passes and "99x200" does not.
    if (!first || !second || std::min(*first, *second) < lowest || std::max(*first, *second) > highest) {
        return std::nullopt;
    }
    return Vec2(*first, *second);
}

/// Makes the folder where it is missing, and writes a file in it and takes that away again: a folder that only
/// looks right (one of the system's, or a file in its place) would fail the first save, long after the start.
bool isWritableFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Decides alone: an error from making the folder is passed over, since what counts is whether
    // a folder stands there now.
    if (!std::filesystem::is_directory(path, error)) return false;
    std::string probe = path + "/.writable-XXXXXX";
    // Fills in the six X's in place, which is why the path is a string of its own, and creates a
    // file that did not exist before, so nothing in the folder is overwritten.
    const int file = mkstemp(probe.data());
    if (file < 0) return false;
    close(file);
    return std::filesystem::remove(probe, error);
}

/// All of `text` as a number of that type, without sign or blanks.
std::optional<std::uint64_t> readUnsigned(std::string_view text) {
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, number);
    // An empty text or a sign gives an error, and so does 18446744073709551616, one past the
    // largest value. "12a" reads as 12 but stops before the end, which the second test catches.
    if (read.ec != std::errc{} || read.ptr != end) return std::nullopt;
    return number;
}

std::string localeCodes() {
    std::string codes;
    for (const Locale& locale : locales()) codes.append(codes.empty() ? "" : ", ").append(locale.code);
    std::string_view joint = "; also ";
    // The first code gets "; also " and leaves " and " for those after it, as in "a, b; also c and
    // d".
    for (const Locale& locale : otherEditionLocales()) codes.append(std::exchange(joint, " and ")).append(locale.code);
    return codes + ", the other edition's simplified Chinese over the texts of zh_cn";
}

/// `read` takes the option's text and gives false when it is not what `expected` describes.
CLI::Option* addOption(CLI::App& app, const std::string& name, const std::string& form, const std::string& help,
                       const std::string& expected, const std::function<bool(const std::string&)>& read) {
    // Copies the reader and the texts, because the parser calls this only after addOption has
    // returned.
    const auto take = [=](const std::string& text) {
        if (!read(text)) throw CLI::ValidationError(name, "expected " + expected);
    };
    return app.add_option_function<std::string>(name, take, help)->type_name(form);
}

void addClientOptions(CLI::App& app, ClientOptions& options) {
    addOption(app, "--locale", "CODE", "The language: " + localeCodes(), "one of " + localeCodes(),
              [&](const std::string& code) { return findLocale(options.locale = code) != nullptr; });
    addOption(app, "--size", "WxH", "The screen in pixels",
              fmt::format("WIDTHxHEIGHT such as 750x1624, each from {} to {} and at most three times as high as wide",
                          kSmallestSide, kLargestSide),
              [&](const std::string& text) {
                  const auto size = readPair(text, 'x', kSmallestSide, kLargestSide);
                  if (size) options.screen = {size->x, size->y};
                  // The size is already stored when its shape is tested: 100x300 passes, 100x301
                  // ends the parsing with an error.
                  return size && size->y <= size->x * kTallestAspect;
              });
    // The 300 in the text stands for kLargestInset and has to follow it.
    addOption(app, "--insets", "TOP,BOTTOM", "What a notch and a home bar cover, in design points",
              "TOP,BOTTOM such as 88,68, each from 0 to 300", [&](const std::string& text) {
                  const auto insets = readPair(text, ',', 0, kLargestInset);
                  if (insets) options.insets = {insets->x, insets->y};
                  return insets.has_value();
              });
    // Checking the folder also makes it, so a run that is refused for another option may still
    // leave it behind.
    addOption(app, "--data-dir", "FOLDER", "Where saves, settings and downloads are kept",
              "a folder that can be made and written in", [&](const std::string& path) {
                  options.dataDir = path;
                  return !path.empty() && isWritableFolder(path);
              });
    // Kept in a variable for the exclusion below: a starting state belongs to the built-in server,
    // so it cannot be combined with --server. The text itself is not checked here.
    CLI::Option* scenario =
        app.add_option("--scenario", options.scenario, "The built-in server's starting state, such as new or veteran")
            ->type_name("NAME|FILE");
    addOption(app, "--server", "URL", "Play on this server instead of the built-in one",
              "an http:// or https:// address",
              [&](const std::string& url) { return HttpTransport::isValidUrl(options.serverUrl = url); })
        ->excludes(scenario);
}

void addDriveOptions(CLI::App& app, ClientOptions& client, DriveOptions& drive) {
    // A name without dashes makes this a positional argument.
    CLI::Option* script = app.add_option("script", drive.script, "The steps to run; - reads standard input");
    addOption(app, "--monkey", "N", "Run this many random events instead of a script", "a whole number above 0",
              [&](const std::string& text) {
                  const auto events = parseNumber(text);
                  // Tested before the conversion to an integer: 0.5 is below 1, 2.5 differs from
                  // its floor, and the upper limit fits easily in 64 bits.
                  const bool whole = events && *events >= 1 && *events <= kMostEvents && *events == std::floor(*events);
                  if (whole) drive.monkeyEvents = static_cast<std::uint64_t>(*events);
                  return whole;
              })
        ->excludes(script);
    addOption(app, "--restarts", "R",
              "With --monkey: quit and start again R times, each time with a number of the save edited",
              fmt::format("a whole number from 1 to {}", kMostRestarts),
              [&](const std::string& text) {
                  const auto restarts = readUnsigned(text);
                  // A number out of range is not stored, and the count then still has its default
                  // of 0, which the return below takes as a refusal. That default must therefore
                  // stay 0.
                  if (restarts && *restarts >= 1 && *restarts <= kMostRestarts) drive.monkeyRestarts = *restarts;
                  return drive.monkeyRestarts > 0;
              })
        ->excludes(script);
    addOption(app, "--seed", "S", "Of all random numbers",
              fmt::format("a whole number from 0 to {}", std::numeric_limits<std::uint64_t>::max()),
              [&](const std::string& text) {
                  // Read as an integer, since a double cannot hold every whole number above 2 to
                  // the power of 53: 9007199254740993 would lose its last digit.
                  const auto seed = readUnsigned(text);
                  if (seed) client.seed = *seed;
                  return seed.has_value();
              });
    app.add_flag("--hostile", drive.hostileServer,
                 "Let the built-in server spoil a third of its answers: wrong kinds, impossible numbers, missing "
                 "records, another answer");
    app.add_flag("--strict", drive.strict, "Fail on a missing text key, glyph, picture, layout node or command");
    // Runs after the options have been read. --monkey stores nothing below 1, so a count of 0
    // means it was not given. This also refuses --restarts alone, as that option excludes a script
    // and leaves the count at 0.
    app.callback([&] {
        if (drive.script.empty() && drive.monkeyEvents == 0) throw CLI::RequiredError("A script or --monkey");
    });
}

}  // namespace

std::optional<int> readCommandLine(int argc, const char* const* argv, ClientOptions& client, DriveOptions* drive) {
    CLI::App app(drive ? "Runs the client without a window, on a stepped clock." : "Rule a kingdom.");
    addClientOptions(app, client);
    // Without `drive` these options are unknown to the parser, so the game itself refuses --monkey
    // as an unexpected argument.
    if (drive) addDriveOptions(app, client, *drive);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help arrives as an exception too, and `exit` prints its text and gives 0.
        // Other errors have codes of CLI11's own, which all become kExitBadOptions. The 0 is still
        // a value, so the caller ends there; only an empty optional lets the program go on.
        return app.exit(error) == 0 ? 0 : kExitBadOptions;
    }
    return std::nullopt;
}

std::string defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as missing.
    if (dataHome && *dataHome) return std::string(dataHome) + "/kingdom";
    const char* home = std::getenv("HOME");
    // With neither variable set, the path is relative to the working directory. Nothing is created
    // here.
    return std::string(home ? home : ".") + "/.local/share/kingdom";
}

}  // namespace kingdom
