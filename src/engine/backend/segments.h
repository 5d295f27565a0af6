#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

/// Where a text may be cut: between the characters a reader sees as one (a letter and its accents, a flag, a family
/// of emoji joined into one picture) and between the words at which a line may end. Positions count characters
/// (code points), from 0 to the text's length.
namespace kingdom::segments {

/// Whether a line may end before the character, or the text may be cut there at all.
enum class Boundary : unsigned char {
    Inside,   ///< within one cluster: never cut there
    Cluster,  ///< between clusters, inside a word: only a word wider than its line is cut there
    Line,     ///< where a line may end
};

/// One boundary for each character: the one before it. The first character's is `Line`, as it starts the text.
/// Most texts (those of letters, digits, ideographs, blanks and common punctuation) are judged from the characters'
/// classes alone, without the iterators.
void findBoundaries(std::u32string_view text, std::vector<Boundary>& boundaries);
/// The same by the iterators alone, whatever the text.
void findBoundariesInFull(std::u32string_view text, std::vector<Boundary>& boundaries);
/// The same from the characters' classes alone, for a text of those classes whose rules need no more than the
/// characters around each place; false, with `boundaries` in no particular state, for any other.
bool findBoundariesQuickly(std::u32string_view text, std::vector<Boundary>& boundaries);

/// The start of the cluster before `index`, or 0.
std::size_t previousCluster(std::u32string_view text, std::size_t index);
/// The end of the cluster that holds `index`, or the text's length.
std::size_t nextCluster(std::u32string_view text, std::size_t index);

/// The longest start of a UTF-8 `text` that holds at most `characters` code points and no part of a cluster.
std::string_view wholeClusters(std::string_view text, std::size_t characters);

}  // namespace kingdom::segments
