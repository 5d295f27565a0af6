/*
 * Carries out the function calls of template expressions, taking strings and returning a string.
 * callFunction looks for the name among the gradients first and then in kFunctions, where it
 * checks the number of arguments before the call. Colour functions turn text into channels,
 * calculate in doubles and go back through fromColour, which rounds and limits. Gradient functions
 * also store an SVG element in the caller's map and return a reference to it. Random choices
 * depend on their arguments alone, so repeated runs give the same picture.
 */
#include "art_baker/functions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>

#include <fmt/core.h>

#include "base/number.h"
#include "base/random.h"

namespace kingdom::art {
namespace {

using Arguments = std::span<const std::string>;
using Colour = std::array<double, 4>;  // red, green, blue and alpha, 0 to 255

// Also the number of colour channels: loops that stop before it leave the alpha alone.
constexpr std::size_t kAlpha = 3;
constexpr double kFull = 255;
constexpr std::size_t kMany = 1000;

// Lights lean to warm and shadows to cool, which keeps shaded colours from turning grey.
constexpr Colour kSunlight{255, 252, 240, kFull};
constexpr Colour kShadow{22, 12, 30, kFull};

// Takes #rgb, #rrggbb and #rrggbbaa; without the last pair the colour is opaque. The length is
// checked before the loop, which keeps the channel index within the array.
Colour toColour(std::string_view text) {
    const std::size_t digits = text.size() == 4 ? 1 : 2;
    bool valid = text.starts_with('#') && (text.size() == 4 || text.size() == 7 || text.size() == 9);
    Colour colour{0, 0, 0, kFull};
    for (std::size_t channel = 0; valid && 1 + channel * digits < text.size(); ++channel) {
        const char* start = text.data() + 1 + channel * digits;
        unsigned value = 0;
        // Comparing the end pointer ensures that every digit was read, since from_chars would
        // accept the first half of "f?".
        valid = std::from_chars(start, start + digits, value, 16).ptr == start + digits;
        // Doubles a single digit: in #f80 the f becomes 255 and the 8 becomes 136, as in #ff8800.
        colour[channel] = digits == 1 ? value * 0x11 : value;
    }
    if (!valid) throw ArtError(fmt::format("\"{}\" is not a colour; write #rrggbb, or $name for the palette's", text));
    return colour;
}

std::string fromColour(const Colour& colour) {
    // Limits here, so the calculations before may overshoot the range freely. The alpha pair is
    // written only when the colour is not fully opaque.
    const auto byte = [&colour](std::size_t channel) { return std::lround(std::clamp(colour[channel], 0.0, kFull)); };
    const std::string opaque = fmt::format("#{:02x}{:02x}{:02x}", byte(0), byte(1), byte(2));
    return colour[kAlpha] >= kFull ? opaque : fmt::format("{}{:02x}", opaque, byte(kAlpha));
}

// A share of 0 keeps the first colour and 1 gives the second; #000000 and #ffffff at 0.5 give
// #808080. The alpha stays that of the first colour.
std::string mix(std::string_view from, const Colour& to, std::string_view share) {
    Colour colour = toColour(from);
    const double weight = toNumber(share);
    for (std::size_t channel = 0; channel < kAlpha; ++channel)
        colour[channel] = std::lerp(colour[channel], to[channel], weight);
    return fromColour(colour);
}

std::string withAlpha(Arguments arguments) {
    Colour colour = toColour(arguments[0]);
    // Replaces the alpha instead of scaling it: #ff0000 with 0.5 becomes #ff000080.
    colour[kAlpha] = kFull * toNumber(arguments[1]);
    return fromColour(colour);
}

double radians(std::string_view degrees) {
    return toNumber(degrees) * std::numbers::pi / 180;
}

/// Turns the colour about the grey axis.
std::string turnHue(Arguments arguments) {
    const Colour from = toColour(arguments[0]);
    const double cosine = std::cos(radians(arguments[1]));
    const double sine = std::sin(radians(arguments[1])) * std::numbers::inv_sqrt3;
    const double grey = (from[0] + from[1] + from[2]) / 3;
    // The results go into a copy because each channel is calculated from all three old ones. The
    // copy also carries the alpha over.
    Colour turned = from;
    for (std::size_t channel = 0; channel < kAlpha; ++channel) {
        // Scales the distance from grey by the cosine and adds the difference of the other two
        // channels by the sine. Red turned by 120 degrees becomes green: its second channel is 85
        // + 42.5 + 127.5 = 255. Greys do not change.
        turned[channel] =
            grey + (from[channel] - grey) * cosine + (from[(channel + 2) % 3] - from[(channel + 1) % 3]) * sine;
    }
    return fromColour(turned);
}

/// The members of all the lists.
std::vector<std::string_view> members(Arguments lists) {
    // The views point into the arguments, so a chosen member must be copied before it is returned.
    std::vector<std::string_view> all;
    for (const std::string& list : lists) {
        for (const std::string_view member : split(list, ',')) all.push_back(member);
    }
    return all;
}

std::string pick(Arguments arguments) {
    const auto choices = members(arguments.subspan(1));
    // Counts from 1 and wraps at both ends: with three choices, 4 gives the first and 0 the third.
    // The floored remainder keeps the index from going negative.
    const double index = flooredMod(std::floor(toNumber(arguments[0])) - 1, static_cast<double>(choices.size()));
    return std::string(choices[static_cast<std::size_t>(index)]);
}

// Starts a new generator for each call, so a result does not depend on how many were drawn before
// it.
double chance(std::string_view seed) {
    return Random(hashText(seed)).unit();
}

std::string any(Arguments arguments) {
    const auto choices = members(arguments.subspan(1));
    // The choices are part of the seed, so that one id picks independently from different lists.
    const double share = chance(arguments[0] + arguments[1]);
    // Scales the share to an index and cuts off the fraction: 0.6 of four choices is 2.4, so the
    // third. This needs a share below 1.
    return std::string(choices[static_cast<std::size_t>(share * static_cast<double>(choices.size()))]);
}

std::string randomNumber(Arguments arguments) {
    // The bounds are part of the seed, so one id gives unrelated shares for different ranges.
    const double share = chance(fmt::format("{} {} {}", arguments[0], arguments[1], arguments[2]));
    return fromNumber(std::lerp(toNumber(arguments[1]), toNumber(arguments[2]), share));
}

std::string padded(Arguments arguments) {
    // Fills with zeros on the left, so 7 at width 3 becomes 007; longer text is not cut. The clamp
    // matters because fmt refuses a negative width.
    return fmt::format("{:0>{}}", arguments[0], std::clamp(toInt(toNumber(arguments[1])), 1, 20));
}

// Counts bytes from 1, and a position outside the text gives an empty result, not an error.
std::string character(Arguments arguments) {
    const int index = toInt(toNumber(arguments[1])) - 1;
    return index >= 0 && index < std::ssize(arguments[0]) ? arguments[0].substr(index, 1) : "";
}

/// The corners of a star about the origin, its first tip at the top.
std::string star(Arguments arguments) {
    // Each tip is followed by an inner corner, hence twice the number. The clamp keeps the shape
    // and the length of the text within bounds.
    const int corners = 2 * std::clamp(toInt(toNumber(arguments[0])), 2, 360);
    std::string points;
    for (int corner = 0; corner < corners; ++corner) {
        // Even corners take the second argument as radius and odd ones the third.
        const double radius = toNumber(arguments[1 + corner % 2]);
        const double angle = 2 * std::numbers::pi * corner / corners;
        // The y axis of SVG points down, so the minus puts the first tip at the top: with an outer
        // radius of 10 it is 0.00,-10.00.
        points += fmt::format("{:.2f},{:.2f} ", radius * std::sin(angle), -radius * std::cos(angle));
    }
    return points;
}

// The functions index their arguments without checking, so fewest must cover each index that call
// uses.
struct Function {
    std::string_view name;
    std::size_t fewest;
    std::size_t most;
    std::string (*call)(Arguments);
};

// A name that is also a gradient kind would never be reached here, since callFunction tries those
// first.
constexpr Function kFunctions[] = {
    {"light", 2, 2, [](Arguments a) { return mix(a[0], kSunlight, a[1]); }},
    {"dark", 2, 2, [](Arguments a) { return mix(a[0], kShadow, a[1]); }},
    {"mix", 3, 3, [](Arguments a) { return mix(a[0], toColour(a[1]), a[2]); }},
    {"hue", 2, 2, turnHue},
    {"alpha", 2, 2, withAlpha},
    {"pick", 2, kMany, pick},
    {"any", 2, kMany, any},
    {"rand", 3, 3, randomNumber},
    {"pad", 2, 2, padded},
    {"char", 2, 2, character},
    {"len", 1, 1, [](Arguments a) { return std::to_string(a[0].size()); }},
    {"star", 3, 3, star},
    {"sin", 1, 1, [](Arguments a) { return fromNumber(std::sin(radians(a[0]))); }},
    {"cos", 1, 1, [](Arguments a) { return fromNumber(std::cos(radians(a[0]))); }},
    {"floor", 1, 1, [](Arguments a) { return fromNumber(std::floor(toNumber(a[0]))); }},
    {"abs", 1, 1, [](Arguments a) { return fromNumber(std::abs(toNumber(a[0]))); }},
    {"min", 2, 2, [](Arguments a) { return fromNumber(std::min(toNumber(a[0]), toNumber(a[1]))); }},
    {"max", 2, 2, [](Arguments a) { return fromNumber(std::max(toNumber(a[0]), toNumber(a[1]))); }},
};

struct GradientKind {
    std::string_view name;
    std::string_view element;
    std::string_view geometry;
};

// litGradient takes the first entry by its index, so "down" must stay in front.
constexpr GradientKind kGradientKinds[] = {
    {"down", "linearGradient", R"(x1="0%" y1="0%" x2="0%" y2="100%")"},
    {"across", "linearGradient", R"(x1="0%" y1="0%" x2="100%" y2="0%")"},
    {"slant", "linearGradient", R"(x1="0%" y1="0%" x2="100%" y2="100%")"},
    {"radial", "radialGradient", R"(cx="50%" cy="50%" r="50%")"},
};

/// The colours are spread evenly; a number before a colour places it.
std::string gradientStops(Arguments arguments) {
    // Whatever is not a number counts as a colour. Requiring two also keeps the division by
    // colours - 1 below from being one by zero.
    const auto colours = std::count_if(arguments.begin(), arguments.end(), [](auto& a) { return !parseNumber(a); });
    if (colours < 2) throw ArtError("a gradient needs two colours");
    std::string stops;
    int index = 0;
    std::optional<double> placed;
    for (const std::string& argument : arguments) {
        if (const auto offset = parseNumber(argument)) {
            // Holds for the next colour only. In #000, 0.2, #888, #fff the stops lie at 0, 0.2 and
            // 1, because a placed colour still uses up its turn in the even spread.
            placed = offset;
            continue;
        }
        const Colour colour = toColour(argument);
        // The alpha goes into stop-opacity, so the colour itself is written opaque.
        stops += fmt::format(R"(<stop offset="{:.4f}" stop-color="{}" stop-opacity="{:.3f}"/>)",
                             placed.value_or(index / static_cast<double>(colours - 1)),
                             fromColour({colour[0], colour[1], colour[2], kFull}), colour[kAlpha] / kFull);
        placed.reset();
        ++index;
    }
    return stops;
}

std::string gradient(const GradientKind& kind, Arguments arguments, Gradients& gradients) {
    const std::string stops = gradientStops(arguments);
    // The id follows from the kind and the stops, so asking for the same gradient again yields the
    // same entry instead of a second one.
    const std::string id = fmt::format("{}{:x}", kind.name, hashText(stops));
    gradients[id] = fmt::format(R"(<{0} id="{1}" {2}>{3}</{0}>)", kind.element, id, kind.geometry, stops);
    return fmt::format("url(#{})", id);
}

/// One colour as it looks in light from above.
std::string litGradient(const std::string& colour, Gradients& gradients) {
    // Without positions the three shades land at 0, 0.5 and 1: lightened at the top, the colour
    // itself in the middle, darkened at the bottom.
    const std::string shades[] = {mix(colour, kSunlight, "0.32"), colour, mix(colour, kShadow, "0.24")};
    return gradient(kGradientKinds[0], shades, gradients);
}

}  // namespace

std::string callFunction(std::string_view name, const std::vector<std::string>& arguments, Gradients& gradients) {
    if (name == "lit" && arguments.size() == 1) return litGradient(arguments.front(), gradients);
    for (const GradientKind& kind : kGradientKinds) {
        if (kind.name == name) return gradient(kind, arguments, gradients);
    }
    for (const Function& function : kFunctions) {
        if (function.name != name) continue;
        if (arguments.size() >= function.fewest && arguments.size() <= function.most) return function.call(arguments);
        throw ArtError(fmt::format("{}() takes {} arguments, not {}", name, function.fewest, arguments.size()));
    }
    throw ArtError(fmt::format("there is no function {}()", name));
}

std::string fromNumber(double number) {
    constexpr double kSteps = 10000;
    // Rounding also hides binary residue, so 0.1 + 0.2 == 0.3 holds although the operator compares
    // texts.
    return numberText(std::round(number * kSteps) / kSteps + 0.0);  // adding 0 turns -0 into 0
}

std::uint64_t hashText(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325;
    // The cast keeps bytes above 127 equal whether char is signed or not. Overflow wraps, as the
    // algorithm expects; any change here alters the random choices and the gradient ids.
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3;
    return hash;
}

}  // namespace kingdom::art
