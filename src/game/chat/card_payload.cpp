/*
 * Turns the text of chat cards into typed payloads. The JSON cards go through a Reader, which
 * parses the text once, hands out checked fields and remembers the first failure. Most functions
 * end in ifSound, so one bad field discards the whole payload, while an absent one just takes its
 * default. Two differ: readDeadline falls back to 0, and readInvitation expects a bare number
 * instead of an object.
 */
#include "game/chat/card_payload.h"

#include <cmath>

#include <fmt/core.h>

#include "base/number.h"
#include "base/string_tools.h"
#include "game/chat/chat_message.h"

namespace kingdom {
namespace {

constexpr int kMaxPayloadDepth = 8;
/// Beyond it a number is no id, amount or time stamp.
constexpr double kMaxNumber = 1e15;

/// Reads the fields of one payload and remembers whether all were sound. An absent field takes its default.
class Reader {
public:
    // parsed_ is declared before sound_ and so is initialised first, which root() depends on here.
    // Swapping the two members would read an unparsed value.
    explicit Reader(std::string_view msg) : parsed_(parseValue(msg, kMaxPayloadDepth)), sound_(root().isObject()) {}

    ValueView root() const { return parsed_.view(); }
    const ParsedValue& parsed() const { return parsed_; }
    void require(bool condition) { sound_ = sound_ && condition; }

    double number(std::string_view key, double fallback = 0) { return numberOf(root()[key], fallback); }
    double numberOf(ValueView field, double fallback = 0) {
        if (!field.exists()) return fallback;
        const auto number = field.looseNumber();
        if (!number || std::abs(*number) > kMaxNumber) {
            require(false);
            return fallback;
        }
        // After an earlier failure even a good number gives way to the fallback, so no caller
        // works on half of a bad payload.
        return sound_ ? *number : fallback;
    }
    /// A number or a text, as it is. An absent one is 0.
    AnyValue scalar(std::string_view key) {
        const ValueView field = root()[key];
        if (!field.exists()) return {};
        const auto number = field.number();
        // A text passes whatever it holds; only a real number is held to the limit.
        require(field.text() || (number && std::abs(*number) <= kMaxNumber));
        return sound_ ? AnyValue(field) : AnyValue();
    }
    std::string text(std::string_view key) {
        require(!root()[key].exists() || root()[key].text());
        return root()[key].textOr("");
    }

    template <class Payload>
    std::optional<Payload> ifSound(Payload payload) const {
        return sound_ ? std::optional(std::move(payload)) : std::nullopt;
    }

private:
    ParsedValue parsed_;
    bool sound_;
};

struct Cube {
    int x = 0;
    int y = 0;
    int z = 0;
};

// "1_-3_2" gives {1, -3, 2}; "1_2" has too few axes and "1.5_0_0" a fraction, so both give
// nothing.
std::optional<Cube> cubeKeyToV2(std::string_view key) {
    std::vector<int> axes;
    for (const std::string_view piece : split(key, '_')) {
        const auto number = parseNumber(piece);
        if (!number || *number != toInt(*number)) return std::nullopt;
        axes.push_back(toInt(*number));
    }
    return axes.size() == 3 ? std::optional(Cube{axes[0], axes[1], axes[2]}) : std::nullopt;
}

// The floor matters for odd negative y: with y = -3 and z = 2 it gives -2, hence "(0,-3)", where
// integer division would give -1 and the wrong cell. x plays no part.
std::string cubeToRowCol(const Cube& cube) {
    return fmt::format("({},{})", toInt64(-std::floor(cube.y / 2.0) - cube.z), cube.y);
}

}  // namespace

std::optional<EnvelopePayload> readEnvelope(std::string_view msg) {
    Reader reader(msg);
    EnvelopePayload envelope{reader.scalar("key"), reader.number("status") == static_cast<int>(EnvelopeStatus::UsedUp)};
    const ValueView claims = reader.root()["content"];
    reader.require(!claims.exists() || claims.isList());
    for (const ValueView claim : claims.items()) envelope.claimants.push_back(reader.numberOf(claim["id"]));
    return reader.ifSound(std::move(envelope));
}

std::optional<ClaimLogPayload> readClaimLog(std::string_view msg) {
    Reader reader(msg);
    // The braces finish all three reads before ifSound looks at the flag.
    return reader.ifSound(
        ClaimLogPayload{shownText(reader.text("fname")), reader.number("num"), reader.number("count")});
}

std::optional<MapSharePayload> readMapShare(std::string_view msg) {
    Reader reader(msg);
    MapSharePayload share{.time = reader.number("time")};
    const std::string key = reader.text("x_y_z");
    if (const auto cube = cubeKeyToV2(key)) {
        share.x_y_z = fmt::format("{}_{}_{}", cube->x, cube->y, cube->z);
        share.position = cubeToRowCol(*cube);
    } else {
        // An absent or empty key is sound and leaves both strings empty; any other key that is no
        // cube fails the card.
        reader.require(key.empty());
    }
    return reader.ifSound(std::move(share));
}

std::optional<ChildPayload> readChild(std::string_view msg) {
    Reader reader(msg);
    // Only its presence is checked here; the value travels on inside whole.
    reader.require(reader.root()["cpoto"].exists());
    ChildPayload child{.name = shownName(reader.text("name")),
                       .sex = reader.number("sex"),
                       .honor = toInt(reader.number("honor", 1)),
                       .uid = reader.number("uid"),
                       .id = reader.number("id"),
                       .whole = reader.parsed()};
    for (const char* attribute : {"e1", "e2", "e3", "e4"}) child.total += reader.number(attribute);
    return reader.ifSound(std::move(child));
}

double readDeadline(std::string_view msg) {
    return Reader(msg).number("timeOut");
}

std::optional<double> readInvitation(std::string_view msg) {
    const auto id = parseNumber(msg);
    return id && *id >= 1 && *id <= kMaxNumber && *id == std::floor(*id) ? id : std::nullopt;
}

}  // namespace kingdom
