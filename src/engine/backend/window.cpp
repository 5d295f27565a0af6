/*
 * Opens the game's window through SDL and connects it to a director: SDL events become input
 * calls, and the director's draw list becomes pixels. Each turn of the frame loop polls events,
 * waits for the next frame and presents. Two letter-box calculations keep input and picture
 * aligned, one in window coordinates for the pointer and one in drawable pixels for drawing. The
 * renderer belongs to the director, so the window only borrows it and must be destroyed while the
 * director still lives.
 */
#include "engine/backend/window.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include <SDL.h>

#include "base/log.h"
#include "base/number.h"
#include "engine/backend/renderer.h"
#include "engine/director.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/text/glyph_atlas.h"

namespace kingdom {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// A longer pause (a suspended machine, a debugger) counts as this many seconds of play.
constexpr double kLongestFrame = 0.25;
constexpr int kSmallestSide = 160;

constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_ESCAPE, Key::Back},    {SDLK_AC_BACK, Key::Back},        {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},
    {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},         {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
};

/// The largest centred box of the canvas's aspect.
Rect letterBox(Size canvas, Size window) {
    // The smaller ratio makes the whole canvas fit. A 750 x 1334 canvas in a 1500 x 1334 window
    // has ratios 2 and 1, so it stays 750 x 1334 and is placed at x 375, with bars left and right.
    const Size fitted = canvas * std::min(window.width / canvas.width, window.height / canvas.height);
    return {window.center() - fitted.center(), fitted};
}

// `query` chooses the unit: window coordinates or drawable pixels. At least 1 is given for each
// side, so that the box fitted into it has a width that can be divided by.
Size measure(SDL_Window* window, void (*query)(SDL_Window*, int*, int*)) {
    int width = 0;
    int height = 0;
    query(window, &width, &height);
    return {std::max(width, 1), std::max(height, 1)};
}

// The director must already hold a renderer with a window when this is constructed, as `window_`
// is taken from it.
class SdlWindow final : public Window {
public:
    explicit SdlWindow(Director& director) : director_(director), window_(director.renderer()->window()) {
        // The first finger arrives as the mouse, and the click that gives the window the focus counts.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Long compositions then arrive whole as SDL_TEXTEDITING_EXT, whose text `handle` has to
        // free.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        SDL_SetWindowMinimumSize(window_, kSmallestSide, kSmallestSide);
        SDL_GL_SetSwapInterval(1);
        // SDL may begin with text input on. Off matches the empty `focusBox_`, from which
        // `followFocus` works out its changes.
        SDL_StopTextInput();
    }
    // Drops the renderer that `open` gave the director; the director's `renderer()` then no longer
    // returns it.
    ~SdlWindow() override { director_.setRenderer(nullptr); }

    bool pollEvents() override;
    double waitForFrame() override;
    void present() override;

private:
    void handle(const SDL_Event& event);
    void handleButton(const SDL_MouseButtonEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void compose(const char* text);
    void followFocus();
    /// From the window's coordinates, which count from its top left, to the canvas.
    Affine toCanvas() const;
    Vec2 locate(int x, int y) const { return toCanvas().apply(Vec2{x, y}); }
    Input& input() const { return director_.input(); }

    Director& director_;
    SDL_Window* window_;
    Clock::time_point lastFrame_ = Clock::now();
    Clock::time_point nextFrame_ = lastFrame_;
    // In window coordinates; empty exactly while text input is off.
    std::optional<Rect> focusBox_;
    int undrawnFrames_ = 0;          // since the window was last hidden or minimised
    Clock::time_point hiddenSince_;  // the first of those frames
    // While true, `handleKey` ignores every key.
    bool composing_ = false;
    bool closed_ = false;
};

// The focus is followed first, so that the waiting events are handled with text input set for the
// node that has the focus now. The queue is emptied even after a quit event, and `closed_` is
// never reset.
bool SdlWindow::pollEvents() {
    followFocus();
    for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
    return !closed_;
}

void SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: handleButton(event.button); break;
        case SDL_MOUSEMOTION: input().touchMoved(locate(event.motion.x, event.motion.y)); break;
        case SDL_MOUSEWHEEL:
            input().wheelTurned(locate(event.wheel.mouseX, event.wheel.mouseY), event.wheel.preciseY);
            break;
        case SDL_KEYDOWN: handleKey(event.key); break;
        case SDL_TEXTINPUT:
            // Committed text ends the composition, so the unfinished text is cleared before the
            // final text is typed.
            compose("");
            input().textTyped(event.text.text);
            break;
        case SDL_TEXTEDITING: compose(event.edit.text); break;
        case SDL_TEXTEDITING_EXT:
            compose(event.editExt.text);
            SDL_free(event.editExt.text);
            break;
        case SDL_WINDOWEVENT:
            // The release may go to another window, so a touch in progress is ended here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input().touchCancelled();
            break;
    }
}

// A press counts only inside the canvas, not on the bars around it. A release is passed on
// wherever it happens, so that a touch dragged off the canvas still ends.
void SdlWindow::handleButton(const SDL_MouseButtonEvent& event) {
    const bool pressed = event.state == SDL_PRESSED;
    if (event.button == SDL_BUTTON_X1 && pressed) input().keyPressed(Key::Back);
    if (event.button != SDL_BUTTON_LEFT) return;
    const Vec2 location = locate(event.x, event.y);
    if (!pressed) return input().touchEnded(location);
    if (Rect({}, director_.size()).contains(location)) input().touchBegan(location);
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& event) {
    if (composing_) return;  // the keys belong to the input method
    if (event.keysym.sym == SDLK_v && (event.keysym.mod & KMOD_CTRL)) {
        const std::unique_ptr<char, decltype(&SDL_free)> pasted(SDL_GetClipboardText(), SDL_free);
        if (pasted) input().textTyped(pasted.get());
        return;
    }
    // Only keys with a meaning of their own are looked up here; characters arrive as text events.
    // A held key repeats, except Back, which would otherwise leave several screens on one long
    // press.
    for (const auto& [code, key] : kKeys) {
        if (code == event.keysym.sym && !(key == Key::Back && event.repeat)) input().keyPressed(key);
    }
}

void SdlWindow::compose(const char* text) {
    // An empty text is passed on only if it ends a composition, so the input hears of the end once
    // and not at every committed character.
    const bool wasComposing = std::exchange(composing_, *text != '\0');
    if (composing_ || wasComposing) input().textComposed(text);
}

/// Switches text input on while a node has the focus, and tells the input method where to put its candidates.
void SdlWindow::followFocus() {
    std::optional<Rect> box;
    if (const Node* focus = input().focus()) box = toCanvas().inverse().value_or(Affine{}).apply(focus->worldBox());
    // SDL is told only of changes. As the box is in window coordinates, resizing the window counts
    // as one too, even if the node has not moved.
    if (box == focusBox_) return;
    if (box) {
        const SDL_Rect pixels{toInt(box->x), toInt(box->y), toInt(box->width), toInt(box->height)};
        if (!focusBox_) SDL_StartTextInput();
        SDL_SetTextInputRect(&pixels);
    } else {
        SDL_StopTextInput();
        // No further event may come to end the composition, and `handleKey` would go on ignoring
        // keys.
        composing_ = false;
    }
    focusBox_ = box;
}

// The canvas counts y upwards, the window downwards, hence the negative scale. In a 375 x 667
// window a 750 x 1334 canvas has scale 2: window y 0 becomes 1334 and y 667 becomes 0.
Affine SdlWindow::toCanvas() const {
    const Rect box = letterBox(director_.size(), measure(window_, SDL_GetWindowSize));
    const float scale = director_.size().width / box.width;
    return {scale, 0, 0, -scale, -box.x * scale, box.top() * scale};
}

double SdlWindow::waitForFrame() {
    const auto interval = std::chrono::duration_cast<Clock::duration>(Seconds(director_.frameInterval()));
    // Frames keep to a steady beat, but time lost is not made up. With a beat of 17 ms and the
    // last frame due at 100, a call at 110 waits until 117, while one at 150 goes on at once and
    // the next is due at 167.
    nextFrame_ = std::max(nextFrame_ + interval, Clock::now());
    std::this_thread::sleep_until(nextFrame_);
    const Clock::time_point now = Clock::now();
    return std::min(kLongestFrame, Seconds(now - std::exchange(lastFrame_, now)).count());
}

void SdlWindow::present() {
    // Nobody sees a minimised window: the game goes on, but nothing is drawn or swapped.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        if (undrawnFrames_++ == 0) {
            hiddenSince_ = Clock::now();
            logInfo("The window is hidden: nothing is drawn until it shows again");
        }
        return;
    }
    if (undrawnFrames_ > 0) {
        logInfo("The window is shown again after {} frames undrawn in {:.1f} s", std::exchange(undrawnFrames_, 0),
                Seconds(Clock::now() - hiddenSince_).count());
    }
    const Rect viewport = letterBox(director_.size(), measure(window_, SDL_GL_GetDrawableSize));
    // Set before the list is built, so that its text is prepared for the window's present scale: a
    // viewport 1500 wide for a canvas of 750 gives 2 pixels to a point.
    director_.glyphs().setPixelsPerPoint(viewport.width / director_.size().width);
    director_.renderer()->drawToWindow(director_.buildDrawList(), viewport);
    SDL_GL_SwapWindow(window_);
}

}  // namespace

Window::Opened Window::open(Director& director, const std::string& title, Size size) {
    director.setRenderer(nullptr);  // one without a window would keep the video system on its own driver
    Renderer::Created created = Renderer::create(WindowRequest{title, size, director.size()});
    // On failure the director is left without a renderer, its earlier one having been dropped
    // above.
    if (!created.renderer) return {nullptr, std::move(created.error)};
    director.setRenderer(std::move(created.renderer));
    return {std::make_unique<SdlWindow>(director), {}};
}

}  // namespace kingdom
