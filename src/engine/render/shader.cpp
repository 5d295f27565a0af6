/*
 * Keeps input values by name on each shader, and shares programs between shaders through one map.
 * Programs given as text are keyed by the caller's name, those from files by their two paths
 * joined.
 */
#include "engine/render/shader.h"

#include <algorithm>

#include "base/log.h"
#include "engine/backend/renderer.h"
#include "engine/director.h"
#include "engine/files.h"

namespace kingdom {

void Shader::set(std::string_view name, std::initializer_list<float> values) {
    auto found = std::find_if(inputs_.begin(), inputs_.end(), [&](const NamedInput& own) { return own.name == name; });
    // Adding a name may move the stored inputs, so a pointer from `input` does not outlast it.
    NamedInput& entry = found != inputs_.end() ? *found : inputs_.emplace_back(NamedInput{std::string(name)});
    // Of five values the first four are kept. Setting two over an earlier three leaves the third
    // in the array, beyond `count`.
    entry.count = std::min(values.size(), entry.values.size());
    std::copy_n(values.begin(), entry.count, entry.values.begin());
}

const Shader::NamedInput* Shader::input(std::string_view name) const {
    for (const NamedInput& own : inputs_) {
        if (own.name == name) return &own;
    }
    return nullptr;
}

std::shared_ptr<Shader> ShaderCache::fromText(std::string_view name, std::string_view fragmentText,
                                              std::string_view vertexText) {
    // The first texts given under a name stay: later calls with that name get the same program,
    // whatever texts they pass.
    auto& program = programs_[std::string(name)];
    if (!program) program = std::make_shared<ShaderProgram>(name, vertexText, fragmentText);
    return std::make_shared<Shader>(program);
}

std::shared_ptr<Shader> ShaderCache::fromFiles(std::string_view vertexPath, std::string_view fragmentPath) {
    // The entry is made before the files are read, so a failure stays in the map as null and later
    // calls return null without reading again.
    const auto [entry, isNew] = programs_.try_emplace(fmt::format("{} + {}", vertexPath, fragmentPath));
    if (isNew) entry->second = read(entry->first, vertexPath, fragmentPath);
    return entry->second ? std::make_shared<Shader>(entry->second) : nullptr;
}

std::shared_ptr<const ShaderProgram> ShaderCache::read(std::string_view name, std::string_view vertexPath,
                                                       std::string_view fragmentPath) {
    const auto vertexText = director_.files().read(vertexPath, FileKind::Shader);
    const auto fragmentText = director_.files().read(fragmentPath, FileKind::Shader);
    if (!vertexText || !fragmentText) {
        // Where both files are missing, the vertex path is the one logged.
        logMissing("Shader {} is missing", vertexText ? fragmentPath : vertexPath);
        return nullptr;
    }
    auto program = std::make_shared<ShaderProgram>(name, *vertexText, *fragmentText);
    Renderer* renderer = director_.renderer();
    // Without a renderer the result is null too, and `fromFiles` remembers it like any other
    // failure.
    return renderer && renderer->build(*program) ? program : nullptr;
}

}  // namespace kingdom
