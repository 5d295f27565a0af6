// The scene of Scene/Frame built by an immediate-mode library, for comparison: it is linked into the benchmarks only.
#include <imgui.h>

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "moving_scene.h"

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

/// The library's own state, as a program that draws with it keeps it: one context, with a font atlas made once and no
/// window, since building draw data needs none.
class PeerScene {
public:
    explicit PeerScene(std::vector<MovingThing> things) : context_(ImGui::CreateContext()), things_(std::move(things)) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = {kDesignSize.width, kDesignSize.height};
        io.DeltaTime = static_cast<float>(kFrameInterval);
        // As a renderer with 16-bit indices says it can take meshes of more than 65,536 vertices.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        ImFontConfig font;
        font.SizePixels = kLabelFontSize;
        font_ = io.Fonts->AddFontDefault(&font);
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.Fonts->SetTexID(kGlyphPage);
        for (MovingThing& thing : things_) {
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

    /// Works out where each thing stands now and draws it.
    const ImDrawData& frame() {
        time_ += kFrameInterval;
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        const float swing = swingAt(time_);
        for (const MovingThing& thing : things_) {
            const Vec2 at = thing.start + thing.way * swing;
            if (thing.label.empty()) {
                list.AddImage(kPicture, {at.x, at.y}, {at.x + kMovingPictureSide, at.y + kMovingPictureSide});
            } else {
                list.AddText(font_, kLabelFontSize, {at.x, at.y}, kOpaqueWhite, thing.label.data(),
                             thing.label.data() + thing.label.size());
            }
        }
        ImGui::Render();
        return *ImGui::GetDrawData();
    }

private:
    ImGuiContext* context_;
    ImFont* font_ = nullptr;
    std::vector<MovingThing> things_;
    double time_ = 0;
};

void peerSceneFrame(benchmark::State& state) {
    Random random{1};
    PeerScene scene(movingScene(static_cast<int>(state.range(0)), kDesignSize, random));
    scene.frame();

    for (auto _ : state) benchmark::DoNotOptimize(scene.frame().CmdLists);

    const ImDrawData& drawn = scene.frame();
    constexpr int kVerticesPerQuad = 4;
    int batches = 0;
    for (int index = 0; index < drawn.CmdListsCount; ++index) batches += drawn.CmdLists[index]->CmdBuffer.Size;
    state.counters["quads"] = static_cast<double>(drawn.TotalVtxCount / kVerticesPerQuad);
    state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(peerSceneFrame)->Name("Scene/PeerFrame")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
