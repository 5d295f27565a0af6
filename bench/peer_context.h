#pragma once
// What every peer of the benchmarks keeps of the immediate-mode library: linked into the benchmarks only.
#include <imgui.h>

#include "engine/geometry.h"

namespace kingdom {

/// The library's own state, as a program that draws with it keeps it: one context with no window, since building
/// draw data needs none. `addFonts` adds what the peer writes with before the font atlas is made, once.
template <typename AddFonts>
ImGuiContext* makePeerContext(Size canvas, double frameInterval, AddFonts&& addFonts) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = {canvas.width, canvas.height};
    io.DeltaTime = static_cast<float>(frameInterval);
    // As a renderer with 16-bit indices says it can take meshes of more than 65,536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    addFonts(*io.Fonts);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return context;
}

inline ImGuiContext* makePeerContext(Size canvas, double frameInterval) {
    return makePeerContext(canvas, frameInterval, [](ImFontAtlas&) {});
}

}  // namespace kingdom
