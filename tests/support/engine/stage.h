#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "base/clocks.h"
#include "base/random.h"
#include "base/temp_dir.h"
#include "engine/director.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"

namespace kingdom {

/// A director on stepped clocks, with the packaged assets and a data folder of its own, for tests and benchmarks.
class Stage {
public:
    explicit Stage(Size size = kDesignSize);

    Node& scene() { return director.scene(); }
    Input& input() { return director.input(); }

    /// Runs frames of 1/60 s.
    void step(int frames = 1);
    void wait(double seconds);

    /// Down, a frame, up, a frame.
    void tap(Vec2 point);
    void tap(const Node& node) { tap(node.worldBox().center()); }
    /// Down, a move in each frame, up, a frame.
    void drag(Vec2 from, Vec2 to, double seconds = 0.2);

    /// The drawn canvas; read it with `colorAt`.
    Image pixels() { return director.capture().value(); }
    Color pixel(Vec2 point) { return pixels().colorAt(point); }

    /// Stores a file in the data folder as a download does, so that the engine sees it at once. `dir.write` puts one
    /// there behind the engine's back, which does for files that nothing has looked for yet.
    void writeFile(std::string_view path, std::string_view content);
    /// Stores a picture as `writeFile` does.
    void writePicture(std::string_view path, const Image& image);

    TempDir dir;
    SteppedClocks clocks;
    Random random{1};
    Director director;
};

/// Whether no channel differs by more than `tolerance`.
bool isNear(Color a, Color b, int tolerance = 2);

std::ostream& operator<<(std::ostream& out, Vec2 point);
std::ostream& operator<<(std::ostream& out, Size size);
std::ostream& operator<<(std::ostream& out, const Rect& rect);
std::ostream& operator<<(std::ostream& out, Color color);

}  // namespace kingdom
