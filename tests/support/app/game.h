#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/temp_dir.h"
#include "drive/driver.h"
#include "tolmmvc/hub.h"

namespace kingdom {

/// A base class, so that the folder outlives the client.
struct DataFolderOwner {
    TempDir dir;
};

/// A client that has logged in to the built-in server, with a data folder of its own, for tests and benchmarks.
/// The scenario "fresh" is a new player whom no guide holds.
class Game : public DataFolderOwner, public Driver {
public:
    explicit Game(ClientOptions options = {.scenario = "fresh"});

    Director& director() const { return client().director(); }
    offline::Server& server() const { return *client().server(); }

    /// An empty node as large as the canvas, above all views, on which a test builds widgets.
    Node& canvas();

    /// Lays a scenario part over the server's state and fetches what has changed.
    void patchServer(std::string_view partJson);

    /// Runs the lines of a drive script; throws at a step that fails.
    void run(std::string_view script);

    /// Since the login: every toast, and every request as its name, a blank and its parameters.
    std::vector<std::string> toasts;
    std::vector<std::string> requests;

private:
    Weak<Node> canvas_;
};

}  // namespace kingdom
