/*
 * Replays draw lists as OpenGL ES 2 calls, into a window or into a texture that is read back as a
 * picture. The public drawing and building calls first make the context current and free stale
 * uploads. A draw then clears the target, copies the list's quads into one buffer and goes through
 * the batches in order, setting mask, blend, program and texture before drawing. Textures and
 * programs are uploaded on first use and found again by their owner's address. Much GL state, such
 * as the two bound buffers, is set once and relied on afterwards.
 */
#include "engine/backend/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include <GLES2/gl2.h>

#include "base/log.h"
#include "base/number.h"
#include "engine/render/draw_list.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace kingdom {
namespace {

// The slots are fixed by `link` for each program, so the arrays are enabled once, in the
// constructor, and stay valid when programs change.
enum Attribute : GLuint { kPosition, kColor, kTexCoord };

/// As many as 16-bit indices reach.
constexpr std::size_t kQuadsPerCall = 16384;
// Two triangles that share corners 0 and 2. The quad at index 3 of a call uses 12, 13, 14, 12, 14,
// 15.
constexpr std::array<GLushort, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

// Fragment shaders in ES 2 have no default precision for floats, so one must be declared before
// the program's own text. The `#line` keeps this prefix out of the line numbers in compile
// messages.
constexpr std::string_view kFragmentPrecision = R"(#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#line 1
)";

/// A built-in program; `body` turns `color`, the tinted sample, into the result.
ShaderProgram builtIn(std::string_view name, std::string_view body) {
    // Doubled braces are fmt's escape for single ones. The only real placeholder takes `body`,
    // which may be empty, and may also discard the pixel.
    return {name, kStandardVertexStage,
            fmt::format(R"(
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {{
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    {}
    gl_FragColor = color;
}})",
                        body)};
}

using InfoLog = std::array<char, 512>;

// On failure the compiler's message is left in `log`. Deleting the stage while it is attached only
// marks it: GL frees it together with the program.
bool attachStage(GLuint program, GLenum kind, const std::string& text, InfoLog& log) {
    const GLuint stage = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(stage, 1, &source, nullptr);
    glCompileShader(stage);
    GLint compiled = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (!compiled) glGetShaderInfoLog(stage, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glAttachShader(program, stage);
    glDeleteShader(stage);
    return compiled;
}

/// 0 when it fails.
GLuint link(const ShaderProgram& source) {
    const GLuint program = glCreateProgram();
    InfoLog log{};
    GLint linked = GL_FALSE;
    if (attachStage(program, GL_VERTEX_SHADER, source.vertexText, log) &&
        attachStage(program, GL_FRAGMENT_SHADER, std::string(kFragmentPrecision) + source.fragmentText, log)) {
        // Locations take effect at the next link, so they must be bound before it.
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kColor, "a_color");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
    }
    // When a stage fails, the link is skipped and `log` still holds that stage's message;
    // otherwise it holds the linker's.
    if (linked) return program;
    logWarning("Shader {} does not compile: {}", source.name, log.data());
    glDeleteProgram(program);
    return 0;
}

// `count` must be from 0 to 4, since it picks the setter: 3 takes `kSetters[2]`, which is
// `glUniform3fv`, and 0 sets nothing. GL ignores a location of -1, so an input that the program
// does not use does no harm.
void setInput(GLint location, const float* values, std::size_t count) {
    constexpr std::array kSetters{glUniform1fv, glUniform2fv, glUniform3fv, glUniform4fv};
    if (count > 0) kSetters[count - 1](location, 1, values);
}

// The factors from `GL_SRC_COLOR` to `GL_ONE_MINUS_DST_COLOR` have consecutive values, so a range
// covers them. `GL_SRC_ALPHA_SATURATE` and the constant-colour factors lie outside it and are
// refused.
bool isBlendFactor(int factor) {
    return factor == GL_ZERO || factor == GL_ONE || (factor >= GL_SRC_COLOR && factor <= GL_ONE_MINUS_DST_COLOR);
}

// One unknown factor resets both to the default blend. A source factor of alpha becomes one, or
// alpha would count twice: full red at alpha 0.5 is held as 0.5 and would be added as 0.25.
void applyBlend(Blend blend) {
    if (!isBlendFactor(blend.source) || !isBlendFactor(blend.destination)) blend = {};
    // The colours have been multiplied by their alpha already.
    glBlendFunc(blend.source == Blend::kSourceAlpha ? GL_ONE : blend.source, blend.destination);
}

const void* bufferOffset(std::size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into a buffer as a pointer.
    return reinterpret_cast<const void*>(bytes);
}

/// Draws quads of a buffer that holds the list's corners, `quads` of them, and then their looks: two streams, a
/// corner's place in one and its texture coordinates and colour in the other, as the list keeps them.
void drawQuads(std::size_t quads, std::size_t first, std::size_t count) {
    const std::size_t looks = quads * sizeof(Corners);
    // The index buffer always counts from its first quad, and ES 2 cannot add a base to indices,
    // so the attribute pointers move instead. 20000 quads take two calls: 16384, then 3616 with
    // 21696 indices.
    for (std::size_t done = 0; done < count; done += kQuadsPerCall) {
        const std::size_t start = first + done;
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), bufferOffset(start * sizeof(Corners)));
        const auto point = [&](Attribute attribute, GLint size, GLenum type, std::size_t member) {
            // Anything but floats is normalised, so colour bytes from 0 to 255 reach the shader as
            // 0 to 1.
            glVertexAttribPointer(attribute, size, type, type != GL_FLOAT, sizeof(CornerLooks),
                                  bufferOffset(looks + start * sizeof(QuadLooks) + member));
        };
        point(kTexCoord, 2, GL_FLOAT, offsetof(CornerLooks, uv));
        point(kColor, 4, GL_UNSIGNED_BYTE, offsetof(CornerLooks, color));
        const std::size_t indices = std::min(kQuadsPerCall, count - done) * kQuadIndices.size();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, nullptr);
    }
}

/// Calls `glViewport` or `glScissor`, with each edge rounded by itself so that neighbours meet.
void setPixelBox(void (*set)(GLint, GLint, GLsizei, GLsizei), const Rect& box) {
    // A box from 0.4 to 10.6 covers pixels 0 to 11, and a neighbour that starts at 10.6 starts at
    // 11. Rounding the width of 10.2 instead would leave a gap of one pixel.
    const auto pixel = [](float edge) { return toInt(std::round(edge)); };
    set(pixel(box.x), pixel(box.y), pixel(box.right()) - pixel(box.x), pixel(box.top()) - pixel(box.y));
}

// The rightmost step applies first: move to the origin, scale, move into place. With a view of 800
// x 600 at the origin and a target of {-1, -1, 2, 2}, the point (400, 300) lands on (0, 0). `from`
// must have sides other than zero.
Affine mapping(const Rect& from, const Rect& to) {
    return Affine::translation(to.origin()) * Affine::scaling(to.width / from.width, to.height / from.height) *
           Affine::translation(-from.origin());
}

// Leaves the new texture bound, which `GlRenderer::bind` relies on. The default minifying filter
// wants mipmaps, and ES 2 samples sizes that are no powers of two only with clamped edges. Null
// `pixels` reserve storage with undefined content.
GLuint createTexture(int width, int height, const Color* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

/// A texture with a stencil buffer that takes all drawing for as long as it lives.
class TextureTarget {
public:
    // The framebuffer stays bound afterwards, which is what redirects the drawing. The stencil is
    // there for the masks.
    TextureTarget(int width, int height) : texture_(createTexture(width, height, nullptr)) {
        glGenRenderbuffers(1, &stencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    }
    // Deleting the bound framebuffer makes GL fall back to framebuffer 0, so later drawing goes to
    // the window again.
    ~TextureTarget() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &stencil_);
        glDeleteTextures(1, &texture_);
    }
    TextureTarget(const TextureTarget&) = delete;
    TextureTarget& operator=(const TextureTarget&) = delete;

    // Asks about whichever framebuffer is bound, so it answers for this one only while no other
    // has been bound since.
    bool isComplete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

private:
    GLuint texture_ = 0;
    GLuint stencil_ = 0;
    GLuint framebuffer_ = 0;
};

class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(std::unique_ptr<GlContext> context);

    SDL_Window* window() const override { return context_->window(); }
    void drawToWindow(const DrawList& list, const Rect& viewport) override;
    std::optional<Image> drawToImage(const DrawList& list, Color background) override;
    bool build(const ShaderProgram& program) override;

private:
    struct Upload {
        // Tells whether the object whose address is the key still lives; `activate` drops the
        // entry once it does not.
        Weak<const Tracked> owner;
        GLuint handle = 0;
    };
    struct Program : Upload {
        GLint projection = -1;
        /// The inputs that the last shader set; the next one must not inherit them.
        std::vector<std::pair<GLint, std::size_t>> inputsSet;
    };

    void activate();
    void draw(const DrawList& list, const Rect& viewport, Color background);
    void applyMask(const DrawList::Mask& mask, const Affine& toPixels);
    void applyProgram(const DrawList::Batch& batch, const Affine& projection);
    void bind(const Texture& texture);
    Program& programFor(const ShaderProgram& source);

    std::unique_ptr<GlContext> context_;  // takes every upload with it
    std::unordered_map<const Texture*, Upload> textures_;
    std::unordered_map<const ShaderProgram*, Program> programs_;
    // Stands in for the texture of a batch without one: sampling white leaves the tint alone, so
    // such batches need no program of their own.
    const Texture white_{Image(1, 1, kWhite)};
    const ShaderProgram plain_ = builtIn("plain", "");
    // The weights add up to 1, so white stays white, and pure red becomes a gray of 0.299. Being a
    // plain weighted sum, it also holds for colours multiplied by their alpha.
    const ShaderProgram gray_ = builtIn("gray", "color.rgb = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));");
    // A discarded pixel does not touch the stencil, so the mask takes the shape of the texture's
    // opaque enough parts.
    const ShaderProgram stencil_ = builtIn("stencil", "if (color.a <= u_alphaThreshold) discard;");
};

// Fills the index buffer for a full call once. The last index is 16383 * 4 + 3 = 65535, the
// largest that a `GLushort` holds.
GlRenderer::GlRenderer(std::unique_ptr<GlContext> context) : context_(std::move(context)) {
    std::vector<GLushort> indices;
    indices.reserve(kQuadsPerCall * kQuadIndices.size());
    for (std::size_t quad = 0; quad < kQuadsPerCall; ++quad) {
        for (const GLushort corner : kQuadIndices) indices.push_back(static_cast<GLushort>(quad * 4 + corner));
    }
    // The names are not kept: both buffers stay bound from here on, and the draw calls address
    // them through offsets alone.
    std::array<GLuint, 2> buffers{};
    glGenBuffers(buffers.size(), buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    for (const Attribute attribute : {kPosition, kColor, kTexCoord}) glEnableVertexAttribArray(attribute);
    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
}

/// Also frees the uploads whose owners have gone, before anything new can be found under their addresses.
void GlRenderer::activate() {
    // Must come first, since the deletions below act on the current context.
    context_->makeCurrent();
    // A new texture may be allocated where a dead one stood. With the old entry still there,
    // `bind` would take it for known and show the old picture.
    std::erase_if(textures_, [](const auto& entry) {
        if (!entry.second.owner) glDeleteTextures(1, &entry.second.handle);
        return !entry.second.owner;
    });
    // A program that failed to link has handle 0, which `glDeleteProgram` ignores.
    std::erase_if(programs_, [](const auto& entry) {
        if (!entry.second.owner) glDeleteProgram(entry.second.handle);
        return !entry.second.owner;
    });
}

void GlRenderer::drawToWindow(const DrawList& list, const Rect& viewport) {
    activate();
    draw(list, viewport, kBlack);
}

// Sides are rounded up: a view 100.2 points wide gets 101 pixels, and `draw` maps the view onto
// all of them. The target must live until the pixels are read.
std::optional<Image> GlRenderer::drawToImage(const DrawList& list, Color background) {
    activate();
    const int width = toInt(std::ceil(list.view().width));
    const int height = toInt(std::ceil(list.view().height));
    std::optional<TextureTarget> target;
    if (std::min(width, height) > 0 && std::max(width, height) <= Image::kMaxSide) target.emplace(width, height);
    if (!target || !target->isComplete()) {
        logWarning("Cannot draw into a picture of {} x {}", width, height);
        return std::nullopt;
    }

    draw(list, {0, 0, width, height}, background);
    Image image(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL gives the bottom row first, so the rows are swapped end for end. With 5 rows, 0 and 4
    // change places, then 1 and 3, and the middle one stays.
    for (int row = 0; row < height / 2; ++row) {
        std::swap_ranges(&image.at(0, row), &image.at(0, row) + width, &image.at(0, height - 1 - row));
    }
    return image;
}

bool GlRenderer::build(const ShaderProgram& program) {
    activate();
    // Links on the first request only; later ones get the remembered handle, 0 for a failure.
    return programFor(program).handle != 0;
}

void GlRenderer::draw(const DrawList& list, const Rect& viewport, Color background) {
    // Clearing obeys the scissor box and the colour mask, and the last batch drawn may have left
    // both narrowed. Reset first, the clear reaches the whole target, also outside the viewport.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(static_cast<float>(background.r) / 255.f, static_cast<float>(background.g) / 255.f,
                 static_cast<float>(background.b) / 255.f, static_cast<float>(background.a) / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    setPixelBox(glViewport, viewport);
    // The corners and then the looks, each copied once, as they stand in the list.
    const QuadStore& quads = list.quads();
    const std::size_t corners = quads.size() * sizeof(Corners);
    // Null data asks for fresh storage, so the driver need not wait for earlier draws that still
    // read the old content. The two copies below fill it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners + quads.size() * sizeof(QuadLooks)), nullptr,
                 GL_STREAM_DRAW);
    if (!quads.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(corners), quads.corners());
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(corners),
                        static_cast<GLsizeiptr>(quads.size() * sizeof(QuadLooks)), quads.looks());
    }

    // Two mappings of the same view: into pixels for the scissor boxes, and into GL's clip space,
    // from -1 to 1, for the corners.
    const Affine toPixels = mapping(list.view(), viewport);
    const Affine projection = mapping(list.view(), {-1, -1, 2, 2});
    // `places()` runs parallel to `batches()`. The order matters, as later batches blend over
    // earlier ones and test the stencil levels that earlier ones wrote.
    for (std::size_t index = 0; index < list.batches().size(); ++index) {
        const DrawList::Batch& batch = list.batches()[index];
        applyMask(batch.mask, toPixels);
        applyBlend(batch.material.blend);
        applyProgram(batch, projection);
        bind(batch.material.texture ? *batch.material.texture : white_);
        drawQuads(quads.size(), list.places()[index].firstQuad, list.places()[index].quadCount);
    }
}

void GlRenderer::applyMask(const DrawList::Mask& mask, const Affine& toPixels) {
    using Stencil = DrawList::Stencil;
    setPixelBox(glScissor, toPixels.apply(mask.worldClip()));
    // Batches that raise or lower the stencil write no colour; they only shape the mask for
    // others.
    const bool colors = mask.stencil == Stencil::Test;
    glColorMask(colors, colors, colors, colors);
    if (colors && mask.level == 0) return glDisable(GL_STENCIL_TEST);
    glEnable(GL_STENCIL_TEST);
    // Only pixels that hold exactly `level` pass. Raising at level 1 turns 1 into 2 and leaves the
    // rest, so a nested mask cannot reach outside the one around it.
    glStencilFunc(GL_EQUAL, mask.level, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, colors ? GL_KEEP : mask.stencil == Stencil::Raise ? GL_INCR : GL_DECR);
}

void GlRenderer::applyProgram(const DrawList::Batch& batch, const Affine& projection) {
    const bool writesStencil = batch.mask.stencil != DrawList::Stencil::Test;
    const Shader* shader = writesStencil ? nullptr : batch.material.shader;
    // A shader that does not build is dropped, and the batch is drawn with the standard program
    // instead.
    if (shader && !programFor(shader->program()).handle) shader = nullptr;
    const ShaderProgram& standard = writesStencil ? stencil_ : batch.material.gray ? gray_ : plain_;
    Program& program = programFor(shader ? shader->program() : standard);

    // Must precede the uniforms, which GL sets on the program in use.
    glUseProgram(program.handle);
    // A layer's quads are placed where it stands here.
    const Vec2 offset = batch.mask.offset;
    // The same as moving by `offset` before projecting. The projection only scales and shifts, so
    // no other terms are needed. With a scale of 0.0025 and `tx` of -1, an offset of 400 gives 0.
    const float tx = projection.tx + projection.a * offset.x;
    const float ty = projection.ty + projection.d * offset.y;
    const std::array<float, 16> matrix{projection.a, 0, 0, 0, 0, projection.d, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, matrix.data());
    if (writesStencil) glUniform1f(glGetUniformLocation(program.handle, "u_alphaThreshold"), batch.mask.alphaThreshold);
    if (!shader) return;

    constexpr std::array<float, 4> kZeros{};
    // Uniform values stay with the program, and several shaders may share one. Zeroing what the
    // last one set gives an input that this shader leaves out the value 0, not a leftover.
    for (const auto& [location, count] : program.inputsSet) setInput(location, kZeros.data(), count);
    program.inputsSet.clear();
    for (const Shader::NamedInput& input : shader->inputs()) {
        const GLint location = glGetUniformLocation(program.handle, input.name.c_str());
        setInput(location, input.values.data(), input.count);
        program.inputsSet.emplace_back(location, input.count);
    }
}

void GlRenderer::bind(const Texture& texture) {
    const auto [entry, isNew] = textures_.try_emplace(&texture);
    // Taken for new textures too: their first upload sends the whole image, so rows changed before
    // it need no second one.
    const Texture::Rows changed = texture.takeChangedRows();
    if (isNew) {
        const Image& image = texture.image();
        entry->second = {&texture, image.isEmpty() ? createTexture(1, 1, &kTransparent)
                                                   : createTexture(image.width, image.height, image.pixels.data())};
        return texture.releaseImage();
    }
    glBindTexture(GL_TEXTURE_2D, entry->second.handle);
    // The rows are half open: from 10 to 14 sends four rows, starting with row 10. Whole rows are
    // sent because ES 2 uploads have no row stride.
    if (changed.end <= changed.first) return;
    const Image& image = texture.image();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, changed.first, image.width, changed.end - changed.first, GL_RGBA,
                    GL_UNSIGNED_BYTE, &image.at(0, changed.first));
}

// The reference stays valid when other programs are added, as an `unordered_map` does not move its
// elements. A failed link is remembered as handle 0, so it is neither tried nor logged again.
GlRenderer::Program& GlRenderer::programFor(const ShaderProgram& source) {
    const auto [entry, isNew] = programs_.try_emplace(&source);
    Program& program = entry->second;
    if (isNew) {
        program.owner = &source;
        program.handle = link(source);
        if (program.handle) program.projection = glGetUniformLocation(program.handle, "u_projection");
    }
    return program;
}

}  // namespace

// Gives either a renderer and an empty error, or no renderer and the context's error.
Renderer::Created Renderer::create(const std::optional<WindowRequest>& window) {
    auto context = std::make_unique<GlContext>(window);
    if (!context->error().empty()) return {nullptr, context->error()};
    return {std::make_unique<GlRenderer>(std::move(context)), {}};
}

}  // namespace kingdom
