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

/// The variable part of a path: a number, a name or nothing. A number is written out when it is whole and not below
/// 0, and a name when it is one plain name; anything else (2.5, -1, "../save") takes a name that no file has.
class ArtId {
public:
    ArtId() = default;
    ArtId(std::nullopt_t) {}
    template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
    ArtId(Number number) : text_(written(static_cast<double>(number))) {}
    /// A text that reads as a number counts as that number, unless it is digits alone, which stand as written.
    ArtId(std::string_view text);
    ArtId(const std::string& text) : ArtId(std::string_view(text)) {}
    ArtId(const char* text) : ArtId(std::string_view(text)) {}
    template <class T>
    ArtId(const std::optional<T>& id) : ArtId(id ? ArtId(*id) : ArtId()) {}

    bool exists() const { return !text_.empty(); }
    const std::string& text() const { return text_; }
    /// 0 for nothing, and for a text that is no number.
    double number() const { return parseNumber(text_).value_or(0); }

    /// Whether it can name a picture as an id does: a positive whole number, given as a number or in digits.
    bool isId() const;
    /// Itself when it is an id; else a name that no file has, as an id that the art lacks would give.
    ArtId asId() const { return isId() ? *this : unnamed(); }

private:
    static std::string written(double number);
    static ArtId unnamed();

    std::string text_;
};

std::string artPath(std::string_view pattern, const ArtId& first = {}, const ArtId& second = {});

struct FixedPath {
    std::string_view pattern;
    std::string operator()() const { return artPath(pattern); }
};

struct PairPath {
    std::string_view pattern;
    std::string operator()(const ArtId& first, const ArtId& second) const { return artPath(pattern, first, second); }
};

inline constexpr FixedPath getDefaultIconUrl{"material/material63.png"};

/// The path of a small number from 0 (a digit, a level) or of a name.
struct PlainPath {
    std::string_view pattern;
    std::string operator()(const ArtId& part) const { return artPath(pattern, part); }
};

/// Whether `id`, of a thing that the shipped table `table` lists by `key`, is one that only a server newer than the
/// client knows: the table has no row of it, and no picture lies at `path`. Such a thing takes its kind's
/// placeholder, which is no fault; the first time for each it is logged as a warning. A thing that the table lists
/// keeps its own path, so that a picture missing from the shipped content stays a fault.
bool isNewerThanContent(std::string_view table, std::string_view key, const ArtId& id, std::string_view path);

/// The path of an id, as most entries are. Where a shipped table lists the things, as "hero" lists heroes by
/// "heroid", one that is newer than the content (`isNewerThanContent`) takes the picture of 0, its kind's placeholder
/// (a hero's silhouette).
struct IdPath {
    std::string_view pattern;
    std::string_view table = {};
    std::string_view key = {};
    std::string operator()(const ArtId& id) const;
};

/// What is not an id gives the default item icon, and so does an item that is newer than `table`, where one is
/// named.
struct ItemPath {
    std::string_view pattern;
    std::string_view table = {};
    std::string_view key = {};
    std::string operator()(const ArtId& id = {}) const;
};

/// What is not an id counts as 1.
struct UnionPath {
    std::string_view pattern;
    std::string operator()(const ArtId& id = {}) const;
};

/// What is not an id counts as 0, the mount that is shown when none is named.
struct MountPath {
    std::string_view pattern;
    std::string operator()(const ArtId& id = {}) const;
};

/// A frame whose file is missing, or what is not an id, gives frame 0.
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
