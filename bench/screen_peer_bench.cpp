// The screens of Screen/Frame drawn by an immediate-mode library, for comparison: it is linked into the benchmarks
// only.
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "peer_context.h"
#include "screen_bench.h"

namespace kingdom {
namespace {

constexpr int kVerticesPerQuad = 4;
constexpr int kIndicesPerQuad = 6;
/// Of a round of the screen's frames, for the peer to draw in turn.
constexpr int kKeptFrames = 120;

ImVec2 imVec(Vec2 point) {
    return {point.x, point.y};
}

ImU32 imColor(Color color) {
    return IM_COL32(color.r, color.g, color.b, color.a);
}

/// One quad of the screen, as the library takes it: an upright one by two opposite corners, as nearly all are, and any
/// other by its four.
struct PeerQuad {
    ImVec2 corner;  ///< the first, at the left and bottom edges
    ImVec2 opposite;
    ImVec2 uv;
    ImVec2 oppositeUv;
    ImU32 color;
    std::uint32_t general;  ///< the index of its corners among the turned or shaded quads, or kUpright
};
constexpr std::uint32_t kUpright = ~std::uint32_t{0};

/// A quad whose corners are not an upright box with one colour.
struct GeneralQuad {
    ImVec2 positions[kVerticesPerQuad];
    ImVec2 uvs[kVerticesPerQuad];
    ImU32 colors[kVerticesPerQuad];
};

/// The quads of one batch of the screen's list: the library draws them in one command.
struct PeerRun {
    ImTextureID texture;
    ImVec4 clip;
    std::vector<PeerQuad> quads;
};

/// One frame of the screen as its list had it.
struct PeerFrame {
    std::vector<PeerRun> runs;
    std::vector<GeneralQuad> general;
};

/// Whether the quad is what `PrimRectUV` writes for its first and third corners and their coordinates: an upright box
/// of one colour, whose corners go round as ours do.
bool isUprightBox(const Quad& quad) {
    const Vertex& low = quad[0];
    const Vertex& high = quad[2];
    const auto same = [](const Vertex& vertex, float x, float y, float u, float v) {
        return vertex.position == Vec2{x, y} && vertex.uv == Vec2{u, v};
    };
    return same(quad[1], high.position.x, low.position.y, high.uv.x, low.uv.y) &&
           same(quad[3], low.position.x, high.position.y, low.uv.x, high.uv.y) && quad[1].color == low.color &&
           quad[2].color == low.color && quad[3].color == low.color;
}

/// The library hands the texture back in its commands, as a renderer would map it to its own.
ImTextureID textureId(const DrawList::Batch& batch) {
    return const_cast<Texture*>(batch.material.texture);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

PeerFrame peerFrameOf(const DrawList& list) {
    PeerFrame frame;
    for (std::size_t at = 0; at < list.batches().size(); ++at) {
        const DrawList::Batch& batch = list.batches()[at];
        // Where ours places a layer's quads as the renderer draws them, the peer has them in the world.
        const Rect clip = batch.mask.worldClip();
        const Vec2 offset = batch.mask.offset;
        const auto placed = [offset](const Vertex& vertex) { return imVec(vertex.position + offset); };
        PeerRun& run =
            frame.runs.emplace_back(PeerRun{textureId(batch), {clip.x, clip.y, clip.right(), clip.top()}, {}});
        run.quads.reserve(list.places()[at].quadCount);
        for (const Quad& quad : list.quadsOf(at)) {
            PeerQuad& peer = run.quads.emplace_back(PeerQuad{placed(quad[0]), placed(quad[2]), imVec(quad[0].uv),
                                                             imVec(quad[2].uv), imColor(quad[0].color), kUpright});
            if (isUprightBox(quad)) continue;
            peer.general = static_cast<std::uint32_t>(frame.general.size());
            GeneralQuad& general = frame.general.emplace_back();
            for (int corner = 0; corner < kVerticesPerQuad; ++corner) {
                general.positions[corner] = placed(quad[corner]);
                general.uvs[corner] = imVec(quad[corner].uv);
                general.colors[corner] = imColor(quad[corner].color);
            }
        }
    }
    return frame;
}

/// The library's own state, as a program that draws with it keeps it: one context, with a font atlas made once and no
/// window, since building draw data needs none.
class PeerContext {
public:
    PeerContext(Size canvas, double frameInterval) : context_(makePeerContext(canvas, frameInterval)) {}
    ~PeerContext() { ImGui::DestroyContext(context_); }
    PeerContext(const PeerContext&) = delete;
    PeerContext& operator=(const PeerContext&) = delete;

    /// Draws the frame's quads, run by run: a texture or clip pushed where it changes, each run's quads reserved at
    /// once.
    const ImDrawData& draw(const PeerFrame& frame) {
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        const PeerRun* last = nullptr;
        for (const PeerRun& run : frame.runs) {
            const int commands = list.CmdBuffer.Size;
            if (!last || !sameClip(run.clip, last->clip)) {
                if (last) list.PopClipRect();
                list.PushClipRect({run.clip.x, run.clip.y}, {run.clip.z, run.clip.w});
            }
            if (!last || run.texture != last->texture) {
                if (last) list.PopTextureID();
                list.PushTextureID(run.texture);
            }
            // Ours breaks a batch for its blending, shader or stencil too, which a program of the library would do
            // with a command of its own.
            if (list.CmdBuffer.Size == commands && list.CmdBuffer.back().ElemCount > 0) list.AddDrawCmd();
            last = &run;

            const auto count = static_cast<int>(run.quads.size());
            list.PrimReserve(count * kIndicesPerQuad, count * kVerticesPerQuad);
            for (const PeerQuad& quad : run.quads) {
                if (quad.general == kUpright) [[likely]] {
                    list.PrimRectUV(quad.corner, quad.opposite, quad.uv, quad.oppositeUv, quad.color);
                } else {
                    writeGeneral(list, frame.general[quad.general]);
                }
            }
        }
        if (last) {
            list.PopTextureID();
            list.PopClipRect();
        }
        ImGui::Render();
        return *ImGui::GetDrawData();
    }

private:
    static bool sameClip(const ImVec4& one, const ImVec4& other) {
        return one.x == other.x && one.y == other.y && one.z == other.z && one.w == other.w;
    }
    static void writeGeneral(ImDrawList& list, const GeneralQuad& quad) {
        const auto first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
        for (const ImDrawIdx index : {0, 1, 2, 0, 2, 3}) list.PrimWriteIdx(static_cast<ImDrawIdx>(first + index));
        for (int corner = 0; corner < kVerticesPerQuad; ++corner)
            list.PrimWriteVtx(quad.positions[corner], quad.uvs[corner], quad.colors[corner]);
    }

    ImGuiContext* context_;
};

/// Quads and batches as the library counts them.
std::pair<std::size_t, std::size_t> countsOf(const ImDrawData& drawn) {
    std::size_t batches = 0;
    for (int index = 0; index < drawn.CmdListsCount; ++index)
        batches += static_cast<std::size_t>(drawn.CmdLists[index]->CmdBuffer.Size);
    return {static_cast<std::size_t>(drawn.TotalVtxCount / kVerticesPerQuad), batches};
}

/// Each frame runs the screen's own update, as ours does, and then draws with the library the quads that our list
/// held in the same frame of a round of the screen's stir: where they stood, with their textures, coordinates and
/// colours, broken into commands where our batches break. Our list is then built untimed, since the update reads what
/// the last frame drew: a figure that showed in it is posed by the update, and one that no frame drew since its last
/// tick is looked for in the view by walking up its holders. Left undrawn, the stickman's update took 5.25 µs instead
/// of our 2.7, and the chat's 7.4 instead of our 8.0.
void peerScreenFrame(benchmark::State& state, const std::string& name, const ScreenSetup& setup) {
    const ScreenFrames frames = setup.setup();
    runFrame(*frames.game);

    // Evenly over the round, and no more than that many, so that the frames kept stay in the cache as the things that
    // a program draws would.
    std::vector<PeerFrame> round;
    std::vector<std::pair<std::size_t, std::size_t>> ours;
    const int every = std::max(1, frames.round / kKeptFrames);
    for (int frame = 0; frame < frames.round; ++frame) {
        const DrawList& list = frames.next();
        if (frame % every != 0) continue;
        round.push_back(peerFrameOf(list));
        ours.emplace_back(list.quads().size(), list.batches().size());
    }
    const Director& director = frames.game->director();
    PeerContext peer(director.size(), director.frameInterval());
    for (std::size_t frame = 0; frame < round.size(); ++frame) {
        if (countsOf(peer.draw(round[frame])) == ours[frame]) continue;
        return state.SkipWithError(("the peer of " + name + " drew otherwise than ours").c_str());
    }

    std::size_t next = 0;
    std::size_t quads = 0;
    std::size_t batches = 0;
    for (auto _ : state) {
        const ImDrawData* drawn = nullptr;
        timeTurn(state, [&] {
            if (frames.stir) frames.stir();
            frames.game->frame();
            drawn = &peer.draw(round[next]);
            benchmark::DoNotOptimize(drawn->CmdLists);
        });
        const auto [drawnQuads, drawnBatches] = countsOf(*drawn);
        quads += drawnQuads;
        batches += drawnBatches;
        next = next + 1 == round.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(frames.game->director().buildDrawList().quads().corners());
    }
    countDrawn(state, quads, batches);
}

const bool registered = addScreenMeasure([](const std::string& name, const ScreenSetup& setup) {
    auto* peer =
        benchmark::RegisterBenchmark(("Screen/PeerFrame/" + name).c_str(),
                                     [setup, name](benchmark::State& state) { peerScreenFrame(state, name, setup); });
    peer->Unit(benchmark::kMicrosecond)->UseManualTime();
    // As many frames as ours where ours fixes the number, so that both go the same way through the screen.
    if (setup.iterations > 0) peer->Iterations(setup.iterations);
});

}  // namespace
}  // namespace kingdom
