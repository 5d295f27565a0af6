#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "art_baker/sources.h"

namespace kingdom::art {

/// A template and the values that it is given.
struct Call {
    const Line* line = nullptr;
    const std::vector<Line>* body = nullptr;
    StringMap<std::string> arguments;  ///< each must be a parameter
    StringMap<std::string> offered;    ///< by a "*": taken where a parameter has the name
};

/// Carries out the directives of manifests and templates alike, and hands each line of content to a sink.
class Expander {
public:
    /// `text` is the line's own, or one made for it; its variables are not replaced yet.
    using Sink = std::function<void(const Line& line, std::string_view text, const Scope& scope)>;

    /// A template sees its parameters and `globals`, not the variables of its caller.
    Expander(const Sources& sources, const Scope& globals, Gradients& gradients, Sink sink);

    void run(const std::vector<Line>& lines, Scope& scope);
    void run(const Call& call);

    /// Divides at blanks outside quotes and expressions, then replaces the variables.
    std::vector<std::string> words(std::string_view text, const Scope& scope) const;
    /// Reads "TEMPLATE name=value ... [*]".
    Call readCall(std::span<const std::string> words, const Line& line, const Scope& scope) const;

private:
    void runLine(const Line& line, Scope& scope);
    void assign(const Line& line, Scope& scope) const;
    void loop(const Line& line, const Scope& scope);
    void table(const Line& line, const Scope& scope);
    void place(const Line& line, const Scope& scope);
    void bindParameters(const Call& call, Scope& scope) const;

    const Sources& sources_;
    const Scope& globals_;
    Gradients& gradients_;
    Sink sink_;
    int depth_ = 0;
};

/// The two sides of "name=value".
std::pair<std::string, std::string> splitAssignment(std::string_view word);

}  // namespace kingdom::art
