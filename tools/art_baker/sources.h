#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "art_baker/expression.h"

namespace kingdom::art {

struct Source;

/// A line of a source file; a directive that opens a block holds the lines up to its `@end`.
struct Line {
    const Source* source = nullptr;
    int number = 0;
    std::string directive;  ///< without the "@"; empty for a line of content, "|" for a table's row
    std::string text;
    std::vector<Line> body;
    std::vector<Line> otherwise;  ///< after `@else` or `@elif`

    /// "file:line", for messages.
    std::string place() const;
};

struct Source {
    std::string path;  ///< on disk
    std::vector<Line> lines;
    StringMap<std::vector<Line>> definitions;
};

/// An `ArtError` whose message begins with the place of the fault.
struct PlacedError : ArtError {
    PlacedError(const Line& line, std::string_view message);
    /// `inner`, and the line that led to it.
    PlacedError(const PlacedError& inner, const Line& caller);
};

/// Every file of the art folder, read and divided into blocks. It never changes, so threads share it.
class Sources {
public:
    explicit Sources(const std::string& folder);

    /// By their paths in the folder.
    const std::map<std::string, Source, std::less<>>& files() const { return files_; }

    /// The lines of "file", "file#name", or "#name" in the file of the line `from`.
    const std::vector<Line>& find(std::string_view reference, const Line& from) const;

private:
    std::map<std::string, Source, std::less<>> files_;
};

}  // namespace kingdom::art
