// Formulas and texts come from content packs, which anyone can write.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "catalog/formula.h"
#include "catalog/lang.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kingdom;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const FormulaResult result = FormulaTools::evaluate(input, Attributes{0, 1, -2.5, 1e300});
    // A value must be finite, so a formula that overflows may not yield infinity; without a value
    // there must be an error text.
    if (result.value ? !std::isfinite(*result.value) : result.error.empty()) std::abort();

    const TextValue values[] = {input, 1.5};
    // The input serves both as the template, cut to 256 bytes, and as a value for it.
    fillText(input.substr(0, 256), values);
    return 0;
}
