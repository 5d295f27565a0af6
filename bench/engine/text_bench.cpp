#include <array>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/text/text_layout.h"
#include "support/engine/stage.h"

namespace kingdom {
namespace {

/// A chat page's messages, as players of several countries write them, wrapped in a row's width.
constexpr std::array<std::string_view, 12> kMessages = {
    "Good morning!",
    "Who is coming to my feast tonight? There is room for ten.",
    "今晚谁来赴我的宴会？城门口见，别迟到了。",
    "Кто идёт на турнир? Нужны ещё двое всадников.",
    "Well fought 👍🏽 see you at the next tourney",
    "مرحبا بكم في المملكة، الساعة 10 في القلعة",
    "Chúc mừng năm mới! Hẹn gặp lại ở lâu đài.",
    "🇩🇪 🇫🇷 👨‍👩‍👧 ❤️ thanks for the gifts",
    "שלום לכולם, מי מצטרף למסע?",
    "Wir brauchen mehr Getreide für den Winter.",
    "สวัสดีครับ ทุกคน",
    "नमस्ते, आज रात दावत है",
};
constexpr float kRowWidth = 520;
/// A narrow column, such as a side panel's, in which most messages take several lines.
constexpr float kColumnWidth = 160;
constexpr float kMessageSize = 22;

/// A screen's labels: titles, buttons, names and figures, each on one line.
constexpr std::array<std::string_view, 16> kLabels = {
    "Treasury", "Level 42", "Upgrade", "Close",     "12,480",   "Lord Aldric", "Power 1,204,330", "Rank 7",
    "Recruit",  "Forge",    "Market",  "Gold x250", "08:12:55", "Collect",     "Barracks",        "VIP 3",
};
constexpr float kLabelSize = 26;

void layOutAll(benchmark::State& state, std::span<const std::string_view> texts, float size, float wrapWidth) {
    Stage stage;
    Font& font = stage.director.fonts().font("");
    std::vector<TextLayout> layouts(texts.size());
    for (auto _ : state) {
        // Each pass lays out fresh texts, as a page of new rows or a newly opened screen does.
        for (std::size_t index = 0; index < texts.size(); ++index) {
            layouts[index] = TextLayout{};
            const TextRun run{.text = texts[index], .font = &font, .size = size};
            layouts[index].build({&run, 1}, {.wrapWidth = wrapWidth});
            benchmark::DoNotOptimize(layouts[index].glyphs.data());
        }
    }
    state.counters["texts"] = static_cast<double>(texts.size());
}

void chatLayout(benchmark::State& state) {
    layOutAll(state, kMessages, kMessageSize, kRowWidth);
}
BENCHMARK(chatLayout)->Name("Text/Layout/chat")->Unit(benchmark::kMicrosecond);

void wrappedChatLayout(benchmark::State& state) {
    layOutAll(state, kMessages, kMessageSize, kColumnWidth);
}
BENCHMARK(wrappedChatLayout)->Name("Text/Layout/chat-column")->Unit(benchmark::kMicrosecond);

void labelsLayout(benchmark::State& state) {
    layOutAll(state, kLabels, kLabelSize, 0);
}
BENCHMARK(labelsLayout)->Name("Text/Layout/labels")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
