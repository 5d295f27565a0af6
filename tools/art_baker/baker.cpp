/*
 * Turns the jobs of the manifests into files. A first pass over the tasks hashes what each job is
 * made from and compares it with the index of the last run; a second bakes the outdated ones; a
 * report then gathers the count and the faults. Both passes spread the tasks over several threads.
 * The index is written before and after baking, so an interrupted run is not taken for a finished
 * one.
 */
#include "art_baker/baker.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <fmt/core.h>

#include "art_baker/functions.h"
#include "art_baker/packing.h"
#include "art_baker/synthesiser.h"
#include "base/file_io.h"

namespace kingdom::art {
namespace {

namespace fs = std::filesystem;

/// Raise this when the same sources are to give different files.
constexpr int kBakerVersion = 1;
// Stands in the index in place of a hash. It cannot equal a real one, which has 16 hexadecimal
// digits, so the next run finds the file outdated.
constexpr const char* kUnfinished = "-";

/// The hash of each baked file's sources, by its path.
using Index = std::map<std::string, std::string>;

// A missing index reads as empty, which makes each job outdated. Lines without exactly two fields,
// such as the empty end of the file, are skipped.
Index readIndex(const std::string& path) {
    Index index;
    const std::string content = readFile(path).value_or("");
    for (const std::string_view line : split(content, '\n')) {
        if (const auto fields = split(line, ' '); fields.size() == 2) index.emplace(fields[1], fields[0]);
    }
    return index;
}

void writeIndex(const std::string& path, const Index& index) {
    std::string content;
    for (const auto& [output, hash] : index) content += fmt::format("{} {}\n", hash, output);
    if (!writeFileAtomically(path, content)) throw ArtError(fmt::format("cannot write {}", path));
}

void writeFile(const fs::path& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary);
    // The flush brings out a late write error, such as a full disk, which the stream's destructor
    // would swallow.
    if (!(file << content).flush()) throw ArtError(fmt::format("cannot write {}", path.string()));
}

// The first pass sets the hash and the outdated mark. An error from either pass stays, and keeps
// the task out of later steps.
struct Task {
    const Job* job;
    std::string hash;
    std::string error;
    bool outdated = false;
};

/// Runs `step` on every task that has not failed, and keeps what it throws as the task's error.
template <class Step>
void forEachTask(std::vector<Task>& tasks, Step step) {
    // The counter hands each index to one thread, so a step may write to its task without a lock.
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t index = next++; index < tasks.size(); index = next++) {
            Task& task = tasks[index];
            try {
                if (task.error.empty()) step(task);
            } catch (const PlacedError& error) {
                // A placed error already names its line; others are given the line of the job.
                task.error = error.what();
            } catch (const std::exception& error) {
                task.error = PlacedError(*task.job->line, error.what()).what();
            }
        }
    };
    // Declared after the counter and the lambda, so the helpers are joined before what they refer
    // to is gone. The calling thread works too: 8 hardware threads mean 7 helpers, and an unknown
    // number, given as 0, means none.
    std::vector<std::jthread> helpers;
    while (helpers.size() + 1 < std::thread::hardware_concurrency()) helpers.emplace_back(work);
    work();
}

class Baker {
public:
    Baker(const std::string& sourceDir, fs::path outputDir)
        : sources_(sourceDir), plan_(readManifests(sources_)), outputDir_(std::move(outputDir)) {
        // Tasks point into the plan's jobs, so that list must not change after this.
        for (const Job& job : plan_.jobs) tasks_.push_back({&job});
    }

    BakeReport run(const std::string& indexPath) {
        const Index before = readIndex(indexPath);
        forEachTask(tasks_, [&](Task& task) { examine(task, before); });

        // Noted first, so that a run that is killed leaves no half-written file that counts as done.
        const Index pending = index(false);
        // The pending index also lists the outputs of failed jobs, so a fault in a manifest's
        // drawing does not delete the files of an earlier run.
        for (const auto& [output, hash] : before) {
            if (!pending.contains(output)) fs::remove(outputDir_ / output);
        }
        writeIndex(indexPath, pending);

        Bitmap::prepare();
        forEachTask(tasks_, [this](const Task& task) {
            if (task.outdated) bake(*task.job);
        });
        writeIndex(indexPath, index(true));
        return report();
    }

private:
    std::vector<Drawing> expand(const Job& job) const {
        std::vector<Drawing> drawings;
        drawings.reserve(job.parts.size());
        for (const Part& part : job.parts) drawings.emplace_back(sources_, plan_.palette, part);
        return drawings;
    }

    void examine(Task& task, const Index& before) const {
        const Job& job = *task.job;
        // What shapes the result goes into the recipe: the baker's version, the kind, the settings
        // and the fingerprints of the expanded drawings. A change in a shared template thus
        // reaches each job that uses it.
        std::string recipe = fmt::format("{} {}\n", kBakerVersion, static_cast<int>(job.kind));
        for (const auto& [name, value] : job.settings) recipe += fmt::format("{}={}\n", name, value);
        for (const Drawing& drawing : expand(job)) recipe += drawing.fingerprint();
        task.hash = fmt::format("{:016x}", hashText(recipe));

        for (const std::string& output : job.outputs()) {
            const auto known = before.find(output);
            // One output that is new, changed or gone makes the whole job outdated, since its
            // outputs are baked together.
            task.outdated |= known == before.end() || known->second != task.hash || !isFile(outputDir_ / output);
        }
    }

    void bake(const Job& job) const {
        const fs::path path = outputDir_ / job.path;
        fs::create_directories(path.parent_path());
        const std::vector<Drawing> drawings = expand(job);
        if (job.kind == Job::Kind::Picture) return drawings.front().rasterise().save(path);
        if (job.kind == Job::Kind::Text) {
            const bool isJson = job.path.ends_with(".json") || job.path.ends_with(".ExportJson");
            return writeFile(path, isJson ? drawings.front().json() : drawings.front().text());
        }
        if (job.kind == Job::Kind::Sound) return writeFile(path, synthesise(job.settings));

        const Packed packed = pack(job, drawings);
        // The description goes to the job's own path, the picture to the last of its outputs.
        writeFile(path, packed.description);
        packed.picture.save(outputDir_ / job.outputs().back());
    }

    Index index(bool afterBaking) const {
        Index result;
        for (const Task& task : tasks_) {
            // Before baking, only up-to-date tasks count as done; afterwards, those without an
            // error do.
            const bool done = task.error.empty() && (afterBaking || !task.outdated);
            for (const std::string& output : task.job->outputs()) result[output] = done ? task.hash : kUnfinished;
        }
        return result;
    }

    BakeReport report() const {
        BakeReport result;
        std::set<std::string> faults;  // one fault in a template fails all its pictures; it is told once
        for (const Task& task : tasks_) {
            if (task.error.empty()) {
                result.baked += task.outdated;
            } else if (faults.insert(task.error.substr(0, task.error.find('\n'))).second) {
                // Faults are told apart by their first line, so only the first job that meets one
                // is named.
                result.errors.push_back(fmt::format("{}\n    for {}", task.error, task.job->path));
            }
        }
        return result;
    }

    // Must stand before the plan, which is read from it during construction.
    Sources sources_;
    Plan plan_;
    fs::path outputDir_;
    std::vector<Task> tasks_;
};

}  // namespace

BakeReport bakeArt(const std::string& sourceDir, const std::string& outputDir, const std::string& indexPath) {
    try {
        return Baker(sourceDir, outputDir).run(indexPath);
    } catch (const std::exception& error) {
        // Faults outside a single task, such as an index that cannot be written, end the run and
        // are returned alone, with a count of 0.
        return {.errors = {error.what()}};
    }
}

}  // namespace kingdom::art
