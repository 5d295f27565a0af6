/*
 * Times finding one row by its id in a configuration table, once with 16 rows and once with
 * 16,384, so that the two show how the cost grows with the table.
 */
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "base/random.h"
#include "base/temp_dir.h"
#include "catalog/catalog.h"
#include "catalog/conf.h"
#include "support/allocation/allocation_count.h"

namespace kingdom {
namespace {

void byKey(benchmark::State& state) {
    const int rowCount = static_cast<int>(state.range(0));
    std::string rows;
    for (int id = 1; id <= rowCount; ++id) rows += fmt::format(R"({}{{"id": {}}})", id == 1 ? "" : ",", id);
    const TempDir folder;
    folder.write("conf/stages.json", R"({"towerDefenseLevel_guide": [)" + rows + "]}");
    const Catalog catalog(*findLocale("en"), {folder.path()});
    // The last row is asked for, so a table that is missing or cut short ends the benchmark before
    // any failed lookup is timed.
    if (!getConf("towerDefenseLevel_guide", "id", rowCount).exists()) state.SkipWithError("the table did not load");

    Random random(1);
    const std::size_t before = allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(getConf("towerDefenseLevel_guide", "id", random.between(1, rowCount)));
    const std::size_t allocations = allocationCount() - before;
    // A total over all the iterations, not a figure for each lookup.
    state.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK(byKey)->Name("Conf/ByKey")->Arg(16)->Arg(16384);

}  // namespace
}  // namespace kingdom
