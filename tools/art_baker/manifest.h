#pragma once

#include <string>
#include <vector>

#include "art_baker/expander.h"

namespace kingdom::art {

/// The longest side of a baked picture, packed or not: the most that phones draw.
inline constexpr int kLongestSide = 4096;

/// The size of a picture in pixels, and the rectangle of the drawing that fills it.
struct Viewport {
    int width = 0;
    int height = 0;
    double left = 0;
    double top = 0;
    double spanX = 0;
    double spanY = 0;
};

/// A whole picture, or one of those that are packed together.
struct Part {
    std::string name;
    Viewport viewport;
    Call call;
};

/// One thing to bake, as a line of a manifest asks for it.
struct Job {
    enum class Kind { Picture, Text, Sound, Sheet, Atlas, Font };

    Kind kind = Kind::Picture;
    const Line* line = nullptr;
    std::string path;
    std::vector<Part> parts;          ///< a picture or a text has one
    StringMap<std::string> settings;  ///< of a sound

    bool isPacked() const { return kind == Kind::Sheet || kind == Kind::Atlas || kind == Kind::Font; }
    /// `path`, then the picture beside it if the job packs one.
    std::vector<std::string> outputs() const;
};

/// What all manifests (the files that end in ".art") ask for.
struct Plan {
    Scope palette;
    std::vector<Job> jobs;
};

Plan readManifests(const Sources& sources);

}  // namespace kingdom::art
