#include "catalog/text_catalog.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>

#include <simdjson.h>

#include "base/file_io.h"
#include "base/log.h"
#include "base/value.h"

namespace kingdom {
namespace {

constexpr int kTextSetCount = 7;

std::uint32_t hashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

/// The fast parser does not say where a text went wrong, so the slow one is asked.
std::string describeFault(const std::string& path, simdjson::error_code fault) {
    const auto content = readFile(path);
    const std::string place = content ? parseValue(*content).error : "";
    return place.empty() ? simdjson::error_message(fault) : place;
}

/// Stands before the key and the text of each entry in the block of entries.
struct EntrySizes {
    std::uint32_t key = 0;
    std::uint32_t text = 0;
};

struct Entry {
    std::string_view key;
    std::string_view text;

    std::size_t size() const { return sizeof(EntrySizes) + key.size() + text.size(); }
};

Entry entryAt(const std::string& entries, std::size_t offset) {
    EntrySizes sizes;
    std::memcpy(&sizes, entries.data() + offset, sizeof sizes);
    const char* key = entries.data() + offset + sizeof sizes;
    return {{key, sizes.key}, {key + sizes.key, sizes.text}};
}

/// Packs the entries of catalogue files into one block, in the order of the files.
class CatalogueReader {
public:
    CatalogueReader(simdjson::dom::parser& parser, std::string& entries) : parser_(parser), entries_(entries) {}

    /// Gives the number of entries.
    std::size_t readAll(std::vector<std::string> paths, std::string_view localeCode) {
        std::size_t totalSize = 0;
        std::erase_if(paths, [](const std::string& path) { return !isFile(path); });
        for (const std::string& path : paths) {
            std::error_code error;
            const auto size = std::filesystem::file_size(path, error);
            if (!error) totalSize += size;
        }
        entries_.reserve(std::min(totalSize, kLargestBlock));
        for (const std::string& path : paths) read(path, localeCode);
        return count_;
    }

private:
    static constexpr std::size_t kLargestBlock = 1u << 30;

    void read(const std::string& path, std::string_view localeCode) {
        simdjson::dom::element root;
        if (const auto fault = parser_.load(path).get(root)) {
            logError("{}: {}", path, describeFault(path, fault));
            return;
        }
        simdjson::dom::object catalogue;
        if (root[localeCode].get(catalogue)) {
            logError("{}: the texts must stand in an object under the key \"{}\"", path, localeCode);
            return;
        }
        for (const auto field : catalogue) {
            Entry entry{field.key};
            if (field.value.get(entry.text)) {
                logError("{}: the entry \"{}\" is no text", path, field.key);
            } else if (entries_.size() + entry.size() > kLargestBlock) {
                logError("{}: there is no room for the texts from \"{}\" on", path, field.key);
                return;
            } else {
                add(entry);
            }
        }
    }

    void add(const Entry& entry) {
        const EntrySizes sizes{static_cast<std::uint32_t>(entry.key.size()),
                               static_cast<std::uint32_t>(entry.text.size())};
        entries_.append(reinterpret_cast<const char*>(&sizes), sizeof sizes).append(entry.key).append(entry.text);
        ++count_;
    }

    simdjson::dom::parser& parser_;
    std::string& entries_;
    std::size_t count_ = 0;
};

}  // namespace

TextCatalog::TextCatalog(std::vector<std::string> dataFolders, const Locale& locale)
    : dataFolders_(std::move(dataFolders)), parser_(std::make_shared<simdjson::dom::parser>()) {
    setLocale(locale);
}

void TextCatalog::setLocale(const Locale& locale) {
    std::vector<std::string> paths;  // the one that wins last
    for (auto folder = dataFolders_.rbegin(); folder != dataFolders_.rend(); ++folder) {
        for (const std::string& module : textModulesOf(locale)) paths.push_back(*folder + "/text/" + module + ".json");
    }
    entries_.clear();
    const std::size_t entryCount = CatalogueReader(*parser_, entries_).readAll(std::move(paths), locale.code);
    fillSlots(entryCount);
    locale_ = &locale;
    reported_.clear();
}

void TextCatalog::fillSlots(std::size_t entryCount) {
    // At most half full, so that a search soon meets a free slot.
    slots_.assign(std::bit_ceil(2 * entryCount + 1), Slot{});
    for (std::size_t offset = 0; offset < entries_.size();) {
        const Entry entry = entryAt(entries_, offset);
        const std::uint32_t hash = hashOf(entry.key);
        slots_[slotOf(entry.key, hash)] = {hash, static_cast<std::uint32_t>(offset)};
        offset += entry.size();
    }
}

std::size_t TextCatalog::slotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = slots_[index];
        if (slot.offset == Slot::kFree || (slot.hash == hash && entryAt(entries_, slot.offset).key == key))
            return index;
    }
}

std::optional<std::string_view> TextCatalog::find(std::string_view key) const {
    const Slot& slot = slots_[slotOf(key, hashOf(key))];
    if (slot.offset == Slot::kFree) return std::nullopt;
    return entryAt(entries_, slot.offset).text;
}

void TextCatalog::reportMissing(std::string_view key) {
    if (reported_.emplace(key, true).second) logMissing("no text for the key \"{}\" in \"{}\"", key, locale_->code);
}

std::vector<std::string> textModulesOf(const Locale& locale) {
    if (locale.code == "zh-cn") return {"coreLanguage"};
    std::vector<std::string> modules{fmt::format("language_{}", locale.code)};
    if (locale.code == "zh") return modules;
    for (int set = 2; set <= kTextSetCount; ++set) modules.push_back(fmt::format("language{}_{}", set, locale.code));
    return modules;
}

}  // namespace kingdom
