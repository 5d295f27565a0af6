/*
 * Gives a single node another shader to draw with. The outline and skeleton programs are read from
 * files, while the grey, restoring and blurring ones are built from the texts below, each under
 * its own name in the director's shader cache. Where a program has uniforms, they are set before
 * it is put on the node.
 */
#include "gameui/common/shader_effects.h"

#include <string_view>

#include "engine/director.h"
#include "engine/render/shader.h"
#include "engine/scene/sprite.h"

namespace kingdom::UICommon {
namespace {

// The blur takes twice this many taps a side, so three by three, at -r, -r/3 and r/3 for a radius
// r. The tap at -r weighs nothing, which leaves four of equal weight. A value of 1 or less turns
// the blur off, and above 4 the loop bound of 8 cuts taps away.
constexpr float kBlurSamples = 1.5f;

constexpr std::string_view kGrayStage = R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    vec4 picture = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(vec3(min(0.4 * (picture.r + picture.g + picture.b), picture.a)), picture.a);
})";

constexpr std::string_view kRestoreStage = R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
})";

// The shading language wants constant loop bounds.
constexpr std::string_view kBlurStage = R"(
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;
varying vec4 v_color;
varying vec2 v_texCoord;
const int kMostTaps = 8;

vec4 blurred() {
    float stride = blurRadius / sampleNum;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int column = 0; column < kMostTaps; ++column) {
        if (float(column) >= 2.0 * sampleNum) break;
        for (int row = 0; row < kMostTaps; ++row) {
            if (float(row) >= 2.0 * sampleNum) break;
            vec2 offset = vec2(column, row) * stride - blurRadius;
            vec2 nearness = 1.0 - abs(offset) / blurRadius;
            sum += texture2D(u_texture, v_texCoord + offset / resolution) * nearness.x * nearness.y;
            weights += nearness.x * nearness.y;
        }
    }
    return sum / weights;
}

void main() {
    gl_FragColor = (blurRadius > 0.0 && sampleNum > 1.0 ? blurred() : texture2D(u_texture, v_texCoord)) * v_color;
})";

ShaderCache& shaders() {
    return Director::current().shaders();
}

}  // namespace

void setSpriteContour(Node* sprite, Color color, float radius, float threshold) {
    const auto shader = sprite ? shaders().fromFiles("gameui/outline.vsh", "gameui/outline.fsh") : nullptr;
    if (!shader) return;
    // The colour goes in as three separate numbers; its alpha is not passed on.
    shader->set("outlineColor_x", color.r);
    shader->set("outlineColor_y", color.g);
    shader->set("outlineColor_z", color.b);
    shader->set("u_radius", radius);
    shader->set("u_threshold", threshold);
    sprite->setShader(shader);
}

void setSpineColor(Node* spine, float red, float green, float blue) {
    const auto shader = spine ? shaders().fromFiles("gameui/spineColor.vsh", "gameui/spineColor.fsh") : nullptr;
    if (!shader) return;
    shader->set("ratio_r", red);
    shader->set("ratio_g", green);
    shader->set("ratio_b", blue);
    spine->setShader(shader);
}

void setSpriteGray(Node* image, bool gray) {
    if (!image) return;
    // Turning the grey off does not bring back a shader the node had before; it gets the restoring
    // one.
    image->setShader(gray ? shaders().fromText("toolkit grey", kGrayStage)
                          : shaders().fromText("toolkit restore", kRestoreStage));
}

void setShader(Sprite* sprite, float radius) {
    if (!sprite || !sprite->texture()) return;
    const auto shader = shaders().fromText("toolkit blur", kBlurStage);
    const Size size = sprite->texture()->size();
    // Turns texels into texture coordinates: a radius of 4 on a texture 512 wide reaches 4/512
    // across. The size is read at this call, so a later texture of another size needs a new one.
    shader->set("resolution", {size.width, size.height});
    shader->set("blurRadius", radius);
    shader->set("sampleNum", kBlurSamples);
    sprite->setShader(shader);
}

}  // namespace kingdom::UICommon
