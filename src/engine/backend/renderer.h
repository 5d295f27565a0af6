#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/backend/gl_context.h"
#include "engine/render/image.h"

namespace kingdom {

class DrawList;
struct ShaderProgram;

/// Rasterises draw lists with OpenGL ES 2. Textures and programs are uploaded when first drawn,
/// and freed once their owners have gone.
class Renderer {
public:
    struct Created {
        std::unique_ptr<Renderer> renderer;
        std::string error;
    };

    static Created create(const std::optional<WindowRequest>& window);

    virtual ~Renderer() = default;

    virtual SDL_Window* window() const = 0;
    /// Draws the list's view into `viewport`, in the window's pixels from its bottom left, and black around it.
    virtual void drawToWindow(const DrawList& list, const Rect& viewport) = 0;
    /// Draws the list's view, a pixel to a point. Nothing, and a log line, for an impossible size.
    virtual std::optional<Image> drawToImage(const DrawList& list, Color background) = 0;
    /// False, and logged the first time, when the program does not compile.
    virtual bool build(const ShaderProgram& program) = 0;
};

}  // namespace kingdom
