#include "base/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "base/file_io.h"

namespace kingdom {
namespace {

/// Memory where there is some: saves wait for the disk, and a scripted run makes thousands of them.
std::filesystem::path scratchFolder() {
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir() : path_(scratchFolder() / "kingdom-XXXXXX") {
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot make " + path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view content) const {
    if (!writeFileAtomically(path(name), content)) throw std::runtime_error("cannot write " + path(name));
    return path(name);
}

}  // namespace kingdom
