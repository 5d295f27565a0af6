#include "rules.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/file_io.h"
#include "base/number.h"
#include "base/string_tools.h"
#include "base/value.h"
#include "rule_functions.h"

namespace kingdom {
namespace {

constexpr int kMaxNesting = 64;
constexpr std::string_view kRangeMark = "..";
constexpr std::string_view kKeywords[] = {"@for", "@let", "@if", "@value", "@pick", "@of", "@include", "@when"};

/// A whole number is written without a fraction.
Rule numberRule(double number) {
    const std::int64_t whole = toInt64(number);
    return static_cast<double>(whole) == number ? Rule(whole) : Rule(number);
}

const std::string& textOf(const Rule& rule) {
    if (!rule.is_string()) throw RuleError(fmt::format("{} must be a text", rule.dump()));
    return rule.get_ref<const std::string&>();
}

const Rule::object_t& fieldsOf(const Rule& rule) {
    if (!rule.is_object()) throw RuleError(fmt::format("{} must be an object", rule.dump()));
    return rule.get_ref<const Rule::object_t&>();
}

}  // namespace

Rule readRuleFile(const std::string& path) {
    const auto content = readFile(path);
    if (!content) throw RuleError(path + " cannot be read");
    if (const ParsedValue parsed = parseValue(*content); !parsed) throw RuleError(path + ": " + parsed.error);
    return Rule::parse(*content);
}

RuleExpander::RuleExpander(std::string sharedFolder) : sharedFolder_(std::move(sharedFolder)) {
    names_.call = callRuleFunction;
    names_.input = [this](std::string_view name) -> std::optional<double> {
        const Rule* value = variable(name);
        return value && value->is_number() ? std::optional(value->get<double>()) : std::nullopt;
    };
}

Rule RuleExpander::expandRows(const Rule& rules) {
    if (!rules.is_array()) throw RuleError("\"rows\" must be a list");
    try {
        return expandList(rules, true);
    } catch (const std::exception& fault) {
        throw RuleError(fmt::format("position {}: {}", position_.dump(), fault.what()));
    }
}

Rule RuleExpander::expand(const Rule& rule) {
    if (rule.is_string()) return expandText(textOf(rule));
    if (rule.is_array()) return expandList(rule, false);
    if (rule.contains("@for")) throw RuleError("\"@for\" must stand in an element of a list");
    return rule.is_object() ? expandObject(rule) : rule;
}

Rule RuleExpander::expandText(const std::string& text) {
    if (!text.starts_with('=')) return interpolated(text);
    const std::string_view formula = std::string_view(text).substr(1);
    const Rule* whole = formula.starts_with('$') ? variable(formula.substr(1)) : nullptr;
    return whole ? *whole : numberRule(compute(formula));
}

Rule RuleExpander::expandList(const Rule& rules, bool areRows) {
    Rule list = Rule::array();
    for (const Rule& rule : rules) {
        if (areRows) position_ = list.size();
        if (rule.contains("@for")) {
            repeat(rule, rule["@for"].begin(), list, areRows);
        } else {
            append(rule, list, areRows);
        }
    }
    return list;
}

void RuleExpander::repeat(const Rule& rule, const Rule::const_iterator& loop, Rule& list, bool areRows) {
    if (loop == rule["@for"].end()) return append(rule, list, areRows);
    const std::size_t outer = variables_.size();
    for (const Rule& value : loopValues(loop.value())) {
        bind(loop.key(), value);
        repeat(rule, std::next(loop), list, areRows);
        variables_.resize(outer);
    }
}

void RuleExpander::append(const Rule& rule, Rule& list, bool areRows) {
    if (areRows) position_ = list.size();
    Rule element = rule.is_object() ? expandObject(rule) : expand(rule);
    if (!element.is_null()) list.push_back(std::move(element));
}

std::vector<Rule> RuleExpander::loopValues(const Rule& source) {
    const Rule expanded = expand(source);
    std::vector<Rule> values;
    for (const Rule& entry : expanded.is_array() ? expanded : Rule::array({expanded})) {
        const std::size_t mark = entry.is_string() ? textOf(entry).find(kRangeMark) : std::string::npos;
        if (mark == std::string::npos) {
            values.push_back(entry);
            continue;
        }
        const std::string_view range = textOf(entry);
        const int last = toInt(compute(range.substr(mark + kRangeMark.size())));
        for (std::int64_t n = toInt(compute(range.substr(0, mark))); n <= last; ++n) values.emplace_back(n);
    }
    return values;
}

/// Several names take the elements of a list; those beyond its end are null.
void RuleExpander::bind(std::string_view names, const Rule& value) {
    const auto parts = split(names, ',');
    if (parts.size() == 1) {
        variables_.emplace_back(names, value);
        return;
    }
    if (!value.is_array()) throw RuleError(fmt::format("\"{}\" needs a list, not {}", names, value.dump()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        variables_.emplace_back(trimmed(parts[i]), i < value.size() ? value[i] : Rule());
    }
}

Rule RuleExpander::expandObject(const Rule& rule) {
    if (++nesting_ > kMaxNesting) throw RuleError("the rules nest too deeply; does a file include itself?");
    const std::size_t outer = variables_.size();
    if (rule.contains("@let")) {
        for (const auto& [names, value] : fieldsOf(rule["@let"])) bind(names, expand(value));
    }

    Rule result;
    if (!rule.contains("@if") || compute(textOf(rule["@if"])) != 0) {
        result = baseOf(rule);
        addFields(rule, result);
        if (rule.contains("@when")) {
            for (const auto& [condition, fields] : fieldsOf(rule["@when"])) {
                if (compute(condition) != 0) addFields(fields, result);
            }
        }
    }
    variables_.resize(outer);
    --nesting_;
    return result;
}

/// What the rule's own fields are laid over.
Rule RuleExpander::baseOf(const Rule& rule) {
    if (rule.contains("@value")) return expand(rule["@value"]);
    if (rule.contains("@include")) return expand(included(textOf(rule["@include"])));
    if (!rule.contains("@pick")) return Rule::object();

    // Of a list that is written out, only the chosen element needs to make sense.
    const bool writtenOut = rule.at("@of").is_array();
    const Rule computed = writtenOut ? Rule() : expand(rule["@of"]);
    const Rule& choices = writtenOut ? rule["@of"] : computed;
    const Rule& choice =
        choices.at(toInt(flooredMod(compute(textOf(rule["@pick"])), static_cast<double>(choices.size()))));
    return writtenOut ? expand(choice) : choice;
}

void RuleExpander::addFields(const Rule& rule, Rule& object) {
    for (const auto& [name, field] : fieldsOf(rule)) {
        if (std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords)) continue;
        if (name.starts_with('@')) throw RuleError(fmt::format("unknown keyword \"{}\"", name));
        if (Rule value = expand(field); value.is_null()) {
            object.erase(interpolated(name));
        } else {
            object[interpolated(name)] = std::move(value);
        }
    }
}

double RuleExpander::compute(std::string_view formula) {
    const FormulaResult result = FormulaTools::evaluate(formula, names_);
    if (!result.value) throw RuleError(result.error);
    return *result.value;
}

std::string RuleExpander::interpolated(std::string_view text) {
    std::string result;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) throw RuleError(fmt::format("\"}}\" is missing in \"{}\"", text));
        const Rule value = expandText(fmt::format("={}", text.substr(open + 1, close - open - 1)));
        result.append(text.substr(0, open)).append(value.is_string() ? textOf(value) : value.dump());
        text.remove_prefix(close + 1);
    }
    return result.append(text);
}

const Rule* RuleExpander::variable(std::string_view name) const {
    if (name == "_id") return &position_;
    const auto found =
        std::find_if(variables_.rbegin(), variables_.rend(), [&](const auto& entry) { return entry.first == name; });
    return found == variables_.rend() ? nullptr : &found->second;
}

const Rule& RuleExpander::included(const std::string& name) {
    if (!included_.contains(name)) included_[name] = readRuleFile(sharedFolder_ + "/" + name + ".json");
    return included_[name];
}

}  // namespace kingdom
