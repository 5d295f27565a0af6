#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"

namespace kingdom {

class Director;

/// The player's window: resizable, with the canvas letter-boxed in it. Runs without a window need none of this;
/// see `Director::capture`. It must not outlive its director.
///
///     while (window->pollEvents()) { director.update(window->waitForFrame()); window->present(); }
class Window {
public:
    struct Opened {
        std::unique_ptr<Window> window;
        std::string error;  ///< for the player, when there is no window
    };

    /// `size` is in pixels; an empty one fits the canvas to the desktop. Fails where there is no display.
    static Opened open(Director& director, const std::string& title, Size size = {});

    virtual ~Window() = default;

    /// Hands the waiting events to the director's input. False once the player has closed the window.
    virtual bool pollEvents() = 0;
    /// Sleeps for the rest of the frame interval and gives the seconds since the call before.
    virtual double waitForFrame() = 0;
    /// Draws the scene, unless the window is minimised.
    virtual void present() = 0;
};

}  // namespace kingdom
