#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/string_tools.h"
#include "base/value.h"
#include "engine/geometry.h"

namespace kingdom {

class Files;
class Widget;

/// Builds widget trees from the JSON files that docs/layouts.md describes. "chat.chatView" and "chat/chatView" both
/// name "layouts/chat/chatView.json". A file is read and checked once, and its first fault logged.
class LayoutLibrary {
public:
    using Translator = std::function<std::string(std::string_view key)>;

    explicit LayoutLibrary(const Files& files) : files_(files) {}

    /// Gives the texts of catalogue keys. Without one a key stands for itself.
    void setTranslator(Translator translator) { translator_ = std::move(translator); }
    std::string translate(std::string_view key) const { return translator_ ? translator_(key) : std::string(key); }

    bool exists(std::string_view name) const;
    /// The root is sized and placed as within a parent of the canvas's size, or of `parentSize`.
    /// Never null: a missing or malformed layout gives an empty box.
    std::unique_ptr<Widget> create(std::string_view name);
    std::unique_ptr<Widget> create(std::string_view name, Size parentSize);

    /// Takes `json` in place of the file.
    void define(std::string_view name, std::string_view json);
    /// The root's description; absent when the layout cannot be read.
    ValueView document(std::string_view name);
    /// An entry of "layouts/styles.json".
    ValueView sharedStyle(std::string_view name);

private:
    const Files& files_;
    Translator translator_;
    StringMap<std::shared_ptr<const Value>> documents_;  // by path; null for one that failed
};

}  // namespace kingdom
