#pragma once

#include <string>
#include <vector>

namespace kingdom::art {

struct BakeReport {
    int baked = 0;                    ///< jobs carried out; the others were up to date or failed
    std::vector<std::string> errors;  ///< each begins with a file and a line
};

/// Bakes what the manifests in `sourceDir` ask for into `outputDir`, on all cores.
/// The index remembers a hash of what each file was made from: an unchanged file is left alone,
/// and one that no manifest asks for any more is removed.
BakeReport bakeArt(const std::string& sourceDir, const std::string& outputDir, const std::string& indexPath);

}  // namespace kingdom::art
