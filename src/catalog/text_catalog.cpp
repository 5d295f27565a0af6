#include "catalog/text_catalog.h"

#include <bit>
#include <limits>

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

}  // namespace

/// Collects the entries of a locale's catalogues, one after the other.
class TextCatalog::Reader {
public:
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
            std::string_view text;
            if (field.value.get(text) || !add(field.key, text)) {
                logError("{}: the entry \"{}\" is no key with a text", path, field.key);
            }
        }
    }

    std::string characters;
    std::vector<Slot> entries;

private:
    bool add(std::string_view key, std::string_view text) {
        const std::size_t offset = characters.size();
        if (key.empty() || offset + key.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) return false;
        entries.push_back({hashOf(key), static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(key.size()),
                           static_cast<std::uint32_t>(text.size())});
        characters.append(key).append(text);
        return true;
    }

    simdjson::dom::parser parser_;
};

TextCatalog::TextCatalog(std::vector<std::string> dataFolders, const Locale& locale)
    : dataFolders_(std::move(dataFolders)) {
    setLocale(locale);
}

void TextCatalog::setLocale(const Locale& locale) {
    Reader reader;
    for (auto folder = dataFolders_.rbegin(); folder != dataFolders_.rend(); ++folder) {
        for (const std::string& module : textModulesOf(locale)) {
            const std::string path = *folder + "/text/" + module + ".json";
            if (isFile(path)) reader.read(path, locale.code);
        }
    }
    locale_ = &locale;
    reported_.clear();
    characters_ = std::move(reader.characters);
    fillSlots(reader.entries);
}

void TextCatalog::fillSlots(const std::vector<Slot>& entries) {
    // At most half full, so that a search soon meets a free slot.
    slots_.assign(std::bit_ceil(2 * entries.size() + 1), Slot{});
    for (const Slot& entry : entries) {
        slots_[slotOf({characters_.data() + entry.offset, entry.keySize}, entry.hash)] = entry;
    }
}

std::size_t TextCatalog::slotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Slot& slot = slots_[index];
        if (slot.keySize == 0) return index;
        if (slot.hash == hash && key == std::string_view(characters_.data() + slot.offset, slot.keySize)) return index;
    }
}

std::optional<std::string_view> TextCatalog::find(std::string_view key) const {
    const Slot& slot = slots_[slotOf(key, hashOf(key))];
    if (slot.keySize == 0) return std::nullopt;
    return std::string_view(characters_.data() + slot.offset + slot.keySize, slot.textSize);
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
