#pragma once

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_tools.h"
#include "catalog/locales.h"

namespace kingdom {

/// The texts of one locale at a time, read from the catalogues in the "text" folder of each data folder.
/// Where a key stands twice, an earlier folder wins over a later one, and within a folder the later text set.
/// The other edition's locales have only a first set, which lies over the texts of "zh_cn".
class TextCatalog {
public:
    TextCatalog(std::vector<std::string> dataFolders, const Locale& locale);

    const Locale& locale() const { return *locale_; }
    /// Drops the loaded texts and reads those of `locale`. A malformed catalogue is reported and left out.
    void setLocale(const Locale& locale);

    std::optional<std::string_view> find(std::string_view key) const;
    /// Logs that `key` has no text, once: a label that is refreshed every second must not flood the log.
    void reportMissing(std::string_view key);

    /// Gives "dateDiff" its present, in server seconds.
    void setServerClock(std::function<double()> clock) { serverClock_ = std::move(clock); }
    double serverTime() const { return serverClock_ ? serverClock_() : 0; }

private:
    /// A place of the open-addressed table.
    struct Slot {
        static constexpr std::uint32_t kFree = UINT32_MAX;

        std::uint32_t hash = 0;
        std::uint32_t offset = kFree;  ///< of its entry in `entries_`
    };

    std::size_t slotOf(std::string_view key, std::uint32_t hash) const;
    void fillSlots(std::size_t entryCount);

    std::vector<std::string> dataFolders_;
    const Locale* locale_ = nullptr;
    // Loading costs mostly the fresh memory that it touches, so all entries share one block.
    std::pmr::string entries_;
    std::pmr::vector<Slot> slots_;
    StringMap<bool> reported_;
    std::function<double()> serverClock_;
};

/// The catalogue modules of a locale in the order of their sets: "language_de", "language2_de", ...
std::vector<std::string> textModulesOf(const Locale& locale);

}  // namespace kingdom
