/*
 * Moves a director through test time: every helper that lets time pass ends in `step`, which
 * advances the device clock and the director by the same interval. Gestures hand their touches to
 * the input between frames, so that a frame runs after each move. Lengths in seconds become whole
 * frames first.
 */
#include "support/engine/stage.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include <fmt/core.h>

#include "base/file_io.h"
#include "engine/backend/image_file.h"
#include "engine/files.h"

namespace kingdom {
namespace {

// Rounds rather than truncates, since a quotient may fall a hair below its whole number: 0.2 s at
// 1/60 s is 12 frames, not 11.
int framesIn(double seconds) {
    return static_cast<int>(std::lround(seconds / kFrameInterval));
}

}  // namespace

Stage::Stage(Size size) : director(clocks, random, {.size = size, .userDir = dir.path()}) {}

void Stage::step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        clocks.device += kFrameInterval;
        director.update(kFrameInterval);
    }
}

void Stage::wait(double seconds) {
    step(framesIn(seconds));
}

void Stage::tap(Vec2 point) {
    drag(point, point, 0);
}

void Stage::drag(Vec2 from, Vec2 to, double seconds) {
    input().touchBegan(from);
    // At least one frame, so that a tap's 0 seconds neither divides by zero nor skips the move.
    // The last fraction is 1, which ends the moves at `to`.
    const int frames = std::max(1, framesIn(seconds));
    for (int frame = 1; frame <= frames; ++frame) {
        input().touchMoved(from + (to - from) * (static_cast<float>(frame) / static_cast<float>(frames)));
        step();
    }
    input().touchEnded(to);
    step();
}

void Stage::writeFile(std::string_view path, std::string_view content) {
    if (!director.files().write(path, content)) throw std::runtime_error(fmt::format("cannot write {}", path));
}

void Stage::writePicture(std::string_view path, const Image& image) {
    const TempDir drafts;
    const std::string draft = drafts.path("picture.png");
    if (!writePng(draft, image)) throw std::runtime_error("cannot write a picture");
    writeFile(path, readFile(draft).value());
}

bool isNear(Color a, Color b, int tolerance) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Vec2 point) {
    return out << '(' << point.x << ", " << point.y << ')';
}

std::ostream& operator<<(std::ostream& out, Size size) {
    return out << size.width << " x " << size.height;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << rect.size() << " at " << rect.origin();
}

std::ostream& operator<<(std::ostream& out, Color color) {
    // The unary plus promotes a channel to int; a byte would print as a character.
    return out << "rgba(" << +color.r << ", " << +color.g << ", " << +color.b << ", " << +color.a << ')';
}

}  // namespace kingdom
