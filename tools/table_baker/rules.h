#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalog/formula.h"

namespace kingdom {

/// Rules keep the order of their fields, since a variable may build on the one before it.
using Rule = nlohmann::ordered_json;

/// Ends the baking of a module; the message names the place.
struct RuleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Rule readRuleFile(const std::string& path);

/// Turns the short rules of a table into its rows. docs/content.md describes the notation.
class RuleExpander {
public:
    /// "@include" finds its files in `sharedFolder`.
    explicit RuleExpander(std::string sharedFolder);
    RuleExpander(const RuleExpander&) = delete;
    RuleExpander& operator=(const RuleExpander&) = delete;

    Rule expandRows(const Rule& rules);

private:
    /// Null stands for "left out".
    Rule expand(const Rule& rule);
    Rule expandText(const std::string& text);
    Rule expandList(const Rule& rules, bool areRows);
    Rule expandObject(const Rule& rule);
    Rule baseOf(const Rule& rule);
    void addFields(const Rule& rule, Rule& object);

    void repeat(const Rule& rule, const Rule::const_iterator& loop, Rule& list, bool areRows);
    void append(const Rule& rule, Rule& list, bool areRows);
    std::vector<Rule> loopValues(const Rule& source);
    void bind(std::string_view names, const Rule& value);

    double compute(std::string_view formula);
    std::string interpolated(std::string_view text);
    const Rule* variable(std::string_view name) const;
    const Rule& included(const std::string& name);

    std::string sharedFolder_;
    std::map<std::string, Rule> included_;
    std::vector<std::pair<std::string, Rule>> variables_;  // the innermost last
    Rule position_;                                        // "$_id", of the row being made
    FormulaNames names_;
    int nesting_ = 0;
};

}  // namespace kingdom
