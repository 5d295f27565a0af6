#pragma once

#include <optional>
#include <string>

#include "engine/geometry.h"

struct SDL_Window;

namespace kingdom {

struct WindowRequest {
    std::string title;
    Size size;    ///< in pixels; when empty, the canvas is fitted to the desktop
    Size canvas;  ///< in design points
};

/// An OpenGL ES 2 context with the window that it draws to. Without a request nothing shows and no display is needed.
class GlContext {
public:
    explicit GlContext(const std::optional<WindowRequest>& request);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Empty when the context can be used.
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    void makeCurrent() const;

private:
    bool startVideo(bool visible);
    bool createWindow(const std::optional<WindowRequest>& request);

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace kingdom
