#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_tools.h"
#include "base/weak.h"

namespace kingdom {

class Director;

/// The standard vertex stage. Vertices arrive in world coordinates.
inline constexpr std::string_view kStandardVertexStage = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
})";

/// The two GLSL ES 1.00 texts of a program. The fragment stage is given a float precision and may declare
/// `uniform sampler2D u_texture`. Samples, `v_color` and the result all have premultiplied alpha.
struct ShaderProgram : Tracked {
    ShaderProgram(std::string_view name, std::string_view vertexText, std::string_view fragmentText)
        : name(name), vertexText(vertexText), fragmentText(fragmentText) {}

    std::string name;
    std::string vertexText;
    std::string fragmentText;
};

/// A program with the values of its named inputs, for `Node::setShader`.
class Shader {
public:
    struct NamedInput {
        std::string name;
        std::array<float, 4> values{};
        std::size_t count = 0;
    };

    explicit Shader(std::shared_ptr<const ShaderProgram> program) : program_(std::move(program)) {}

    /// A float, or a vector of two to four. An input that the program does not declare has no effect.
    void set(std::string_view name, float value) { set(name, {value}); }
    void set(std::string_view name, std::initializer_list<float> values);
    const NamedInput* input(std::string_view name) const;

    const ShaderProgram& program() const { return *program_; }
    const std::vector<NamedInput>& inputs() const { return inputs_; }

private:
    std::shared_ptr<const ShaderProgram> program_;
    std::vector<NamedInput> inputs_;
};

/// Makes shaders. Each has inputs of its own, while a program is built once for all that share its name.
class ShaderCache {
public:
    explicit ShaderCache(Director& director) : director_(director) {}

    /// Built when first drawn; should that fail, it is logged and the node is drawn plainly.
    std::shared_ptr<Shader> fromText(std::string_view name, std::string_view fragmentText,
                                     std::string_view vertexText = kStandardVertexStage);
    /// Built at once: null, and logged the first time, when a file is missing or does not compile.
    std::shared_ptr<Shader> fromFiles(std::string_view vertexPath, std::string_view fragmentPath);

private:
    std::shared_ptr<const ShaderProgram> read(std::string_view name, std::string_view vertexPath,
                                              std::string_view fragmentPath);

    Director& director_;
    StringMap<std::shared_ptr<const ShaderProgram>> programs_;  // null for one that failed
};

}  // namespace kingdom
