#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/client.h"
#include "base/clocks.h"
#include "drive/screen_reader.h"

namespace kingdom {

struct LineConditions;

/// Plays a real client without a window, on a stepped clock. Points are design points from the bottom left.
class Driver {
public:
    /// How long a step waits for what it needs to appear, in seconds.
    static constexpr double kPatience = 2;

    /// Starts a client, in place of the running one, and runs it through its login. Gives what went wrong, or "".
    std::string start(const ClientOptions& options);
    /// Quits and starts again on the same data folder. `meanwhile` runs between the two, when no client is running.
    std::string restart(const std::function<void()>& meanwhile = {});

    const ClientOptions& options() const { return options_; }
    Client& client() const { return *client_; }
    SteppedClocks& clocks() { return clocks_; }

    /// One frame that takes `seconds`.
    void frame(double seconds = kFrameInterval);
    void step(int frames = 1);
    void wait(double seconds);
    /// Runs frames until `condition` holds; false when it has not after `seconds`.
    bool waitUntil(const std::function<bool()>& condition, double seconds = kPatience);
    /// Runs frames until no request is pending, however late its answer.
    void settle();
    /// Moves the clocks on without running the frames in between, as if the device had slept.
    void skip(double seconds);

    /// Down, a frame, up, a frame.
    void tap(Vec2 point) { drag(point, point, 0); }
    /// Waits for the node (see `find`) and for a touch block to lift, then taps its middle. False if it never shows.
    [[nodiscard]] bool tap(std::string_view path);
    void drag(Vec2 from, Vec2 to, double seconds);
    void type(std::string_view text);
    void back();
    /// Spoils or restores the line to the built-in server.
    void setLine(const LineConditions& conditions);
    /// The share of the built-in server's answers that it spoils, from 0 to 1; it holds from the next start too.
    void setHostility(double share);

    /// All that can be seen, from the top view down.
    std::vector<VisibleNode> visible() const;
    /// The first visible node with that path (see `matchesPath`); "row/use[3]" is the third.
    std::optional<VisibleNode> find(std::string_view path) const;
    /// Whether some visible text contains `text`.
    bool showsText(std::string_view text) const;
    /// The path and words of each visible text that does not fit its box.
    std::vector<std::string> overflowingTexts() const;

private:
    SteppedClocks clocks_;
    ClientOptions options_;
    double hostility_ = 0;
    std::unique_ptr<Client> client_;
};

}  // namespace kingdom
