// The layout against Unicode's own conformance data, as Debian's `unicode-data` installs it: every emoji sequence
// one picture, every mandatory break a line end, clusters whole for the caret, and every bidirectional case seen in
// its order.

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "base/utf8.h"
#include "engine/backend/bidi.h"
#include "engine/backend/segments.h"
#include "engine/text/line_break.h"
#include "engine/text/text_layout.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

const std::filesystem::path kUnicodeData = "/usr/share/unicode";

#ifdef __SANITIZE_ADDRESS__
// Under the sanitizers a layout takes some eight times as long, and the bidirectional cases alone would take eight
// seconds, so every seventh of them is run there; the normal build runs every line of every file.
constexpr std::size_t kEveryNthBidirectional = 7;
#else
constexpr std::size_t kEveryNthBidirectional = 1;
#endif

constexpr float kSize = 20;
/// Narrower than any character, so that a line ends wherever the layout lets it.
constexpr float kNarrow = 1;

constexpr char32_t kLeftToRightMark = 0x200E;
constexpr char32_t kRightToLeftMark = 0x200F;

/// A line of a data file, and its comment apart.
struct DataLine {
    std::string data;
    std::string comment;
};

/// The lines of a data file that hold data, or nothing where the file is missing.
std::optional<std::vector<DataLine>> readData(const std::filesystem::path& relative) {
    std::ifstream file(kUnicodeData / relative);
    if (!file) return std::nullopt;
    std::vector<DataLine> lines;
    for (std::string line; std::getline(file, line);) {
        const std::size_t hash = line.find('#');
        DataLine entry{line.substr(0, hash), hash == std::string::npos ? "" : line.substr(hash + 1)};
        if (entry.data.find_first_not_of(" \t") == std::string::npos) continue;
        lines.push_back(std::move(entry));
    }
    return lines;
}

#define READ_OR_SKIP(variable, relative)                                                                      \
    const auto variable = readData(relative);                                                                 \
    if (!variable) {                                                                                          \
        GTEST_SKIP() << (kUnicodeData / (relative)).string() << " is missing: install Debian's unicode-data"; \
    }

/// Code points written in hexadecimal, separated by blanks.
std::u32string codesOf(std::string_view hex) {
    std::u32string codes;
    std::istringstream words{std::string(hex)};
    for (std::string word; words >> word;) {
        unsigned value = 0;
        std::from_chars(word.data(), word.data() + word.size(), value, 16);
        codes += static_cast<char32_t>(value);
    }
    return codes;
}

/// Splits on `separator`.
std::vector<std::string> fields(std::string_view line, char separator) {
    std::vector<std::string> parts;
    for (std::size_t first = 0;;) {
        const std::size_t end = line.find(separator, first);
        parts.emplace_back(line.substr(first, end - first));
        if (end == std::string_view::npos) return parts;
        first = end + 1;
    }
}

/// A break test's line, "× 0023 ÷ 0020 ×", as its characters and the places where it is cut (÷), from 0 to its
/// length, with the rule that decided each place from the comment ("[5.02]").
struct BreakCase {
    std::u32string codes;
    std::vector<bool> cuts;
    std::vector<std::string> rules;
};

BreakCase breakCaseOf(const DataLine& line) {
    BreakCase test;
    std::istringstream words(line.data);
    for (std::string word; words >> word;) {
        if (word == "÷" || word == "×") {
            test.cuts.push_back(word == "÷");
        } else {
            test.codes += codesOf(word);
        }
    }
    for (std::size_t open = line.comment.find('['); open != std::string::npos;
         open = line.comment.find('[', open + 1)) {
        test.rules.push_back(line.comment.substr(open + 1, line.comment.find(']', open) - open - 1));
    }
    return test;
}

/// The places where a cluster starts or ends, by the library's own iterator.
std::set<std::size_t> clusterEdges(std::u32string_view codes) {
    std::set<std::size_t> edges{0};
    for (std::size_t index = 0; index < codes.size(); index = segments::nextCluster(codes, index)) edges.insert(index);
    edges.insert(codes.size());
    return edges;
}

class UnicodeDataTest : public StageTest {
protected:
    UnicodeDataTest() : StageTest({64, 64}) {}

    const TextLayout& layOut(std::u32string_view codes, float wrapWidth = 0) {
        text_ = utf8::encode(codes);
        const TextRun run{.text = text_, .font = &director.fonts().font(""), .size = kSize};
        layout_.build({&run, 1}, {.wrapWidth = wrapWidth});
        return layout_;
    }

    /// Reports how many of the file's cases passed, and lists the first that did not.
    void report(std::string_view what, std::size_t passed, std::size_t total, const std::vector<std::string>& failed) {
        std::string sample;
        for (std::size_t index = 0; index < std::min<std::size_t>(failed.size(), 12); ++index) {
            sample += "\n  " + failed[index];
        }
        std::cout << what << ": " << passed << " of " << total << "\n";
        EXPECT_EQ(passed, total) << what << sample;
    }

    std::string text_;
    TextLayout layout_;
};

std::string hexOf(std::u32string_view codes) {
    std::string hex;
    for (const char32_t code : codes)
        hex += fmt::format("{}{:04X}", hex.empty() ? "" : " ", static_cast<unsigned>(code));
    return hex;
}

TEST_F(UnicodeDataTest, EveryFullyQualifiedEmojiIsOneColourGlyphInOneCluster) {
    READ_OR_SKIP(lines, "emoji/emoji-test.txt");
    std::size_t total = 0;
    std::size_t passed = 0;
    std::vector<std::string> failed;
    for (const DataLine& line : *lines) {
        const std::vector<std::string> parts = fields(line.data, ';');
        if (parts.size() != 2 || parts[1].find("fully-qualified") == std::string::npos) continue;
        ++total;
        const std::u32string codes = codesOf(parts[0]);
        const TextLayout& layout = layOut(codes);
        const bool oneCluster = std::count_if(layout.glyphs.begin(), layout.glyphs.end(),
                                              [](const PlacedGlyph& glyph) { return glyph.startsCluster; }) == 1;
        const bool oneColourGlyph = layout.drawn.size() == 1 && layout.drawn[0].glyph.face &&
                                    layout.drawn[0].glyph.face->isColored() && layout.drawn[0].glyph.index != 0;
        if (oneCluster && oneColourGlyph) {
            ++passed;
        } else {
            failed.push_back(parts[0] + "#" + line.comment);
        }
    }
    report("fully-qualified emoji", passed, total, failed);
}

TEST_F(UnicodeDataTest, EveryMandatoryBreakEndsALineAndNoLineEndsInsideACluster) {
    READ_OR_SKIP(lines, "auxiliary/LineBreakTest.txt");
    std::size_t total = 0;
    std::size_t passed = 0;
    std::size_t wraps = 0;
    std::size_t linesEnded = 0;
    std::size_t breaksFound = 0;
    std::size_t clustersKept = 0;
    std::vector<std::string> failed;
    std::vector<segments::Boundary> breaks;
    for (std::size_t number = 0; number < lines->size(); ++number) {
        const BreakCase test = breakCaseOf((*lines)[number]);
        ++total;
        // Rules 4 and 5 end a line after a line end of any kind.
        std::vector<std::size_t> mandatory;
        for (std::size_t place = 1; place < test.codes.size(); ++place) {
            if (test.cuts[place] && (test.rules[place] == "4.0" || test.rules[place].starts_with("5."))) {
                mandatory.push_back(place);
            }
        }
        const TextLayout& unwrapped = layOut(test.codes);
        std::vector<std::size_t> ends;
        for (std::size_t index = 0; index + 1 < unwrapped.lines.size(); ++index) {
            if (unwrapped.lines[index].end < test.codes.size()) ends.push_back(unwrapped.lines[index].end);
        }
        findLineBreaks(test.codes, breaks);
        const bool breaksThere = std::ranges::all_of(
            mandatory, [&breaks](std::size_t place) { return breaks[place] == segments::Boundary::Line; });

        const std::set<std::size_t> edges = clusterEdges(test.codes);
        const TextLayout& narrow = layOut(test.codes, kNarrow);
        bool wholeClusters = true;
        for (const TextLine& line : narrow.lines) {
            wholeClusters &= edges.contains(line.end);
            ++wraps;
        }
        linesEnded += ends == mandatory;
        breaksFound += breaksThere;
        clustersKept += wholeClusters;
        if (ends == mandatory && breaksThere && wholeClusters) {
            ++passed;
        } else {
            failed.push_back(hexOf(test.codes) + " #" + (*lines)[number].comment);
        }
    }
    std::cout << "lines ended at every mandatory break: " << linesEnded << ", breaks found there: " << breaksFound
              << ", narrow layouts without a cluster cut: " << clustersKept << " (" << wraps << " lines)\n";
    report("line break cases", passed, total, failed);
}

TEST_F(UnicodeDataTest, TheCaretDeleteAndTruncationStepOverWholeClusters) {
    READ_OR_SKIP(lines, "auxiliary/GraphemeBreakTest.txt");
    std::size_t passed = 0;
    std::vector<std::string> failed;
    for (const DataLine& line : *lines) {
        const BreakCase test = breakCaseOf(line);
        std::vector<std::size_t> expected;
        for (std::size_t place = 1; place <= test.codes.size(); ++place) {
            if (test.cuts[place]) expected.push_back(place);
        }
        // Forwards as the caret moves, backwards as a delete takes a cluster, and at every length a truncation keeps.
        std::vector<std::size_t> forwards;
        for (std::size_t index = 0; index < test.codes.size();)
            forwards.push_back(index = segments::nextCluster(test.codes, index));
        std::vector<std::size_t> backwards{test.codes.size()};
        for (std::size_t index = test.codes.size(); index > 0;) {
            index = segments::previousCluster(test.codes, index);
            if (index > 0) backwards.push_back(index);
        }
        std::ranges::reverse(backwards);
        const std::string text = utf8::encode(test.codes);
        bool truncates = true;
        for (std::size_t length = 0; length <= test.codes.size(); ++length) {
            const std::size_t kept = utf8::length(segments::wholeClusters(text, length));
            const auto within = std::ranges::upper_bound(expected, length);
            truncates &= kept == (within == expected.begin() ? 0 : *std::prev(within));
        }
        if (forwards == expected && backwards == expected && truncates) {
            ++passed;
        } else {
            failed.push_back(hexOf(test.codes) + " #" + line.comment);
        }
    }
    report("grapheme cases", passed, lines->size(), failed);
}

TEST_F(UnicodeDataTest, EveryBidirectionalCaseHasItsLevelsAndIsSeenInItsOrder) {
    READ_OR_SKIP(lines, "BidiCharacterTest.txt");
    std::size_t total = 0;
    std::size_t levelsRight = 0;
    std::size_t passed = 0;
    std::vector<std::string> failed;
    std::vector<std::uint8_t> levels;
    for (std::size_t number = 0; number < lines->size(); number += kEveryNthBidirectional) {
        const std::vector<std::string> parts = fields((*lines)[number].data, ';');
        if (parts.size() != 5) continue;
        ++total;
        std::u32string codes = codesOf(parts[0]);
        // The layout takes a paragraph's direction from its first strong letter; a mark of that direction before it
        // stands for a direction given, and changes no other character's level.
        const bool marked = parts[1] != "2";
        if (marked) codes.insert(codes.begin(), parts[1] == "0" ? kLeftToRightMark : kRightToLeftMark);
        const std::size_t offset = marked ? 1 : 0;

        const std::uint8_t paragraph = resolveLevels(codes, levels);
        const std::vector<std::string> expectedLevels = fields(parts[3], ' ');
        bool levelsMatch = std::to_string(paragraph) == parts[2];
        for (std::size_t index = 0; index < expectedLevels.size(); ++index) {
            if (expectedLevels[index] != "x")
                levelsMatch &= std::to_string(levels[index + offset]) == expectedLevels[index];
        }
        levelsRight += levelsMatch;

        // The clusters seen from left to right, against the characters the data gives in that order.
        const TextLayout& layout = layOut(codes);
        const auto clusterOf = [&layout](std::size_t index) {
            while (index > 0 && !layout.glyphs[index].startsCluster) --index;
            return index;
        };
        std::set<std::size_t> drawnClusters;
        std::vector<std::size_t> seen;
        for (const DrawnGlyph& glyph : layout.drawn) {
            drawnClusters.insert(glyph.character);
            if (seen.empty() || seen.back() != glyph.character) seen.push_back(glyph.character);
        }
        std::vector<std::size_t> expected;
        std::istringstream order(parts[4]);
        for (std::size_t index = 0; order >> index;) {
            const std::size_t cluster = clusterOf(index + offset);
            if (!drawnClusters.contains(cluster)) continue;
            if (expected.empty() || expected.back() != cluster) expected.push_back(cluster);
        }
        if (levelsMatch && seen == expected) {
            ++passed;
        } else {
            failed.push_back((*lines)[number].data);
        }
    }
    std::cout << "levels right: " << levelsRight << " of " << total << "\n";
    report("bidirectional cases", passed, total, failed);
}

}  // namespace
}  // namespace kingdom
