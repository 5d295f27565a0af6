/*
 * Times the text catalogue at two jobs, finding a text by its key and loading a whole locale, each
 * beside a plain peer: a `std::unordered_map` for the lookups and nlohmann parsing for the load.
 * Each benchmark first writes the same generated locale to a temporary folder, untimed, and keeps
 * its keys in shuffled order. Each job has one shared loop that takes the work as a callable, so
 * both sides of a pair are timed the same way.
 */
#include <malloc.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/random.h"
#include "base/temp_dir.h"
#include "catalog/catalog.h"
#include "catalog/lang.h"

namespace kingdom {
namespace {

constexpr int kKeyCount = 60000;

/// A Russian locale the size of a full content pack: 60,000 texts and 4.5 MB in seven catalogues.
struct FullLocale {
    FullLocale() {
        const char* families[] = {"item_name", "story_txt", "help_show", "activity.tip", "servantDress_intro"};
        const char* words[] = {"герой ", "золото ", "королевство ", "награда ", "<1> ", "и "};
        const std::vector<std::string> modules = textModulesOf(locale);
        std::vector<Value> catalogues(modules.size());
        Random random(1);
        for (int i = 0; i < kKeyCount; ++i) {
            // The running index makes every key distinct: 7 gives `help_show_7`.
            std::string key = fmt::format("{}_{}", families[i % 5], i), text;
            for (int count = random.between(1, 7); count > 0; --count) text += words[random.between(0, 5)];
            catalogues[i % modules.size()][locale.code][key] = text;
            texts[key] = text;
            keys.push_back(key);
            // Swapping each new key with one at a random place up to its own shuffles the list as
            // it grows, so the lookups do not follow the order in which the texts were made.
            std::swap(keys.back(), keys[random.between(0, i)]);
        }
        for (std::size_t set = 0; set < modules.size(); ++set) {
            const std::string content = catalogues[set].dump(2);
            files.push_back(folder.write("text/" + modules[set] + ".json", content));
            bytes += static_cast<double>(content.size());
        }
    }

    const Locale& locale = *findLocale("ru");
    TempDir folder;
    std::vector<std::string> files;
    double bytes = 0;
    std::vector<std::string> keys;  ///< shuffled
    std::unordered_map<std::string, std::string> texts;
};

template <class LookUp>
void lookUpEveryKey(benchmark::State& state, const FullLocale& full, LookUp lookUp) {
    std::size_t next = 0;
    for (auto _ : state) {
        // The walk starts again at the first key after 60,000 lookups, so `keys` must hold at
        // least `kKeyCount` entries.
        std::string text = lookUp(full.keys[next++ % kKeyCount]);
        benchmark::DoNotOptimize(text);
    }
}

void lookup(benchmark::State& state) {
    const FullLocale full;
    const Catalog catalog(full.locale, {full.folder.path()});
    lookUpEveryKey(state, full, [](const std::string& key) { return lang(key); });
}

void unorderedMapLookup(benchmark::State& state) {
    const FullLocale full;
    // The lambda returns by value, so this side also pays for a copy of the text. The key is sure
    // to be found, as `texts` holds all of `keys`.
    lookUpEveryKey(state, full, [&](const std::string& key) { return full.texts.find(key)->second; });
}

/// Times a first load: `load` builds the whole locale from nothing. Between two loads the clock stands while the result
/// is freed and its memory goes back to the system, so that each load pays for its own fresh pages.
template <class Load>
void measureFirstLoad(benchmark::State& state, const FullLocale& full, Load load) {
    for (auto _ : state) {
        {
            // The inner block ends the life of `loaded` after the clock stops and before
            // `malloc_trim`, which cannot give back memory still in use.
            auto loaded = load();
            benchmark::DoNotOptimize(loaded);
            state.PauseTiming();
        }
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["MB"] = full.bytes / 1e6;
}

void loadLocale(benchmark::State& state) {
    const FullLocale full;
    measureFirstLoad(state, full, [&] {
        TextCatalog texts({full.folder.path()}, full.locale);
        // This check is timed too, but it is one lookup beside the loading of 60,000 texts.
        if (!texts.find(full.keys.back())) state.SkipWithError("the locale did not load");
        return texts;
    });
}

void nlohmannParseLocale(benchmark::State& state) {
    const FullLocale full;
    measureFirstLoad(state, full, [&] {
        std::vector<Value> catalogues;
        for (const std::string& file : full.files) catalogues.push_back(Value::parse(readFile(file).value()));
        return catalogues;
    });
}

BENCHMARK(lookup)->Name("Lang/Lookup");
BENCHMARK(unorderedMapLookup)->Name("Lang/UnorderedMapLookup");
BENCHMARK(loadLocale)->Name("Lang/LoadLocale")->Unit(benchmark::kMillisecond);
BENCHMARK(nlohmannParseLocale)->Name("Lang/NlohmannParseLocale")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kingdom
