#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace kingdom {
namespace {

Rect boundsOf(const Quad& quad) {
    const auto [left, right] =
        std::minmax({quad[0].position.x, quad[1].position.x, quad[2].position.x, quad[3].position.x});
    const auto [bottom, top] =
        std::minmax({quad[0].position.y, quad[1].position.y, quad[2].position.y, quad[3].position.y});
    return {left, bottom, right - left, top - bottom};
}

Quad boxQuad(const Affine& transform, const Rect& rect, const Rect& uv, Color color) {
    return {Vertex{transform.apply(rect.origin()), {uv.x, uv.top()}, color},
            Vertex{transform.apply(Vec2{rect.right(), rect.y}), {uv.right(), uv.top()}, color},
            Vertex{transform.apply(Vec2{rect.right(), rect.top()}), {uv.right(), uv.y}, color},
            Vertex{transform.apply(Vec2{rect.x, rect.top()}), uv.origin(), color}};
}

DrawList::Material materialOf(const DrawState& state, const Texture* texture) {
    return {texture, state.shader, state.blend, state.gray};
}

}  // namespace

void DrawList::reset(const Rect& view) {
    view_ = view;
    setMask({view});
    saved_.clear();
    quads_.clear();
    batches_.clear();
}

void DrawList::addPicture(const DrawState& state, const Texture& texture, const Rect& region, const Rect& rect) {
    const Size size = texture.size();
    if (size.isEmpty()) return;
    const Rect uv{region.x / size.width, region.y / size.height, region.width / size.width,
                  region.height / size.height};
    addBox(state, &texture, rect, uv, state.color);
}

void DrawList::addPicture(const DrawState& state, const SpriteFrame& frame, const Rect& rect) {
    if (frame) addPicture(state, *frame.texture, frame.region, rect);
}

void DrawList::addRect(const DrawState& state, const Rect& rect, Color color) {
    addBox(state, nullptr, rect, {}, color * state.color);
}

void DrawList::addBox(const DrawState& state, const Texture* texture, const Rect& rect, const Rect& uv, Color color) {
    if (isInvisible(color) || rect.width == 0 || rect.height == 0) return;
    if (!mask_.clip.intersects(state.transform.apply(rect))) return;
    append(materialOf(state, texture),
           boxQuad(state.transform, rect, uv, color.a == 255 ? color : color.premultiplied()));
}

void DrawList::addQuad(const DrawState& state, const Texture* texture, const Quad& quad) {
    if (isInvisible(state.color)) return;
    Quad placed = quad;
    for (Vertex& vertex : placed) {
        vertex.position = state.transform.apply(vertex.position);
        vertex.color = (vertex.color * state.color).premultiplied();
    }
    if (mask_.clip.intersects(boundsOf(placed))) append(materialOf(state, texture), placed);
}

void DrawList::addTriangle(const DrawState& state, const Texture* texture, const Vertex& a, const Vertex& b,
                           const Vertex& c) {
    addQuad(state, texture, {a, b, c, c});
}

void DrawList::append(const Material& material, const Quad& quad) {
    const bool continues =
        !batches_.empty() && batches_.back().material == material && (!maskChanged_ || batches_.back().mask == mask_);
    if (!continues) batches_.push_back({material, mask_, quads_.size(), 0});
    maskChanged_ = false;
    ++batches_.back().quadCount;
    quads_.push_back(quad);
}

void DrawList::setMask(const Mask& mask) {
    mask_ = mask;
    maskChanged_ = true;
}

void DrawList::pushClip(const Rect& world) {
    saved_.push_back({mask_});
    Mask narrowed = mask_;
    narrowed.clip = mask_.clip.intersection(world);
    setMask(narrowed);
}

// The stencil buffer holds, for each pixel, how many of the open stencils let it through.
// An inverted stencil raises everything and then lowers its shape again.
void DrawList::beginStencil(float alphaThreshold, bool inverted) {
    saved_.push_back({mask_, true, inverted, quads_.size()});
    const int level = mask_.level;
    if (inverted) coverClip(Stencil::Raise, level);
    setMask({mask_.clip, inverted ? Stencil::Lower : Stencil::Raise, inverted ? level + 1 : level, alphaThreshold});
}

void DrawList::endStencil() {
    const SavedMask& outer = saved_.back();
    Rect clip = outer.mask.clip;
    if (!outer.inverted) {
        Rect shape = outer.firstQuad < quads_.size() ? boundsOf(quads_[outer.firstQuad]) : Rect{};
        for (std::size_t index = outer.firstQuad; index < quads_.size(); ++index) {
            shape = shape.united(boundsOf(quads_[index]));
        }
        // A point wider, so that rounding to pixels leaves none of the shape outside.
        if (!shape.isEmpty()) shape = {shape.x - 1, shape.y - 1, shape.width + 2, shape.height + 2};
        clip = clip.intersection(shape);
    }
    setMask({clip, Stencil::Test, outer.mask.level + 1});
}

void DrawList::popMask() {
    if (saved_.back().stencil) coverClip(Stencil::Lower, mask_.level);
    setMask(saved_.back().mask);
    saved_.pop_back();
}

void DrawList::coverClip(Stencil stencil, int level) {
    if (mask_.clip.isEmpty()) return;
    setMask({mask_.clip, stencil, level, kNoAlphaTest});
    append({}, boxQuad({}, view_, {}, kWhite));
}

}  // namespace kingdom
