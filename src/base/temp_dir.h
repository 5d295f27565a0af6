#pragma once

#include <string>
#include <string_view>

namespace kingdom {

/// A new, empty folder that is removed with all its content when this ends: for tests and scripted runs.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string path(std::string_view name) const { return path_ + "/" + std::string(name); }

    /// Writes a file, making the folders in `name`, and gives its full path.
    std::string write(std::string_view name, std::string_view content) const;

private:
    std::string path_;
};

}  // namespace kingdom
