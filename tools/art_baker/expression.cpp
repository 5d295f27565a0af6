/*
 * Replaces variables in text and works out expressions, with every value kept as a string.
 * substitute() finds the dollar signs and hands what stands in braces to evaluate(), which runs an
 * Evaluator over it once from left to right. Each Evaluator method reads its part at the shared
 * position at_, moves it on and returns the finished value, so no syntax tree is built. Names are
 * looked up through the chain of scopes, and function calls may add to the gradients.
 */
#include "art_baker/expression.h"

#include <array>
#include <cctype>
#include <vector>

#include <fmt/core.h>

#include "art_baker/functions.h"
#include "base/number.h"

namespace kingdom::art {
namespace {

bool isNameCharacter(char c) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have outside ASCII.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::size_t nameEnd(std::string_view text, std::size_t start) {
    while (start < text.size() && isNameCharacter(text[start])) ++start;
    return start;
}

const std::string& valueOf(std::string_view name, const Scope& scope) {
    if (const std::string* value = scope.find(name)) return *value;
    throw ArtError(fmt::format("\"{}\" is no parameter, variable or palette name", name));
}

std::string truth(bool holds) {
    return holds ? "1" : "0";
}

// Both sides are already worked out when apply is called, so && and || do not shield their right
// side: x != 0 && 1/x still fails when x is 0. Equality compares texts, so a variable holding 01
// differs from the literal 1, which fromNumber writes anew.
struct Operator {
    std::string_view sign;
    int precedence;
    std::string (*apply)(const std::string&, const std::string&);
};

// Shared by / and %, so that neither lets an infinity or NaN into a text.
double divisor(const std::string& value) {
    const double number = toNumber(value);
    if (number == 0) throw ArtError("division by zero");
    return number;
}

// A sign stands before any that is its prefix.
constexpr std::array<Operator, 13> kOperators{{
    {"||", 1, [](auto& a, auto& b) { return truth(isTrue(a) || isTrue(b)); }},
    {"&&", 2, [](auto& a, auto& b) { return truth(isTrue(a) && isTrue(b)); }},
    {"==", 3, [](auto& a, auto& b) { return truth(a == b); }},
    {"!=", 3, [](auto& a, auto& b) { return truth(a != b); }},
    {"<=", 3, [](auto& a, auto& b) { return truth(toNumber(a) <= toNumber(b)); }},
    {">=", 3, [](auto& a, auto& b) { return truth(toNumber(a) >= toNumber(b)); }},
    {"<", 3, [](auto& a, auto& b) { return truth(toNumber(a) < toNumber(b)); }},
    {">", 3, [](auto& a, auto& b) { return truth(toNumber(a) > toNumber(b)); }},
    {"+", 4, [](auto& a, auto& b) { return fromNumber(toNumber(a) + toNumber(b)); }},
    {"-", 4, [](auto& a, auto& b) { return fromNumber(toNumber(a) - toNumber(b)); }},
    {"*", 5, [](auto& a, auto& b) { return fromNumber(toNumber(a) * toNumber(b)); }},
    {"/", 5, [](auto& a, auto& b) { return fromNumber(toNumber(a) / divisor(b)); }},
    {"%", 5, [](auto& a, auto& b) { return fromNumber(flooredMod(toNumber(a), divisor(b))); }},
}};

/// Evaluates while it reads, by precedence climbing.
class Evaluator {
public:
    Evaluator(std::string_view text, const Scope& scope, Gradients& gradients)
        : text_(text), scope_(scope), gradients_(gradients) {}

    // Anything left over is an error: "1 2" stops after the 1 and reports that an operator was
    // expected.
    std::string whole() {
        std::string value = choice();
        skipBlanks();
        if (at_ != text_.size()) fail("an operator");
        return value;
    }

private:
    // Reading is evaluating, so both branches are worked out and only then is one chosen: 1 ? 2 :
    // 1/0 fails. The last branch is itself a choice, so a ? b : c ? d : e needs no brackets.
    std::string choice() {
        std::string condition = binary(1);
        if (!take("?")) return condition;
        std::string ifTrue = choice();
        expect(":");
        std::string ifFalse = choice();
        return isTrue(condition) ? ifTrue : ifFalse;
    }

    // Reads an operand, then takes operators that bind at least as tightly as lowest. The right
    // side is read one level higher, which groups equal operators from the left: 1-2-3 becomes
    // (1-2)-3, or -4. In 1+2*3 the right side of the plus takes in the product first, giving 7.
    std::string binary(int lowest) {
        std::string left = operand();
        while (const Operator* found = takeOperator(lowest)) left = found->apply(left, binary(found->precedence + 1));
        return left;
    }

    // An operator that binds too loosely is left unread for a caller further up.
    const Operator* takeOperator(int lowest) {
        for (const Operator& candidate : kOperators) {
            if (candidate.precedence >= lowest && take(candidate.sign)) return &candidate;
        }
        return nullptr;
    }

    std::string operand() {
        // A sign before an operand applies to that operand alone, so -2*3 is (-2)*3 and !a == b is
        // (!a) == b.
        if (take("-")) return fromNumber(-toNumber(operand()));
        if (take("!")) return truth(!isTrue(operand()));
        if (take("#")) return "#" + std::string(word());
        if (take("'")) return quoted();
        if (take("(")) {
            std::string value = choice();
            expect(")");
            return value;
        }
        const std::string_view name = word();
        // Names cannot start with a digit or a dot. Literals pass through fromNumber, so they are
        // written the same way as computed results and compare equal to them.
        if (name.front() == '.' || std::isdigit(static_cast<unsigned char>(name.front()))) {
            return fromNumber(toNumber(name));
        }
        // Whether a bracket follows decides between a function and a variable, so both may share a
        // name.
        return take("(") ? callFunction(name, arguments(), gradients_) : valueOf(name, scope_);
    }

    std::vector<std::string> arguments() {
        std::vector<std::string> values;
        // Reads at least one value, so a call with empty brackets is refused.
        do {
            values.push_back(choice());
        } while (take(","));
        expect(")");
        return values;
    }

    // The content is kept as it stands, blanks included, and there is no escape for a quote
    // inside. If the closing quote is missing, at_ moves to the end and expect() reports it.
    std::string quoted() {
        const std::size_t start = at_;
        at_ = std::min(text_.find('\'', start), text_.size());
        const std::string_view content = text_.substr(start, at_ - start);
        expect("'");
        return std::string(content);
    }

    // Does not skip blanks itself; the failed take() calls in operand() have done that. After a #
    // none are skipped, so "# fff" is refused.
    std::string_view word() {
        const std::size_t start = at_;
        while (at_ < text_.size() && (isNameCharacter(text_[at_]) || text_[at_] == '.')) ++at_;
        if (at_ == start) fail("a value");
        return text_.substr(start, at_ - start);
    }

    void skipBlanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }

    // On failure only blanks have been passed, so callers can try one sign after another at the
    // same place.
    bool take(std::string_view sign) {
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != sign.front() || !text_.substr(at_).starts_with(sign)) return false;
        at_ += sign.size();
        return true;
    }

    void expect(std::string_view sign) {
        if (!take(sign)) fail(sign);
    }

    [[noreturn]] void fail(std::string_view wanted) const {
        throw ArtError(fmt::format("expected {} after \"{}\"", wanted, text_.substr(0, at_)));
    }

    std::string_view text_;
    std::size_t at_ = 0;
    const Scope& scope_;
    Gradients& gradients_;
};

}  // namespace

// The nearest scope wins. The pointer leads into that scope's map and holds only while the entry
// is there.
const std::string* Scope::find(std::string_view name) const {
    if (const auto found = values.find(name); found != values.end()) return &found->second;
    return outer ? outer->find(name) : nullptr;
}

std::string evaluate(std::string_view expression, const Scope& scope, Gradients& gradients) {
    return Evaluator(expression, scope, gradients).whole();
}

// Values are appended to the result and not searched again, so a dollar sign inside a value stays
// as it is. With w=3, "a${w*2}b$w" gives "a6b3".
std::string substitute(std::string_view text, const Scope& scope, Gradients& gradients) {
    std::string result;
    for (std::size_t sign = text.find('$'); sign != std::string_view::npos; sign = text.find('$')) {
        result += text.substr(0, sign);
        text.remove_prefix(sign + 1);
        if (text.starts_with('{')) {
            // The first closing brace counts, even one in quotes, so an expression in braces
            // cannot contain another.
            const std::size_t close = text.find('}');
            if (close == std::string_view::npos) throw ArtError("\"${\" is not closed");
            result += evaluate(text.substr(1, close - 1), scope, gradients);
            text.remove_prefix(close + 1);
        } else {
            // The name runs as far as letters, digits and underscores go: $wpx looks for wpx,
            // while ${w}px puts the unit after w.
            const std::size_t end = nameEnd(text, 0);
            result += valueOf(text.substr(0, end), scope);
            text.remove_prefix(end);
        }
    }
    return result += text;
}

double toNumber(std::string_view value) {
    if (const auto number = parseNumber(value)) return *number;
    throw ArtError(fmt::format("\"{}\" is not a number", value));
}

bool isTrue(std::string_view value) {
    // Tests the text and not the number, so a variable holding 0.0 or false counts as true.
    return !value.empty() && value != "0" && value != "none";
}

}  // namespace kingdom::art
