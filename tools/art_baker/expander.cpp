/*
 * Carries out the directives of a tree of parsed lines, so that what reaches the sink is content
 * in its final order, each line with the scope in which its variables are to be read. runLine
 * picks the handler; loops and tables call run again with a new inner scope for each pass, so the
 * walk is recursive. A template call passes through readCall and run(Call), which starts a scope
 * directly on the globals and binds the parameters before the body runs. A plain ArtError is given
 * the line it came from on its way out.
 */
#include "art_baker/expander.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/number.h"

namespace kingdom::art {
namespace {

// Counts @include and @place alike: the 25th call nested in others is refused, which stops a
// template that includes itself.
constexpr int kDeepestInclude = 24;
constexpr double kLongestRange = 10000;

// Quotation marks are dropped but still start a word, so name="" gives an empty value and "" alone
// an empty word. Blanks inside quotes or braces do not divide: a="1 2" b=${x + 1} makes two words.
std::vector<std::string> rawWords(std::string_view text) {
    std::vector<std::string> words;
    bool inWord = false;
    bool inQuotes = false;
    bool inExpression = false;
    for (const char c : text) {
        if (c == ' ' && !inQuotes && !inExpression) {
            inWord = false;
            continue;
        }
        if (!inWord) words.emplace_back();
        inWord = true;
        // The first closing brace ends the expression, as it does in substitute(), so braces do
        // not nest.
        if (c == '{' || c == '}') inExpression = c == '{';
        if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            words.back() += c;
        }
    }
    if (inQuotes) throw ArtError("a quotation mark is not closed");
    return words;
}

/// Adds the members of a list such as "1..5,9,boss".
void appendMembers(std::string_view list, std::vector<std::string>& members) {
    for (const std::string_view member : split(list, ',')) {
        const std::size_t dots = member.find("..");
        if (dots == std::string_view::npos) {
            // Empty members are dropped, so an empty list makes a loop run zero times.
            if (!member.empty()) members.emplace_back(member);
            continue;
        }
        const double first = toNumber(member.substr(0, dots));
        const double span = toNumber(member.substr(dots + 2)) - first;
        // Checked before the loop below, so that a mistyped bound cannot fill the memory.
        if (span > kLongestRange) throw ArtError(fmt::format("the range {} is too long", member));
        // Both ends are included: 1..5 has a span of 4 and gives five members. A falling range
        // such as 5..1 has a negative span and gives none, and 1..2.5 stops at 2.
        for (int step = 0; step <= span; ++step) members.push_back(numberText(first + step));
    }
}

}  // namespace

// Sources, globals and gradients are held by reference and must outlive the expander. The address
// of the globals also matters, because readCall compares scopes with it.
Expander::Expander(const Sources& sources, const Scope& globals, Gradients& gradients, Sink sink)
    : sources_(sources), globals_(globals), gradients_(gradients), sink_(std::move(sink)) {}

void Expander::run(const std::vector<Line>& lines, Scope& scope) {
    for (const Line& line : lines) {
        try {
            runLine(line, scope);
        } catch (const PlacedError&) {
            // Already has its line from deeper down; placing it again here would name the
            // enclosing directive instead of the line at fault.
            throw;
        } catch (const ArtError& error) {
            throw PlacedError(line, error.what());
        }
    }
}

void Expander::run(const Call& call) {
    if (++depth_ > kDeepestInclude) throw PlacedError(*call.line, "templates include each other without end");
    // The caller's scope is deliberately not the outer one; its values get in only as arguments or
    // through "*".
    Scope scope{&globals_};
    try {
        bindParameters(call, scope);
        run(*call.body, scope);
    } catch (const PlacedError& error) {
        // The fault lies inside the template, so the line that called it is passed along as well.
        throw PlacedError(error, *call.line);
    } catch (const ArtError& error) {
        throw PlacedError(*call.line, error.what());
    }
    --depth_;
}

std::vector<std::string> Expander::words(std::string_view text, const Scope& scope) const {
    std::vector<std::string> result = rawWords(text);
    // Replacing comes after dividing, so a value that contains blanks stays one word.
    for (std::string& word : result) word = substitute(word, scope, gradients_);
    return result;
}

// Expects words whose variables are already replaced. The Call points to the line and to the
// template's body rather than copying them, so both must live until it has run.
Call Expander::readCall(std::span<const std::string> words, const Line& line, const Scope& scope) const {
    if (words.empty()) throw ArtError("a template is missing");
    Call call{&line, &sources_.find(words.front(), line)};
    for (const std::string& word : words.subspan(1)) {
        if (word != "*") {
            call.arguments.insert(splitAssignment(word));
            continue;
        }
        // Goes from the innermost scope outwards, and insert keeps what is there, so inner values
        // hide outer ones of the same name. It stops at the globals, which the template sees
        // anyway.
        for (const Scope* level = &scope; level && level != &globals_; level = level->outer) {
            call.offered.insert(level->values.begin(), level->values.end());
        }
    }
    return call;
}

void Expander::runLine(const Line& line, Scope& scope) {
    const std::string& directive = line.directive;
    // Content is handed over with its variables still in place; the scope goes with it for that
    // reason.
    if (directive.empty()) return sink_(line, line.text, scope);
    if (directive == "let") return assign(line, scope);
    // The chosen branch runs in the same scope, so a @let inside it still holds after the @if. In
    // a loop or table body it lasts for one pass only.
    if (directive == "if")
        return run(isTrue(evaluate(line.text, scope, gradients_)) ? line.body : line.otherwise, scope);
    if (directive == "for") return loop(line, scope);
    if (directive == "table") return table(line, scope);
    if (directive == "include") return run(readCall(words(line.text, scope), line, scope));
    if (directive == "place") return place(line, scope);
    // These two do nothing here, since bindParameters and table() have read them from the body
    // already.
    if (directive != "param" && directive != "|") throw ArtError(fmt::format("there is no directive @{}", directive));
}

void Expander::assign(const Line& line, Scope& scope) const {
    // Each word is replaced just before it is stored, so later ones can use earlier ones: a=2
    // b=${a+1} sets b to 3.
    for (const std::string& word : rawWords(line.text)) {
        const auto [name, value] = splitAssignment(word);
        scope.values[name] = substitute(value, scope, gradients_);
    }
}

void Expander::loop(const Line& line, const Scope& scope) {
    const auto header = words(line.text, scope);
    const auto in = std::find(header.begin(), header.end(), "in");
    const auto names = in - header.begin();
    if (in == header.end() || names < 1 || names > 2) throw ArtError("write @for [COUNTER] NAME in LIST");

    std::vector<std::string> members;
    for (auto list = in + 1; list != header.end(); ++list) appendMembers(*list, members);
    for (std::size_t index = 0; index < members.size(); ++index) {
        // The word before "in" is the member's name. With "n c in 3,7" the body runs with n=1 c=3,
        // then with n=2 c=7.
        Scope inner{&scope, {{*(in - 1), members[index]}}};
        if (names == 2) inner.values[header.front()] = std::to_string(index + 1);
        run(line.body, inner);
    }
}

void Expander::table(const Line& line, const Scope& scope) {
    const auto columns = rawWords(line.text);
    for (const Line& row : line.body) {
        if (row.directive != "|") continue;
        Scope inner{&scope};
        try {
            // Cells are read in the outer scope, so a cell cannot refer to another column of its
            // row.
            const auto cells = words(row.text, scope);
            if (cells.size() != columns.size()) throw ArtError(fmt::format("a row needs {} cells", columns.size()));
            for (std::size_t column = 0; column < cells.size(); ++column) inner.values[columns[column]] = cells[column];
        } catch (const ArtError& error) {
            // Placed here so that the message names the row and not the @table line.
            throw PlacedError(row, error.what());
        }
        // Runs the whole body for each row. The body includes the rows themselves, which runLine
        // passes over.
        run(line.body, inner);
    }
}

void Expander::place(const Line& line, const Scope& scope) {
    const auto all = words(line.text, scope);
    if (all.size() < 4) throw ArtError("write @place X Y SCALE TEMPLATE [name=value ...]");
    // X and Y must be numbers, but the scale stays text, so a quoted "-1 1" is possible and
    // mirrors the template.
    const std::string group =
        fmt::format(R"svg(<g transform="translate({} {}) scale({})">)svg", toNumber(all[0]), toNumber(all[1]), all[2]);
    sink_(line, group, scope);
    run(readCall(std::span(all).subspan(3), line, scope));
    sink_(line, "</g>", scope);
}

// A parameter takes its value from an argument, else from what "*" offers, else from its default.
// Only @param lines at the top level of the body count.
void Expander::bindParameters(const Call& call, Scope& scope) const {
    for (const Line& line : *call.body) {
        if (line.directive != "param") continue;
        for (const std::string& word : rawWords(line.text)) {
            const std::size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            if (const auto given = call.arguments.find(name); given != call.arguments.end()) {
                scope.values.insert(*given);
            } else if (const auto offered = call.offered.find(name); offered != call.offered.end()) {
                scope.values.insert(*offered);
            } else if (equals != std::string::npos) {
                // Defaults are worked out in the template's own scope and in order, so w=10
                // h=${w*2} gives h the value 20.
                scope.values[name] = substitute(word.substr(equals + 1), scope, gradients_);
            } else {
                throw ArtError(fmt::format("the template needs a value for \"{}\"", name));
            }
        }
    }
    // Catches misspelt arguments. Offered values are not checked, because "*" hands over whatever
    // the caller has.
    for (const auto& [name, value] : call.arguments) {
        if (!scope.values.contains(name)) throw ArtError(fmt::format("the template has no parameter \"{}\"", name));
    }
}

std::pair<std::string, std::string> splitAssignment(std::string_view word) {
    // Divides at the first equals sign, so the value may contain more of them or be empty; the
    // name may not be empty.
    const std::size_t equals = word.find('=');
    if (equals == 0 || equals == std::string_view::npos) throw ArtError(fmt::format("\"{}\" is not name=value", word));
    return {std::string(word.substr(0, equals)), std::string(word.substr(equals + 1))};
}

}  // namespace kingdom::art
