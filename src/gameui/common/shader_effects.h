#pragma once

#include "engine/geometry.h"

namespace kingdom {
class Node;
class Sprite;
}  // namespace kingdom

/// Other ways to draw a picture or a skeleton. Each replaces the shader of the one node that it is given; a program
/// that cannot be built leaves the node as it was.
namespace kingdom::UICommon {

/// A line round the picture's shape. `radius` is its width as a share of the texture, `threshold` its hardness.
void setSpriteContour(Node* sprite, Color color = {255, 255, 0}, float radius = 0.01f, float threshold = 1.75f);

/// Scales the skeleton's red, green and blue.
void setSpineColor(Node* spine, float red = 1, float green = 1, float blue = 1);

/// A bright grey, or else the picture as it is stored. The node's tint and opacity apply to neither.
void setSpriteGray(Node* image, bool gray);

/// Blurs by `radius` texels; not at all at 0 or below.
void setShader(Sprite* sprite, float radius = 0);

}  // namespace kingdom::UICommon
