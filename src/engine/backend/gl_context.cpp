/*
 * Starts SDL's video, then opens a window with an OpenGL ES 2 context, shown or hidden depending
 * on whether there is a request. The constructor takes these steps in order and stops at the first
 * that fails, leaving a message rather than throwing, so the error has to be read before the
 * context is used. The destructor undoes whatever was reached.
 */
#include "engine/backend/gl_context.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/core.h>
#include <link.h>

#include "base/number.h"

namespace kingdom {
namespace {

constexpr int kStencilBits = 8;
/// The share of the desktop's height that a new window may take.
constexpr float kDesktopShare = 0.9f;

bool showsNothing(std::string_view driver) {
    // SDL can start one of these and report success although no window would be seen.
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

Size windowSize(const WindowRequest& request) {
    if (!request.size.isEmpty()) return request.size;
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0 || desktop.h <= 0) return request.canvas;
    // Height alone sets the scale, and the canvas is never enlarged: 1600 x 1000 on a usable
    // height of 800 gives 0.9 * 800 / 1000 = 0.72, so 1152 x 720.
    return request.canvas * std::min(1.f, kDesktopShare * static_cast<float>(desktop.h) / request.canvas.height);
}

/// Graphics drivers do not free their own tables when they are unloaded, so each new context would leak a set.
void keepLibrariesLoaded() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* found) {
            static_cast<std::vector<std::string>*>(found)->emplace_back(library->dlpi_name);
            return 0;
        },
        &paths);
    // RTLD_NOLOAD loads nothing new, and RTLD_NODELETE makes a library outlast its last dlclose.
    for (const std::string& path : paths) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

GlContext::GlContext(const std::optional<WindowRequest>& request) {
    if (!startVideo(request.has_value())) {
        error_ = request ? "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one)"
                         : fmt::format("off-screen video does not start: {}", SDL_GetError());
    } else if (!createWindow(request)) {
        error_ = fmt::format("OpenGL ES 2 is not available: {}", SDL_GetError());
    }
}

GlContext::~GlContext() {
    // Has to come before the teardown below, which may unload the driver.
    keepLibrariesLoaded();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlContext::startVideo(bool visible) {
    // A run without a window has no event loop that would hear of an interrupt.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, visible ? "0" : "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Override priority beats a driver named in the environment; the reset below lets a later
    // start choose freely again.
    if (!visible) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!visible) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // A driver that shows nothing counts as failure here, yet videoStarted_ stays true so that the
    // destructor still shuts it down.
    return videoStarted_ && !(visible && showsNothing(SDL_GetCurrentVideoDriver()));
}

bool GlContext::createWindow(const std::optional<WindowRequest>& request) {
    // SDL reads these attributes while creating the window and context, so they are set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);

    const Size size = request ? windowSize(*request) : Size{1, 1};
    const Uint32 flags = request ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(request ? request->title.c_str() : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               toInt(size.width), toInt(size.height), SDL_WINDOW_OPENGL | flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    return context_ != nullptr;
}

void GlContext::makeCurrent() const {
    SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace kingdom
