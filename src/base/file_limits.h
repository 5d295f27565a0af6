#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kingdom {

/// The kinds of file that the client and the built-in server read, each with the most bytes that a sound one could
/// hold. A file far larger than that is damage, as one that fails its check is: it is refused from its size before
/// anything of it is read, so that no file, however large, makes a start hang or eat the memory.
///
/// Each limit leaves a margin of ten to a hundred times over the largest file of its kind that ships, or that a
/// long-played game could hold, whichever is larger. docs/content.md lists them with their reasons.
enum class FileKind {
    Save,       ///< the built-in server's `server/<scenario>.json`
    Scenario,   ///< a part of a starting state, which may hold as much as a save
    Settings,   ///< `store.json`: flags, numbers and short texts by key
    Texts,      ///< a text catalogue of one locale
    Table,      ///< a module of configuration tables
    Layout,     ///< a screen's layout
    Animation,  ///< skeletons, their atlases, sprite sheets and particle files
    Picture,    ///< PNG and JPEG
    Sound,      ///< effects, which are decoded whole, and music
    Font,       ///< a face or a bitmap font of one's own
    Shader,     ///< a vertex or fragment program's source
    Levels,     ///< the stickman's level grids
    Download,   ///< what the built-in server hands out for download
};

struct FileLimit {
    FileKind kind;
    std::string_view name;  ///< for messages: "a save"
    std::uintmax_t mostBytes;
};

inline constexpr std::uintmax_t kMebibyte = 1 << 20;

inline constexpr std::array kFileLimits{
    // A played veteran's save is 57 KB; one with every hero, wife, item and page of mail 1 to 3 MB. A scenario holds
    // what a save holds.
    FileLimit{FileKind::Save, "a save", 32 * kMebibyte},
    FileLimit{FileKind::Scenario, "a scenario", 32 * kMebibyte},
    // Under 1 KB as played; keys by account and by day keep it to tens of KB even on a device of many accounts.
    FileLimit{FileKind::Settings, "the settings", 1 * kMebibyte},
    // 64 KB the largest that ships; all the texts of a large game in one locale are 1 to 2 MB.
    FileLimit{FileKind::Texts, "a text catalogue", 16 * kMebibyte},
    // 3.4 MB the largest that ships (the campaign's stages).
    FileLimit{FileKind::Table, "a module of tables", 64 * kMebibyte},
    // 10 KB the largest that ships; a screen of a few hundred nodes is some 200 KB.
    FileLimit{FileKind::Layout, "a layout", 4 * kMebibyte},
    // 17 KB the largest skeleton that ships; a figure with many animations is a few hundred KB.
    FileLimit{FileKind::Animation, "an animation", 16 * kMebibyte},
    // 445 KB the largest that ships; a background or an atlas 2048 pixels a side is 1 to 4 MB.
    FileLimit{FileKind::Picture, "a picture", 32 * kMebibyte},
    // 62 KB the largest that ships; a piece of music of a few minutes is 4 to 8 MB. Effects are decoded whole.
    FileLimit{FileKind::Sound, "a sound", 64 * kMebibyte},
    // 2 KB the largest bitmap font that ships; a face of all the Chinese, Japanese and Korean characters is 20 to
    // 27 MB.
    FileLimit{FileKind::Font, "a font", 256 * kMebibyte},
    // 1 KB the largest that ships; a long program is some 20 KB.
    FileLimit{FileKind::Shader, "a shader", 1 * kMebibyte},
    // 17 KB for the 64 levels that ship; a thousand levels would be some 300 KB.
    FileLimit{FileKind::Levels, "the levels", 4 * kMebibyte},
    // 215 KB the largest that ships; the client takes no answer over 32 MB.
    FileLimit{FileKind::Download, "a download", 32 * kMebibyte},
};

constexpr const FileLimit& limitOf(FileKind kind) {
    return kFileLimits[static_cast<std::size_t>(kind)];
}

static_assert(
    [] {
        for (std::size_t index = 0; index < kFileLimits.size(); ++index) {
            if (static_cast<std::size_t>(kFileLimits[index].kind) != index) return false;
        }
        return true;
    }(),
    "the limits stand in the order of their kinds");

}  // namespace kingdom
