#include "game/chat/chat_message.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/clocks.h"
#include "base/number.h"
#include "base/string_tools.h"
#include "base/utf8.h"
#include "engine/backend/marks.h"
#include "engine/backend/segments.h"
#include "engine/director.h"
#include "gameui/common/formats.h"
#include "gameui/kit/tools.h"
#include "services/time_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr std::string_view kBigFaceOpening = "#A[";
constexpr std::size_t kMaxFaceDigits = 2;
// In characters. A translation may be much longer than what was typed.
constexpr std::size_t kMaxName = 24;
constexpr std::size_t kMaxText = 4 * kInputMax;
constexpr double kLatestStamp = 253'402'214'400;  // the end of the year 9999

/// ASCII has no marks, nothing that steers and no noncharacter, and is one character a byte: most names and messages
/// are such, and pass the checks below as they are, which a row then need not make.
bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool isPrintableAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char byte) { return byte >= ' ' && byte <= '~'; });
}

}  // namespace

int ChatMessage::kind() const {
    return toInt(record->type);
}

bool ChatMessage::isEnvelope() const {
    return kind() >= ChatKind::envelope && kind() <= ChatKind::envelopeClaimed;
}

std::string shownName(std::string_view name) {
    if (name.size() <= kMaxName && isPrintableAscii(name)) return std::string(name);
    return tools::filterSpecChars(utf8::repaired(segments::wholeLetters(name, kMaxName)));
}

std::string shownText(std::string_view text) {
    if (text.size() <= kMaxText && isAscii(text)) return std::string(text);
    // Line breaks and tabs stay in a message; what steers it or has no glyph goes.
    constexpr auto unseen = [](char32_t code) { return utf8::isSteering(code) || utf8::isNoncharacter(code); };
    return utf8::without(utf8::repaired(segments::wholeClusters(segments::withFewMarks(text), kMaxText)), unseen);
}

std::string bigFaceCode(double id) {
    return fmt::format("{}{}]", kBigFaceOpening, numberText(id));
}

std::optional<std::string_view> checkBigFace(std::string_view text) {
    if (!text.starts_with(kBigFaceOpening) || !text.ends_with(']')) return std::nullopt;
    const std::string_view inside = text.substr(kBigFaceOpening.size(), text.size() - kBigFaceOpening.size() - 1);
    if (inside.empty() || inside.size() > kMaxFaceDigits) return std::nullopt;
    return inside;
}

std::optional<int> bigFaceIn(std::string_view text) {
    std::optional<int> face;
    for (const std::string_view word : split(text, ' ')) {
        const auto inside = checkBigFace(word);
        if (inside && UICommon::checkNum(*inside)) face = toInt(parseNumber(*inside).value_or(0));
    }
    return face;
}

std::string emojiPath(std::string_view digits) {
    return fmt::format("res/emoji/{}.png", digits);
}

std::string bigFacePath(double id) {
    return fmt::format("res/faceEmoji/{}.png", numberText(id));
}

std::string showTimeStamp2(double time) {
    const Clocks& clocks = dorv().director().clocks();
    time = std::clamp(time, 0.0, kLatestStamp);
    const bool today = clocks.localDate(time, "%Y-%m-%d") == dorv().getProxy<TimeProxy>().today();
    return clocks.localDate(time, today ? "%H:%M" : "%Y-%m-%d %H:%M");
}

}  // namespace kingdom
