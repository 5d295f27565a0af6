/*
 * Turns the manifests of the art folder into one plan of jobs. The palette file runs first, in the
 * plan's own scope, and the other manifests then run in scopes laid over it. An expander works
 * through the lines and hands lines of content back to `read`, which either starts a job or adds a
 * part to the job before it. Bad input ends the reading with an `ArtError`.
 */
#include "art_baker/manifest.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"
#include "base/paths.h"

namespace kingdom::art {
namespace {

constexpr std::string_view kPaletteFile = "palette.art";

constexpr std::pair<std::string_view, Job::Kind> kKinds[] = {
    {"picture", Job::Kind::Picture}, {"text", Job::Kind::Text},   {"sound", Job::Kind::Sound},
    {"sheet", Job::Kind::Sheet},     {"atlas", Job::Kind::Atlas}, {"font", Job::Kind::Font},
};

Job::Kind readKind(std::string_view word) {
    for (const auto& [name, kind] : kKinds) {
        if (name == word) return kind;
    }
    throw ArtError(fmt::format("\"{}\" is none of picture, text, sound, sheet, atlas, font and part", word));
}

/// "64x48", or "64x48:LEFT,TOP,WIDTH,HEIGHT".
Viewport readViewport(std::string_view word) {
    // Without a colon the view is the whole picture at one unit a pixel: "64x48" gives the view
    // 0,0,64,48. With "64x48:0,0,32,24" the same pixels show 32 by 24 units.
    const auto halves = split(word, ':');
    const auto size = split(halves.front(), 'x');
    const auto view = halves.size() == 2
                          ? split(halves.back(), ',')
                          : std::vector{std::string_view("0"), std::string_view("0"), size.front(), size.back()};
    // The counts are tested before anything is indexed. "64" alone splits into a single piece, so
    // `size[1]` would not exist.
    if (halves.size() <= 2 && size.size() == 2 && view.size() == 4) {
        const Viewport viewport{toInt(toNumber(size[0])), toInt(toNumber(size[1])), toNumber(view[0]),
                                toNumber(view[1]),        toNumber(view[2]),        toNumber(view[3])};
        const auto [shorter, longer] = std::minmax(viewport.width, viewport.height);
        if (shorter > 0 && longer <= kLongestSide && viewport.spanX > 0 && viewport.spanY > 0) return viewport;
    }
    throw ArtError(fmt::format("\"{}\" is no size; write WxH or WxH:LEFT,TOP,WIDTH,HEIGHT, at most {} a side", word,
                               kLongestSide));
}

// The ending is tested for pictures alone; other kinds may use whatever extension they like.
void checkPath(const Job& job) {
    const auto names = split(job.path, '/');
    if (!std::all_of(names.begin(), names.end(), isPlainPathComponent)) {
        throw ArtError(fmt::format("\"{}\" is not a plain relative path", job.path));
    }
    if (job.kind == Job::Kind::Picture && !job.path.ends_with(".png") && !job.path.ends_with(".jpg")) {
        throw ArtError("a picture's path ends in .png or .jpg");
    }
}

class ManifestReader {
public:
    // The callback holds `this`, so a reader has to stay where it was built and must not be copied
    // or moved.
    ManifestReader(const Sources& sources, Plan& plan)
        : plan_(plan),
          expander_(sources, plan.palette, gradients_,
                    [this](const Line& line, std::string_view text, const Scope& scope) { read(line, text, scope); }) {}

    void run(const Source& source, Scope& scope) { expander_.run(source.lines, scope); }

private:
    // Handles one line of content: the kind, the path, and then whatever that kind expects. "part"
    // is no kind of its own and is dealt with before `readKind`, which would refuse it.
    void read(const Line& line, std::string_view text, const Scope& scope) {
        const auto words = expander_.words(text, scope);
        // Comes after the expansion above, so that a gradient made there is noticed too.
        if (!gradients_.empty()) throw ArtError("a gradient can only be made in a template");
        if (words.size() < 2) throw ArtError("a path is missing");
        if (words[0] == "part") return addPart(readPart(std::span(words).subspan(1), line, scope));

        Job job{readKind(words[0]), &line, words[1]};
        const auto rest = std::span(words).subspan(2);
        if (job.kind == Job::Kind::Picture) {
            // Starts at the path, not after it, so a picture's path doubles as the name of its
            // single part.
            job.parts.push_back(readPart(std::span(words).subspan(1), line, scope));
        } else if (job.kind == Job::Kind::Text) {
            job.parts.push_back({.call = expander_.readCall(rest, line, scope)});
        } else if (job.kind == Job::Kind::Sound) {
            // `insert` keeps what is there, so of two assignments to one name the first holds.
            for (const std::string& word : rest) job.settings.insert(splitAssignment(word));
        } else if (!rest.empty()) {
            throw ArtError(fmt::format("write \"{} PATH\", and its parts on the following lines", words[0]));
        }
        addJob(std::move(job));
    }

    /// Reads "NAME SIZE TEMPLATE name=value ...". The template is offered the size of its view as `w` and `h`.
    Part readPart(std::span<const std::string> words, const Line& line, const Scope& scope) const {
        // Keeps `words[1]` and the `subspan(2)` below within range.
        if (words.size() < 3) throw ArtError("a size and a template must follow the name");
        Part part{words[0], readViewport(words[1]), expander_.readCall(words.subspan(2), line, scope)};
        // These are units of the drawing, not pixels: "64x48:0,0,32,24" offers w=32 and h=24. A
        // template can therefore be drawn at another resolution without change.
        part.call.offered["w"] = numberText(part.viewport.spanX);
        part.call.offered["h"] = numberText(part.viewport.spanY);
        return part;
    }

    // Joins the job read last, which is why the order of lines in a manifest matters. Names must
    // differ within a job, but two jobs may use the same one.
    void addPart(Part part) {
        if (plan_.jobs.empty() || !plan_.jobs.back().isPacked())
            throw ArtError("a part follows a sheet, atlas or font");
        std::vector<Part>& parts = plan_.jobs.back().parts;
        if (std::any_of(parts.begin(), parts.end(), [&part](const Part& other) { return other.name == part.name; })) {
            throw ArtError(fmt::format("there is a part \"{}\" already", part.name));
        }
        parts.push_back(std::move(part));
    }

    // Claims the job's outputs, so that no two jobs write the same file. A sheet "ui/main.plist"
    // also claims "ui/main.png", and a later picture of that path is refused with the place of the
    // sheet. The claims point at lines held by the `Sources`, which must outlive the reader.
    void addJob(Job job) {
        checkPath(job);
        for (const std::string& output : job.outputs()) {
            const auto [first, isNew] = claimed_.emplace(output, job.line);
            if (!isNew) throw ArtError(fmt::format("{} is baked by {} already", output, first->second->place()));
        }
        plan_.jobs.push_back(std::move(job));
    }

    Plan& plan_;
    // Declared before `expander_`, whose constructor is handed it: members are initialised in the
    // order of their declaration.
    Gradients gradients_;
    Expander expander_;
    StringMap<const Line*> claimed_;
};

}  // namespace

// "hud.plist" gives "hud.plist" and "hud.png". If the path has no dot, `rfind` gives `npos` and
// ".png" follows the whole path. `pack` relies on the picture being the last.
std::vector<std::string> Job::outputs() const {
    if (!isPacked()) return {path};
    return {path, path.substr(0, path.rfind('.')) + ".png"};
}

// The palette has to run before the rest, which look names up in it, and may be absent. The jobs
// come in the order of the files' paths, since `files` is a sorted map.
Plan readManifests(const Sources& sources) {
    Plan plan;
    ManifestReader reader(sources, plan);
    if (const auto palette = sources.files().find(kPaletteFile); palette != sources.files().end()) {
        reader.run(palette->second, plan.palette);
    }
    for (const auto& [name, source] : sources.files()) {
        if (!name.ends_with(".art") || name == kPaletteFile) continue;
        // A new scope for each manifest keeps the names it sets out of the next one.
        Scope scope{&plan.palette};
        reader.run(source, scope);
    }
    return plan;
}

}  // namespace kingdom::art
