// The scene of Scene/Frame built by an immediate-mode library, for comparison: it is linked into the benchmarks only.
#include <imgui.h>

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "moving_scene.h"
#include "peer_context.h"

namespace kingdom {
namespace {

constexpr float kLabelFontSize = 24;
constexpr ImU32 kOpaqueWhite = IM_COL32_WHITE;

// The library only hands these back in its draw commands; a renderer would map them to its textures.
// NOLINTBEGIN(performance-no-int-to-ptr)
const ImTextureID kGlyphPage = reinterpret_cast<ImTextureID>(1);
const ImTextureID kPicture = reinterpret_cast<ImTextureID>(2);
// NOLINTEND(performance-no-int-to-ptr)

/// How far out a swing of two legs is at `time`: 0 to 1 over the first leg and back over the second.
float swingAt(double time) {
    const double phase = std::fmod(time, 2 * kSwingLeg) / kSwingLeg;
    return static_cast<float>(phase < 1 ? phase : 2 - phase);
}

ImU32 colorOf(Color color) {
    return IM_COL32(color.r, color.g, color.b, color.a);
}

void addLabelFont(ImFontAtlas& fonts) {
    ImFontConfig font;
    font.SizePixels = kLabelFontSize;
    fonts.AddFontDefault(&font);
}

/// The library's own state, as a program that draws with it keeps it: one context, with a font atlas made once and no
/// window, since building draw data needs none. Pictures are drawn as one who cares for speed draws them: their
/// texture pushed once for each run of them between two labels, and their quads written into room reserved at once.
class PeerScene {
public:
    /// A churning scene makes the changes of `churnAt` as the engine's does, and shows halves of its picture.
    PeerScene(std::vector<MovingThing> things, bool churns)
        : context_(makePeerContext(kDesignSize, kFrameInterval, addLabelFont)),
          things_(things.begin(), things.end()),
          churns_(churns) {
        ImGuiIO& io = ImGui::GetIO();
        font_ = io.Fonts->Fonts.back();
        io.Fonts->SetTexID(kGlyphPage);
        for (Thing& shown : things_) {
            MovingThing& thing = shown.thing;
            // Centred on their positions, as the engine's labels and pictures are.
            const ImVec2 size = thing.label.empty()
                                    ? ImVec2(kMovingPictureSide, kMovingPictureSide)
                                    : font_->CalcTextSizeA(kLabelFontSize, FLT_MAX, 0, thing.label.c_str());
            thing.start = thing.start - Vec2{size.x / 2, size.y / 2};
        }
    }
    ~PeerScene() { ImGui::DestroyContext(context_); }
    PeerScene(const PeerScene&) = delete;
    PeerScene& operator=(const PeerScene&) = delete;

    /// Makes this frame's changes, works out where each thing stands now and draws it.
    const ImDrawData& frame() {
        if (churns_) churn();
        ++frame_;
        time_ += kFrameInterval;
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        const float swing = swingAt(time_);
        for (std::size_t first = 0; first < things_.size();) {
            const Thing& shown = things_[first];
            if (shown.thing.label.empty()) {
                first = drawPictures(list, first, swing);
                continue;
            }
            if (shown.visible) {
                const MovingThing& thing = shown.thing;
                const Vec2 at = thing.start + thing.way * swing;
                list.AddText(font_, kLabelFontSize, {at.x, at.y}, shown.tint, thing.label.data(),
                             thing.label.data() + thing.label.size());
            }
            ++first;
        }
        ImGui::Render();
        return *ImGui::GetDrawData();
    }
    long frameCount() const { return frame_; }

private:
    struct Thing {
        MovingThing thing;
        ImU32 tint = kOpaqueWhite;
        bool rightHalf = false;
        bool visible = true;
    };

    /// Draws the run of pictures from `first`, and gives the index past it.
    std::size_t drawPictures(ImDrawList& list, std::size_t first, float swing) {
        std::size_t end = first;
        int shown = 0;
        for (; end < things_.size() && things_[end].thing.label.empty(); ++end) shown += things_[end].visible ? 1 : 0;
        if (shown == 0) return end;
        constexpr int kIndicesPerQuad = 6;
        constexpr int kVerticesPerQuad = 4;
        list.PushTextureID(kPicture);
        list.PrimReserve(shown * kIndicesPerQuad, shown * kVerticesPerQuad);
        for (std::size_t index = first; index < end; ++index) {
            const Thing& picture = things_[index];
            if (!picture.visible) continue;
            const Vec2 at = picture.thing.start + picture.thing.way * swing;
            const float left = !churns_ ? 0 : picture.rightHalf ? 0.5f : 0;
            const float right = !churns_ ? 1 : left + 0.5f;
            list.PrimRectUV({at.x, at.y}, {at.x + kMovingPictureSide, at.y + kMovingPictureSide}, {left, 0}, {right, 1},
                            picture.tint);
        }
        list.PopTextureID();
        return end;
    }

    /// The changes of the things whose turn it is, as `Scene/ChurnFrame` makes them.
    void churn() {
        const ChurnState state = churnAt(frame_);
        for (auto index = static_cast<std::size_t>(frame_ % kChurnEvery); index < things_.size();
             index += kChurnEvery) {
            Thing& thing = things_[index];
            switch (churnOf(static_cast<int>(index), !thing.thing.label.empty())) {
                case Churn::Tint: thing.tint = colorOf(state.tint); break;
                case Churn::Picture: thing.rightHalf = state.rightHalf; break;
                case Churn::Visibility: thing.visible = state.visible; break;
            }
        }
    }

    ImGuiContext* context_;
    ImFont* font_ = nullptr;
    std::vector<Thing> things_;
    bool churns_;
    long frame_ = 0;
    double time_ = 0;
};

/// The counters that show the peer's output to be as large as the engine's.
void countDrawn(benchmark::State& state, const ImDrawData& drawn) {
    constexpr int kVerticesPerQuad = 4;
    int batches = 0;
    for (int index = 0; index < drawn.CmdListsCount; ++index) batches += drawn.CmdLists[index]->CmdBuffer.Size;
    state.counters["quads"] = static_cast<double>(drawn.TotalVtxCount / kVerticesPerQuad);
    state.counters["batches"] = static_cast<double>(batches);
}

void peerSceneFrame(benchmark::State& state) {
    Random random{1};
    PeerScene scene(movingScene(static_cast<int>(state.range(0)), kDesignSize, random), false);
    scene.frame();
    for (auto _ : state) benchmark::DoNotOptimize(scene.frame().CmdLists);
    countDrawn(state, scene.frame());
}
BENCHMARK(peerSceneFrame)->Name("Scene/PeerFrame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// `Scene/ChurnFrame` built by the peer: the same changes, drawn in full each frame as it draws everything.
void peerChurnFrame(benchmark::State& state) {
    Random random{1};
    PeerScene scene(movingScene(static_cast<int>(state.range(0)), kDesignSize, random), true);
    // The engine's scene is built with one frame drawn before its frames begin, and churns from its first frame.
    for (auto _ : state) benchmark::DoNotOptimize(scene.frame().CmdLists);
    while (scene.frameCount() % kChurnCycle != kChurnCycle - 1) scene.frame();
    countDrawn(state, scene.frame());
}
BENCHMARK(peerChurnFrame)->Name("Scene/PeerChurnFrame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
