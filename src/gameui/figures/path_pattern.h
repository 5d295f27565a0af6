#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/number.h"

/// The kinds of entry in the catalogue of art paths. Each is called like a function, and puts its arguments in the
/// place of the "{}" of its pattern, which starts below the art root.
namespace kingdom::UICommon {

inline constexpr std::string_view kArtRoot = "assetsRes/res/";

/// The variable part of a path: a number, a text or nothing.
class ArtId {
public:
    ArtId() = default;
    ArtId(std::nullopt_t) {}
    template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
    ArtId(Number number) : text_(numberText(static_cast<double>(number))) {}
    /// A text that is not one plain name becomes one that names no file.
    ArtId(std::string_view text);
    ArtId(const std::string& text) : ArtId(std::string_view(text)) {}
    ArtId(const char* text) : ArtId(std::string_view(text)) {}
    template <class T>
    ArtId(const std::optional<T>& id) : ArtId(id ? ArtId(*id) : ArtId()) {}

    bool exists() const { return !text_.empty(); }
    const std::string& text() const { return text_; }
    /// 0 for nothing, and for a text that is no number.
    double number() const { return parseNumber(text_).value_or(0); }

private:
    std::string text_;
};

std::string artPath(std::string_view pattern, const ArtId& first = {}, const ArtId& second = {});

struct FixedPath {
    std::string_view pattern;
    std::string operator()() const { return artPath(pattern); }
};

struct IdPath {
    std::string_view pattern;
    std::string operator()(const ArtId& id) const { return artPath(pattern, id); }
};

struct PairPath {
    std::string_view pattern;
    std::string operator()(const ArtId& first, const ArtId& second) const { return artPath(pattern, first, second); }
};

inline constexpr FixedPath getDefaultIconUrl{"material/material63.png"};

/// No id gives the default item icon.
struct ItemPath {
    std::string_view pattern;
    std::string operator()(const ArtId& id = {}) const;
};

/// No id, or one of 0 or less, counts as 1.
struct UnionPath {
    std::string_view pattern;
    std::string operator()(const ArtId& id = {}) const;
};

/// No id counts as 0.
struct MountPath {
    std::string_view pattern;
    std::string operator()(const ArtId& id = {}) const;
};

/// A frame whose file is missing gives frame 0.
struct FramePath {
    std::string_view pattern;
    std::string operator()(const ArtId& id) const;
};

/// Sex 1 is a boy and 2 a girl, each with a folder of its own; any other gives the empty text.
struct ChildPath {
    std::string_view folder;
    std::string operator()(const ArtId& id, double sex) const;
};

}  // namespace kingdom::UICommon
