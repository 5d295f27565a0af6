// The state tree against bare JSON parsers, on a state with every field set and two elements in every list.

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "protocol/dorv_data.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"
#include "support/protocol/full_state.h"

namespace kingdom {
namespace {

template <void (*read)(const std::string&)>
void readFullState(benchmark::State& run) {
    const std::string answer = fullStateAnswer();
    for (auto _ : run) read(answer);
    run.SetBytesProcessed(run.iterations() * std::ssize(answer));
    run.counters["bytes"] = static_cast<double>(answer.size());
}

void fill(const std::string& answer) {
    StateTree state;
    benchmark::DoNotOptimize(wire::applyAnswer(answer, state));
}

void parseWithNlohmann(const std::string& answer) {
    benchmark::DoNotOptimize(nlohmann::json::parse(answer));
}

/// The floor of `fill`: the same parser, kept from one answer to the next as the decoder keeps its own, and no records.
void parseWithSimdjson(const std::string& answer) {
    static simdjson::dom::parser parser;
    simdjson::dom::object groups;
    if (parser.parse(answer)["set"].get(groups) != simdjson::SUCCESS) std::abort();
    benchmark::DoNotOptimize(groups.size());
}

void newState(benchmark::State& run) {
    for (auto _ : run) benchmark::DoNotOptimize(dorv_data::sc::new_());
}

BENCHMARK(readFullState<fill>)->Name("State/FillFull")->Unit(benchmark::kMicrosecond);
BENCHMARK(readFullState<parseWithNlohmann>)->Name("State/NlohmannParseFull")->Unit(benchmark::kMicrosecond);
BENCHMARK(readFullState<parseWithSimdjson>)->Name("State/SimdjsonParseFull")->Unit(benchmark::kMicrosecond);
BENCHMARK(newState)->Name("State/New")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kingdom
