/*
 * Computes a formula's value while reading it once from left to right, without building a tree.
 * `run` starts at `comparison`, and each level calls the next tighter one down to `operand`, which
 * returns to `comparison` for brackets and arguments. All levels consume the same `rest_`. A fault
 * goes through `fail`, which empties `rest_`, so the levels above find no more operators and
 * return; their numbers are then meaningless and `run` hands out the error instead.
 */
#include "catalog/formula.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/core.h>

#include "base/number.h"
#include "base/string_tools.h"

namespace kingdom {
namespace {

// Bounds the recursion, so that a long row of brackets or minus signs cannot exhaust the stack.
constexpr int kMaxNesting = 64;

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_';
}

/// Computes while it descends. The first fault is kept and ends the text, so that every level returns at once.
class Evaluator {
public:
    Evaluator(std::string_view formula, const FormulaNames& names) : formula_(formula), rest_(formula), names_(names) {}

    FormulaResult run() {
        const double value = comparison();
        skipBlanks();
        // Text left over means that no level could use it: "2 3" stops at column 3, and so does
        // the second sign in "1<2<3", at column 4.
        if (!rest_.empty()) fail("an operator is missing");
        if (!error_.empty()) return {std::nullopt, error_};
        return {value, ""};
    }

private:
    double comparison() {
        const double left = sum();
        if (take("==")) return left == sum();
        // The two-character signs are tried before "<" and ">", which would otherwise take half of
        // "<=" and leave "=" behind.
        if (take("<=")) return left <= sum();
        if (take(">=")) return left >= sum();
        if (take("<")) return left < sum();
        if (take(">")) return left > sum();
        return left;
    }

    double sum() {
        // With $e2 at 100, "$e2*0.12497+1000" gets 12.497 from the first `product`, then adds the
        // second, 1000, for 1012.497. The loop groups from the left, so 10-3-2 is 5.
        double value = product();
        while (const char sign = takeOneOf("+-")) value = finite(sign == '+' ? value + product() : value - product());
        return value;
    }

    double product() {
        double value = factor();
        while (const char sign = takeOneOf("*/%")) {
            const double right = factor();
            // A failed `factor` also returns 0 and may land here, but `fail` keeps the earlier
            // message.
            if (sign != '*' && right == 0) return fail("division by 0");
            value = finite(sign == '*' ? value * right : sign == '/' ? value / right : flooredMod(value, right));
        }
        return value;
    }

    double factor() {
        // Brackets, arguments and repeated minus signs all pass through here, so this one count
        // covers every way to nest.
        if (nesting_ == kMaxNesting) return fail("nested too deeply");
        ++nesting_;
        const double value = take("-") ? -factor() : finite(operand());
        --nesting_;
        return value;
    }

    double operand() {
        if (take("(")) return closed(comparison());
        if (take("$")) return input();
        // The calls of `take` above have already skipped the blanks, so the front is the first
        // character of the operand. A number must begin with a digit: ".5" is refused.
        if (!rest_.empty() && isDigit(rest_.front())) return number();
        return call();
    }

    double number() {
        double value = 0;
        // Reads an exponent as well, so "1e3" is 1000.
        const auto read = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (read.ec != std::errc{}) return fail("the number is out of range");
        rest_.remove_prefix(static_cast<std::size_t>(read.ptr - rest_.data()));
        return value;
    }

    double input() {
        const std::string_view name = takeName();
        // An empty `std::function` would throw when called, so a missing `input` counts as an
        // unknown name.
        const auto value = names_.input ? names_.input(name) : std::nullopt;
        return value ? *value : fail(fmt::format("unknown input \"${}\"", name));
    }

    double call() {
        const std::string_view name = takeName();
        if (name.empty() || !take("(")) return fail("a number or an input is missing");
        // At least one argument is required; "f()" fails inside `comparison`.
        std::vector<double> arguments{comparison()};
        while (take(",")) arguments.push_back(comparison());
        // After a faulty argument the list holds a meaningless 0, so the function is not called
        // with it.
        const auto value = names_.call && error_.empty() ? names_.call(name, arguments) : std::nullopt;
        return value ? closed(*value) : fail(fmt::format("no function \"{}\" takes these arguments", name));
    }

    double closed(double value) { return take(")") ? value : fail("\")\" is missing"); }
    double finite(double value) { return std::isfinite(value) ? value : fail("the value is out of range"); }

    // When nothing but blanks is left, the search gives `npos`, and the minimum turns that into
    // the whole rest.
    void skipBlanks() { rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size())); }

    bool take(std::string_view token) {
        skipBlanks();
        if (!rest_.starts_with(token)) return false;
        rest_.remove_prefix(token.size());
        return true;
    }

    /// The character that was taken, or 0.
    char takeOneOf(std::string_view signs) {
        for (const char& sign : signs) {
            if (take({&sign, 1})) return sign;
        }
        return 0;
    }

    std::string_view takeName() {
        const std::string_view name(rest_.begin(), std::find_if_not(rest_.begin(), rest_.end(), isNameCharacter));
        rest_.remove_prefix(name.size());
        return name;
    }

    double fail(std::string_view reason) {
        // The column must be taken before `rest_` is emptied. For "2+" nothing is left of 2
        // characters, which gives column 3.
        const std::size_t column = formula_.size() - rest_.size() + 1;
        if (error_.empty()) error_ = fmt::format("formula \"{}\", column {}: {}", formula_, column, reason);
        rest_ = {};
        return 0;
    }

    std::string_view formula_;
    std::string_view rest_;
    const FormulaNames& names_;
    int nesting_ = 0;
    std::string error_;
};

}  // namespace

FormulaResult FormulaTools::evaluate(std::string_view formula, const FormulaNames& names) {
    return Evaluator(formula, names).run();
}

FormulaResult FormulaTools::evaluate(std::string_view formula, const Attributes& attributes) {
    const auto attribute = [&](std::string_view name) -> std::optional<double> {
        // Accepts "e1" to "e4", which become positions 0 to 3. As `call` is left empty below, a
        // function in such a formula is an error.
        if (name.size() != 2 || name[0] != 'e' || name[1] < '1' || name[1] > '4') return std::nullopt;
        return attributes[static_cast<std::size_t>(name[1] - '1')];
    };
    return evaluate(formula, FormulaNames{.input = attribute});
}

}  // namespace kingdom
