#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "offline/store_shape.h"
#include "offline/world.h"

namespace kingdom::offline {

/// The world on disk. It keeps the text of each group and store, so a save only encodes what has changed.
class SaveFile {
public:
    enum class Loaded {
        Yes,
        NoFile,
        SetAside,  ///< it was damaged and has been moved out of the way
        Stuck,     ///< it is damaged and cannot be moved, so it must not be written either
    };

    explicit SaveFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    /// Gives why a world that has been read cannot be played on, or "".
    using Check = std::function<std::string()>;

    /// The world stays empty unless the answer is `Yes`. A save whose state or stores hold a value of another kind than
    /// its field's, or whose player has no id, is damaged; so is one of which `playable`, asked once the world holds
    /// it, finds fault.
    Loaded load(World& world, const StoreShapes& shapes, const Check& playable);
    /// Where the last damaged file was moved; empty when none was.
    const std::string& setAsideAt() const { return setAsideAt_; }

    /// Writes the whole world atomically. The lists name what has changed since the last call or `forget`.
    [[nodiscard]] bool save(const World& world, const Places& changedFields,
                            const std::set<std::string>& changedStores);
    /// For changes that no list names.
    void forget();

private:
    std::string path_;
    std::string setAsideAt_;
    std::map<int, std::string> groups_;
    std::map<std::string, std::string, std::less<>> stores_;
};

}  // namespace kingdom::offline
