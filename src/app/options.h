#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/director.h"

namespace kingdom {

struct ClientOptions {
    std::string locale = "en";
    Size screen;  ///< in pixels; when empty, whatever suits the design canvas
    Insets insets;
    std::string dataDir;
    std::string scenario = "new";  ///< the built-in server's starting state: a name or a file
    std::string serverUrl;         ///< when empty, the built-in server is used
    bool savesGame = true;         ///< whether the built-in server keeps its state in the data folder
    std::uint64_t seed = 1;
};

/// What `drive` takes beyond the client's options.
struct DriveOptions {
    std::string script;  ///< "-" is standard input
    std::uint64_t monkeyEvents = 0;
    std::uint64_t monkeyRestarts = 0;  ///< with an edited save each time
    bool strict = false;
    bool hostileServer = false;
};

inline constexpr int kExitBadOptions = 2;

/// Reads the command line over the defaults that `client` holds; `drive` is null for the game itself.
/// Gives an exit code when the program should end here, having printed the help or what is wrong.
std::optional<int> readCommandLine(int argc, const char* const* argv, ClientOptions& client, DriveOptions* drive);

/// "kingdom" in the user's folder for application data.
std::string defaultDataDir();

}  // namespace kingdom
