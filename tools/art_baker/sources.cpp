/*
 * Reads the files of the art folder into memory and nests their lines into blocks. For each file,
 * `flatLines` drops comments and joins continued lines, and `BlockReader` builds the tree and
 * moves definitions out of it into a table by name. `find` later resolves references against the
 * result. Faults in the block structure surface while `Sources` is being constructed, before any
 * line is expanded.
 */
#include "art_baker/sources.h"

#include <filesystem>

#include <fmt/core.h>

#include "base/file_io.h"

namespace kingdom::art {
namespace {

namespace fs = std::filesystem;

// "@for i in 3" becomes the directive "for" with the text "i in 3", and "|a b" the directive "|"
// with the text "a b".
Line parseLine(const Source& source, int number, std::string_view text) {
    if (text.starts_with('|')) return {&source, number, "|", std::string(text.substr(1))};
    if (!text.starts_with('@')) return {&source, number, "", std::string(text)};
    // A directive without arguments has no space, and `find` gives `npos`; the minimum then makes
    // "@end" the directive "end" with an empty text.
    const std::size_t end = std::min(text.find(' '), text.size());
    return {&source, number, std::string(text.substr(1, end - 1)), std::string(trimmed(text.substr(end)))};
}

/// Without comments and blank lines; a line that ends in a backslash is joined to the next.
std::vector<Line> flatLines(const Source& source, std::string_view content) {
    std::vector<Line> lines;
    bool continued = false;
    int number = 0;
    for (const std::string_view raw : split(content, '\n')) {
        ++number;
        std::string_view text = trimmed(raw);
        // A comment needs a space after its "#", so that content may begin with "#name". Lines
        // skipped here leave `continued` alone, and a comment may therefore stand in the middle of
        // a joined line.
        if (text.empty() || text == "#" || text.starts_with("# ")) continue;
        const bool continues = text.ends_with('\\');
        if (continues) text.remove_suffix(1);
        if (continued) {
            // There is a last line to add to, since `continued` is set after one was pushed. The
            // joined line keeps the number of its first piece, and a later piece that begins with
            // "@" stays plain text.
            lines.back().text += fmt::format(" {}", text);
        } else {
            lines.push_back(parseLine(source, number, text));
        }
        continued = continues;
    }
    return lines;
}

/// Nests flat lines into their blocks.
class BlockReader {
public:
    BlockReader(Source& source, std::vector<Line> flat) : source_(source), flat_(std::move(flat)) {}

    void readFile() {
        source_.lines = readLines();
        // `readLines` stops at @end, @else and @elif. At the top level no block is waiting for
        // them, so a line left over is a fault.
        if (next_ == flat_.size()) return;
        throw PlacedError(flat_[next_], fmt::format("@{} belongs to no block", flat_[next_].directive));
    }

private:
    bool at(std::string_view directive) const { return next_ < flat_.size() && flat_[next_].directive == directive; }

    // Reads up to the line that closes or divides the block and leaves that line for the caller to
    // consume.
    std::vector<Line> readLines() {
        std::vector<Line> lines;
        while (next_ < flat_.size() && !at("end") && !at("else") && !at("elif")) {
            // Asked before the line is taken, because `at` looks at `flat_[next_]` and the next
            // statement moves on.
            const bool opensBlock = at("if") || at("for") || at("table") || at("define");
            Line line = std::move(flat_[next_++]);
            if (opensBlock) readBlock(line);
            // A definition goes into the file's table and not among its lines. One nested inside
            // another block lands in the same table, so its name must be unique in the whole file.
            if (line.directive != "define") {
                lines.push_back(std::move(line));
            } else if (!source_.definitions.emplace(line.text, std::move(line.body)).second) {
                throw PlacedError(line, fmt::format("\"{}\" is defined twice", line.text));
            }
        }
        return lines;
    }

    // Fills in a block whose opening line has been taken, and consumes its @end.
    void readBlock(Line& opening) {
        opening.body = readLines();
        if (opening.directive == "if" && at("elif")) {
            Line& branch = opening.otherwise.emplace_back(std::move(flat_[next_++]));
            // An @elif becomes an @if nested in `otherwise`, so users of the tree need to know no
            // third form. The chain shares a single @end, which the innermost call consumes; hence
            // the return before the test for it.
            branch.directive = "if";
            return readBlock(branch);
        }
        if (opening.directive == "if" && at("else")) {
            ++next_;
            opening.otherwise = readLines();
        }
        if (!at("end")) throw PlacedError(opening, fmt::format("@{} has no @end", opening.directive));
        ++next_;
    }

    Source& source_;
    std::vector<Line> flat_;
    std::size_t next_ = 0;
};

}  // namespace

std::string Line::place() const {
    return fmt::format("{}:{}", source->path, number);
}

PlacedError::PlacedError(const Line& line, std::string_view message)
    : ArtError(fmt::format("{}: {}", line.place(), message)) {}

// Wrapping again at each caller adds a further "from" line, so the message reads from the fault
// outwards.
PlacedError::PlacedError(const PlacedError& inner, const Line& caller)
    : ArtError(fmt::format("{}\n    from {}", inner.what(), caller.place())) {}

Sources::Sources(const std::string& folder) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        // The entry is made before its lines are parsed because they keep a pointer to it. A
        // `std::map` does not move its elements when others are added.
        Source& source = files_[entry.path().lexically_relative(folder)];
        source.path = entry.path();
        const auto content = readFile(source.path);
        if (!content) throw ArtError(fmt::format("{} cannot be read", source.path));
        BlockReader(source, flatLines(source, *content)).readFile();
    }
}

// "a.art#b" looks up b in a.art, "#b" looks in the file of `from`, and "a.art" gives all lines of
// that file outside its definitions. The result refers into this object and lives as long as it
// does.
const std::vector<Line>& Sources::find(std::string_view reference, const Line& from) const {
    const std::size_t mark = reference.find('#');
    const Source* source = from.source;
    if (const std::string_view file = reference.substr(0, mark); !file.empty()) {
        const auto found = files_.find(file);
        if (found == files_.end()) throw ArtError(fmt::format("there is no file \"{}\" in the art folder", file));
        source = &found->second;
    }
    if (mark == std::string_view::npos) return source->lines;

    const std::string_view name = reference.substr(mark + 1);
    const auto found = source->definitions.find(name);
    if (found == source->definitions.end()) throw ArtError(fmt::format("{} defines no \"{}\"", source->path, name));
    return found->second;
}

}  // namespace kingdom::art
