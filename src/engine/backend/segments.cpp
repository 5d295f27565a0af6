#include "engine/backend/segments.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/utf8.h"

namespace kingdom::segments {

namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCode = 0x10FFFF;

using Iterator = std::unique_ptr<UBreakIterator, decltype(&ubrk_close)>;

Iterator open(UBreakIteratorType type) {
    UErrorCode status = U_ZERO_ERROR;
    Iterator iterator(ubrk_open(type, "", nullptr, 0, &status), ubrk_close);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("no rules for breaking text: ") + u_errorName(status));
    return iterator;
}

/// Opening an iterator loads its rules and, for lines, the dictionaries of the scripts written without blanks (Thai,
/// Lao, Khmer, Burmese), so each thread keeps one of each kind.
UBreakIterator& iterator(UBreakIteratorType type) {
    thread_local const Iterator clusters = open(UBRK_CHARACTER);
    thread_local const Iterator lines = open(UBRK_LINE);
    return type == UBRK_CHARACTER ? *clusters : *lines;
}

bool isSupplementary(char32_t code) {
    return code >= kFirstSupplementary && code <= kLastCode;
}

/// The iterators read UTF-16. Anything that is no character is a replacement, one unit long.
void appendUtf16(std::u16string& units, char32_t code) {
    if (isSupplementary(code)) {
        const char32_t offset = code - kFirstSupplementary;
        units += static_cast<char16_t>(0xD800 + (offset >> 10));
        units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        return;
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    units += static_cast<char16_t>(surrogate || code > kLastCode ? utf8::kReplacement : code);
}

/// Calls `mark` with the index of each boundary of that kind inside `text`, in order; neither 0 nor the end.
template <class Mark>
void forEachBoundary(UBreakIteratorType type, std::u32string_view text, Mark mark) {
    thread_local std::u16string units;
    units.clear();
    for (const char32_t code : text) appendUtf16(units, code);

    UBreakIterator& breaks = iterator(type);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(&breaks, units.data(), static_cast<std::int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return;
    std::size_t index = 0;
    std::size_t unit = 0;
    ubrk_first(&breaks);
    for (std::int32_t next = ubrk_next(&breaks); next != UBRK_DONE; next = ubrk_next(&breaks)) {
        const auto boundary = static_cast<std::size_t>(next);
        if (boundary >= units.size()) return;
        for (; unit < boundary; ++index) unit += isSupplementary(text[index]) ? 2 : 1;
        mark(index);
    }
}

/// What the quick path knows of a character: its class for line breaking, for the classes whose rules it follows,
/// or `Full` for a character that needs the iterators. Every character it knows is a cluster of its own (no mark,
/// joiner, selector or half of a pair), so only the line rules are left to apply.
enum class Kind : unsigned char {
    Full,
    Letter,       // AL, and the ambiguous AI that is taken as one
    Hebrew,       // HL
    Digit,        // NU
    Space,        // SP
    Ideograph,    // ID
    Hyphen,       // HY
    BreakAfter,   // BA
    Glue,         // GL
    Infix,        // IS
    Exclamation,  // EX
    Open,         // OP, of narrow width
    WideOpen,     // OP of the wide forms, which words may follow without a blank
    Close,        // CL
    CloseParen,   // CP, of narrow width
    Quote,        // QU
    Prefix,       // PR
    Postfix,      // PO
    Slash,        // SY
    Nonstarter,   // NS, and the small kana (CJ) taken as such
    LineEnd,      // BK, LF and NL: a line ends after them
    ZeroWidth,    // ZW
    Count
};

Kind kindFromProperties(char32_t code) {
    const auto cluster = static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(code, UCHAR_GRAPHEME_CLUSTER_BREAK));
    if (cluster != U_GCB_OTHER && cluster != U_GCB_CONTROL && cluster != U_GCB_LF) return Kind::Full;
    if (u_charType(code) == U_UNASSIGNED) return Kind::Full;
    const auto width = u_getIntPropertyValue(code, UCHAR_EAST_ASIAN_WIDTH);
    const bool wide = width == U_EA_FULLWIDTH || width == U_EA_WIDE || width == U_EA_HALFWIDTH;
    switch (static_cast<ULineBreak>(u_getIntPropertyValue(code, UCHAR_LINE_BREAK))) {
        case U_LB_ALPHABETIC:
        case U_LB_AMBIGUOUS: return Kind::Letter;
        case U_LB_HEBREW_LETTER: return Kind::Hebrew;
        case U_LB_NUMERIC: return Kind::Digit;
        case U_LB_SPACE: return Kind::Space;
        case U_LB_IDEOGRAPHIC: return Kind::Ideograph;
        case U_LB_HYPHEN: return Kind::Hyphen;
        case U_LB_BREAK_AFTER: return Kind::BreakAfter;
        case U_LB_GLUE: return Kind::Glue;
        case U_LB_INFIX_NUMERIC: return Kind::Infix;
        case U_LB_EXCLAMATION: return Kind::Exclamation;
        case U_LB_OPEN_PUNCTUATION: return wide ? Kind::WideOpen : Kind::Open;
        case U_LB_CLOSE_PUNCTUATION: return Kind::Close;
        case U_LB_CLOSE_PARENTHESIS: return wide ? Kind::Full : Kind::CloseParen;
        case U_LB_QUOTATION: return Kind::Quote;
        case U_LB_PREFIX_NUMERIC: return Kind::Prefix;
        case U_LB_POSTFIX_NUMERIC: return Kind::Postfix;
        case U_LB_BREAK_SYMBOLS: return Kind::Slash;
        case U_LB_NONSTARTER:
        case U_LB_CONDITIONAL_JAPANESE_STARTER: return Kind::Nonstarter;
        case U_LB_MANDATORY_BREAK:
        case U_LB_LINE_FEED:
        case U_LB_NEXT_LINE: return Kind::LineEnd;
        case U_LB_ZWSPACE: return Kind::ZeroWidth;
        default: return Kind::Full;
    }
}

bool isLetter(Kind kind) {
    return kind == Kind::Letter || kind == Kind::Hebrew;
}

bool isOpen(Kind kind) {
    return kind == Kind::Open || kind == Kind::WideOpen;
}

bool isAffix(Kind kind) {
    return kind == Kind::Prefix || kind == Kind::Postfix;
}

/// Sets of kinds as masks, since a text is judged at every character.
constexpr std::uint32_t maskOf(std::initializer_list<Kind> kinds) {
    std::uint32_t mask = 0;
    for (const Kind kind : kinds) mask |= 1u << static_cast<unsigned>(kind);
    return mask;
}

bool isAny(Kind kind, std::uint32_t mask) {
    return (mask >> static_cast<unsigned>(kind) & 1u) != 0;
}

constexpr std::uint32_t kNoBreakBefore =
    maskOf({Kind::Close, Kind::CloseParen, Kind::Exclamation, Kind::Infix, Kind::Slash});
constexpr std::uint32_t kGlueBreaksAfter = maskOf({Kind::Space, Kind::BreakAfter, Kind::Hyphen});
constexpr std::uint32_t kHangsOn = maskOf({Kind::BreakAfter, Kind::Hyphen, Kind::Nonstarter});
constexpr std::uint32_t kWordStart = maskOf({Kind::Full, Kind::Space, Kind::ZeroWidth, Kind::LineEnd});
constexpr std::uint32_t kBeforeAffix = maskOf({Kind::Close, Kind::CloseParen, Kind::Infix, Kind::Slash});

enum class Verdict : unsigned char { Keep, Break, Unsure };

/// What stands before the place being judged.
struct Before {
    Kind last = Kind::Full;            ///< the character just before
    Kind second = Kind::Full;          ///< the one before that; `Full` at the start of the text
    Kind beforeSpaces = Kind::Full;    ///< the last that is no blank
    Kind earlierContext = Kind::Full;  ///< what `beforeSpaces` was before the last character
};

/// Unicode's line rules, in their order, for the classes the quick path knows. Where a number's rules would look
/// further back than one character, it is unsure, and the iterator judges the text.
Verdict judge(const Before& before, Kind next) {
    const Kind last = before.last;
    const Kind context = before.beforeSpaces;
    if (last == Kind::LineEnd) return Verdict::Break;
    if (next == Kind::LineEnd || next == Kind::Space || next == Kind::ZeroWidth) return Verdict::Keep;
    if (context == Kind::ZeroWidth) return Verdict::Break;
    if (last == Kind::Glue) return Verdict::Keep;
    if (next == Kind::Glue && !isAny(last, kGlueBreaksAfter)) return Verdict::Keep;
    if (isAny(next, kNoBreakBefore)) return Verdict::Keep;
    if (isOpen(context)) return Verdict::Keep;
    if (context == Kind::Quote && isOpen(next)) return Verdict::Keep;
    if ((context == Kind::Close || context == Kind::CloseParen) && next == Kind::Nonstarter) return Verdict::Keep;
    if (last == Kind::Space) return Verdict::Break;
    if (last == Kind::Quote || next == Kind::Quote) return Verdict::Keep;
    if (isAny(next, kHangsOn)) return Verdict::Keep;
    // A hyphen that starts a word stays with it ("-known"), as a minus stays with its number.
    // The library's rules look no further back than the blanks after an opening mark: "( -a" may break before "a".
    const bool startsWord =
        isAny(before.second, kWordStart) && !(before.second == Kind::Space && isOpen(before.earlierContext));
    if (last == Kind::Hyphen && startsWord && next == Kind::Letter) return Verdict::Keep;
    if (before.second == Kind::Hebrew && (last == Kind::Hyphen || last == Kind::BreakAfter)) return Verdict::Keep;
    if (last == Kind::Slash && next == Kind::Hebrew) return Verdict::Keep;
    if ((isLetter(last) && next == Kind::Digit) || (last == Kind::Digit && isLetter(next))) return Verdict::Keep;
    if ((last == Kind::Prefix && next == Kind::Ideograph) || (last == Kind::Ideograph && next == Kind::Postfix)) {
        return Verdict::Keep;
    }
    if ((isAffix(last) && isLetter(next)) || (isLetter(last) && isAffix(next))) return Verdict::Keep;
    // Numbers: "$5", "10%", "-5", "1.5", "08:12".
    if (last == Kind::Digit && (next == Kind::Digit || isAffix(next))) return Verdict::Keep;
    if ((isAffix(last) || last == Kind::Hyphen) && next == Kind::Digit) return Verdict::Keep;
    if ((last == Kind::Infix || last == Kind::Slash) && next == Kind::Digit) {
        return before.second == Kind::Digit ? Verdict::Keep : Verdict::Unsure;
    }
    if (isAffix(last) && (isOpen(next) || next == Kind::Hyphen)) return Verdict::Unsure;
    if (isAny(last, kBeforeAffix) && isAffix(next)) {
        return Verdict::Unsure;
    }
    if (isLetter(last) && isLetter(next)) return Verdict::Keep;
    if (last == Kind::Infix && isLetter(next)) return Verdict::Keep;
    if ((isLetter(last) || last == Kind::Digit) && next == Kind::Open) return Verdict::Keep;
    if (last == Kind::CloseParen && (isLetter(next) || next == Kind::Digit)) return Verdict::Keep;
    return Verdict::Break;
}

constexpr auto kKinds = static_cast<std::size_t>(Kind::Count);
/// After these, what stands further back may change the verdict.
constexpr std::uint32_t kLooksBack = maskOf({Kind::Space, Kind::Hyphen, Kind::BreakAfter, Kind::Infix, Kind::Slash});

constexpr char32_t kTabulatedCodes = 0x10000;

/// What the quick path looks up, worked out once: asking the library for three properties of every character, or
/// going through the rules at every place, would take longer than the breaking it spares.
struct Tables {
    std::array<Kind, kTabulatedCodes> kinds{};                ///< of the basic plane
    std::array<std::array<Verdict, kKinds>, kKinds> pairs{};  ///< where the character before alone is the context

    Tables() {
        for (char32_t code = 0; code < kTabulatedCodes; ++code) kinds[code] = kindFromProperties(code);
        for (std::size_t last = 0; last < kKinds; ++last) {
            const auto kind = static_cast<Kind>(last);
            for (std::size_t next = 0; next < kKinds; ++next) {
                pairs[last][next] = segments::judge({.last = kind, .beforeSpaces = kind}, static_cast<Kind>(next));
            }
        }
    }

    Kind kindOf(char32_t code) const {
        return code < kTabulatedCodes ? kinds[code] : code <= kLastCode ? kindFromProperties(code) : Kind::Full;
    }

    Verdict judge(const Before& before, Kind next) const {
        if (isAny(before.last, kLooksBack)) return segments::judge(before, next);
        return pairs[static_cast<std::size_t>(before.last)][static_cast<std::size_t>(next)];
    }
};

const Tables& tables() {
    static const Tables once;
    return once;
}

/// Judges the boundaries before `text[first]` up to `text[end]` from the characters' kinds, after what `before`
/// holds, and false where a character or a place needs the iterators.
bool judgeStretch(std::u32string_view text, std::size_t first, std::size_t end, Before& before,
                  std::vector<Boundary>& boundaries) {
    const Tables& table = tables();
    for (std::size_t index = first; index < end; ++index) {
        const Kind kind = table.kindOf(text[index]);
        if (kind == Kind::Full) return false;
        if (index > 0) {
            const Verdict verdict = table.judge(before, kind);
            if (verdict == Verdict::Unsure) return false;
            boundaries[index] = verdict == Verdict::Break ? Boundary::Line : Boundary::Cluster;
        }
        before.second = before.last;
        before.last = kind;
        before.earlierContext = before.beforeSpaces;
        if (kind != Kind::Space) before.beforeSpaces = kind;
    }
    return true;
}

/// The end of the word that starts at `first`, with the blanks after it.
std::size_t wordEnd(std::u32string_view text, std::size_t first) {
    std::size_t end = first;
    while (end < text.size() && text[end] != U' ') ++end;
    while (end < text.size() && text[end] == U' ') ++end;
    return end;
}

/// The end of `text[first, end)` without its final blanks.
std::size_t withoutBlanks(std::u32string_view text, std::size_t first, std::size_t end) {
    while (end > first && text[end - 1] == U' ') --end;
    return end;
}

bool allKnown(std::u32string_view text) {
    const Tables& table = tables();
    return std::ranges::none_of(text, [&table](char32_t code) { return table.kindOf(code) == Kind::Full; });
}

/// Has the iterators find the boundaries inside `text[first, end)`, which starts and ends with characters the quick
/// path knows, so that no rule reaches across either end.
void findInFull(std::u32string_view text, std::size_t first, std::size_t end, std::vector<Boundary>& boundaries) {
    const std::u32string_view window = text.substr(first, end - first);
    std::fill(boundaries.begin() + static_cast<std::ptrdiff_t>(first) + 1,
              boundaries.begin() + static_cast<std::ptrdiff_t>(end), Boundary::Inside);
    forEachBoundary(UBRK_CHARACTER, window, [&](std::size_t index) { boundaries[first + index] = Boundary::Cluster; });
    forEachBoundary(UBRK_LINE, window, [&](std::size_t index) {
        if (boundaries[first + index] == Boundary::Cluster) boundaries[first + index] = Boundary::Line;
    });
}

}  // namespace

bool findBoundariesQuickly(std::u32string_view text, std::vector<Boundary>& boundaries) {
    boundaries.assign(text.size(), Boundary::Line);
    Before before;
    return judgeStretch(text, 0, text.size(), before, boundaries);
}

// Word by word, since the rules look across blanks only at the characters on either side of them. A word that needs
// the iterators is given to them with the last character of the word before it and the whole of the next word they
// need not judge, so that the words after it are judged from characters the quick path knows.
void findBoundaries(std::u32string_view text, std::vector<Boundary>& boundaries) {
    boundaries.assign(text.size(), Boundary::Line);
    Before before;
    std::size_t lastSeen = 0;  // the last character that is no blank, of the words judged
    for (std::size_t first = 0; first < text.size();) {
        std::size_t end = wordEnd(text, first);
        Before after = before;
        if (judgeStretch(text, first, end, after, boundaries)) {
            before = after;
            if (const std::size_t last = withoutBlanks(text, first, end); last > first) lastSeen = last - 1;
            first = end;
            continue;
        }
        const std::size_t windowStart = first > 0 ? lastSeen : 0;
        std::size_t windowEnd = end;
        for (std::size_t next = end; next < text.size(); next = wordEnd(text, next)) {
            windowEnd = wordEnd(text, next);
            if (allKnown(text.substr(next, windowEnd - next))) break;
        }
        findInFull(text, windowStart, windowEnd, boundaries);
        // The window ends with a word of known characters and its blanks, or with the text.
        if (const std::size_t last = withoutBlanks(text, windowStart, windowEnd); last > windowStart) {
            lastSeen = last - 1;
            const Kind kind = tables().kindOf(text[lastSeen]);
            const std::size_t blanks = windowEnd - last;
            before = {.last = blanks > 0 ? Kind::Space : kind,
                      .second = blanks > 1 ? Kind::Space : kind,
                      .beforeSpaces = kind,
                      .earlierContext = kind};
        }
        first = windowEnd;
    }
}

void findBoundariesInFull(std::u32string_view text, std::vector<Boundary>& boundaries) {
    boundaries.assign(text.size(), Boundary::Inside);
    if (text.empty()) return;
    findInFull(text, 0, text.size(), boundaries);
    boundaries.front() = Boundary::Line;
}

std::size_t previousCluster(std::u32string_view text, std::size_t index) {
    std::size_t start = 0;
    forEachBoundary(UBRK_CHARACTER, text, [&](std::size_t boundary) {
        if (boundary < index) start = boundary;
    });
    return start;
}

std::size_t nextCluster(std::u32string_view text, std::size_t index) {
    std::size_t end = text.size();
    forEachBoundary(UBRK_CHARACTER, text, [&](std::size_t boundary) {
        if (boundary > index) end = std::min(end, boundary);
    });
    return end;
}

std::string_view wholeClusters(std::string_view text, std::size_t characters) {
    const std::u32string codes = utf8::decode(text);
    if (codes.size() <= characters) return text;
    return utf8::prefix(text, previousCluster(codes, characters + 1));
}

}  // namespace kingdom::segments
