/*
 * Loads the texts of one locale and finds them by key. findCatalogues lists the files from the
 * weakest to the strongest, CatalogueReader packs their entries one after another into a single
 * block, and fillSlots indexes that block with a hash table, where a later entry replaces an
 * earlier one of the same key. The slots hold offsets into the block, so it must not change
 * without being indexed again. The views that find gives point into it as well and hold only until
 * the next setLocale.
 */
#include "catalog/text_catalog.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <simdjson.h>

#include "base/file_io.h"
#include "base/large_pages.h"
#include "base/log.h"
#include "base/value.h"
#include "catalog/special_keys.h"

namespace kingdom {
namespace {

namespace ondemand = simdjson::ondemand;

constexpr int kTextSetCount = 7;
// An entry takes at most a few bytes more in the block than in its file, as its sizes replace
// quotes, colon and comma. A limit of 2^30 thus keeps offsets well below 2^32 - 1, which marks a
// free slot.
constexpr std::size_t kLargestLocale = 1u << 30;  // bytes of all its files; offsets have 32 bits

// Cut to the 32 bits that a slot stores. Keys whose hashes collide are still told apart, since
// slotOf compares the keys themselves.
std::uint32_t hashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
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

Entry entryAt(std::string_view entries, std::size_t offset) {
    EntrySizes sizes;
    // Copied rather than read in place, because entries follow texts of any length and so may
    // start at an unaligned address.
    std::memcpy(&sizes, entries.data() + offset, sizeof sizes);
    const char* key = entries.data() + offset + sizeof sizes;
    return {{key, sizes.key}, {key + sizes.key, sizes.text}};
}

/// What keeps a text from serving under its key, for the few keys whose texts have a form of their own; empty when
/// nothing does. One that fails is left out, so that the text of an earlier file, such as the packaged one, serves.
std::string faultOfText(const Entry& entry) {
    return entry.key == kNumberUnitsKey ? faultOfNumberUnits(entry.text) : "";
}

struct CatalogueFile {
    std::string path;
    std::string_view rootKey;
    std::size_t size = 0;
};

/// The catalogues that there are of `locale`; the one that wins comes last.
std::vector<CatalogueFile> findCatalogues(const std::vector<std::string>& dataFolders, const Locale& locale) {
    std::vector<const Locale*> layers{&locale};
    for (const Locale& base : locales()) {
        // For "zh", number 13, this puts "zh_cn" in front, so that its texts are read first and
        // those of "zh" replace them. A locale from locales() shares its number with no other
        // there and stays the only layer.
        if (base.number == locale.number && base.code != locale.code) layers.insert(layers.begin(), &base);
    }

    std::vector<CatalogueFile> files;
    std::size_t room = kLargestLocale;
    for (const Locale* layer : layers) {
        // Backwards, so that the files of the first data folder come last and win.
        for (auto folder = dataFolders.rbegin(); folder != dataFolders.rend(); ++folder) {
            for (const std::string& module : textModulesOf(*layer)) {
                const std::string path = *folder + "/text/" + module + ".json";
                std::error_code missing;
                const std::size_t size = std::filesystem::file_size(path, missing);
                // Not every set need exist, so an absent file is passed over in silence; only a
                // folder of that name is reported.
                if (missing) {
                    if (entryKindOf(path) == EntryKind::Folder) reportFolderInPlaceOfFile(path);
                    continue;
                }
                if (const std::string fault = faultOfSize(size, FileKind::Texts); !fault.empty()) {
                    logError("{}: {}", path, fault);
                    continue;
                }
                if (size > room) {
                    logError("{}: there is no room for its texts", path);
                    continue;
                }
                room -= size;
                files.push_back({path, layer->code, size});
            }
        }
    }
    return files;
}

/// Packs the entries of catalogue files into one block, in the order of the files.
/// It builds no document: each text goes from the file's buffer through `unescaped_` into the block.
class CatalogueReader {
public:
    explicit CatalogueReader(std::pmr::string& entries) : entries_(entries) {}

    /// Gives the number of entries.
    std::size_t readAll(const std::vector<CatalogueFile>& files) {
        std::size_t totalSize = 0;
        std::size_t largestSize = 0;
        for (const CatalogueFile& file : files) {
            totalSize += file.size;
            largestSize = std::max(largestSize, file.size);
        }
        entries_.reserve(totalSize);
        // One buffer, sized for the largest file, serves all of them in turn. simdjson reads in
        // blocks beyond the end of the text and needs the padding for that.
        content_.resize(largestSize + simdjson::SIMDJSON_PADDING);
        // Unescaping does not lengthen a string, so a buffer of this size holds any one key
        // together with its text.
        unescaped_ = std::make_unique_for_overwrite<std::uint8_t[]>(content_.size());
        if (const auto fault = parser_.allocate(largestSize)) logError("No texts: {}", simdjson::error_message(fault));
        for (const CatalogueFile& file : files) read(file);
        return count_;
    }

private:
    /// Takes back what a malformed file has added before its fault.
    void read(const CatalogueFile& file) {
        const std::size_t sizeBefore = entries_.size();
        const std::size_t countBefore = count_;
        const auto fault = readRoot(file);
        if (!fault) return;

        // The block and the count go back together, since fillSlots sizes the table by the one and
        // walks the other. Entries of earlier files stay.
        entries_.resize(sizeBefore);
        count_ = countBefore;
        logError("{}: {}", file.path, describeFault(file, fault));
    }

    simdjson::error_code readRoot(const CatalogueFile& file) {
        std::ifstream stream(file.path, std::ios::binary);
        // Also fails when the file has become shorter since its size was taken.
        if (!stream.read(content_.data(), static_cast<std::streamsize>(file.size))) return simdjson::IO_ERROR;

        ondemand::document document;
        ondemand::object root;
        SIMDJSON_TRY(parser_.iterate(content_.data(), file.size, content_.size()).get(document));
        SIMDJSON_TRY(document.get(root));
        bool found = false;
        for (auto member : root) {
            ondemand::raw_json_string key;
            ondemand::object catalogue;
            SIMDJSON_TRY(member.key().get(key));
            // Other members of the root are skipped, but the loop does not stop at a match: the
            // parser works as it goes, and must reach the root's end for the check that follows.
            if (key != file.rootKey) continue;
            SIMDJSON_TRY(member.value().get(catalogue));
            for (auto field : catalogue) SIMDJSON_TRY(readEntry(file, field));
            found = true;
        }
        // After the closing brace the parser must be at the end of the input; anything more makes
        // the whole file malformed.
        if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) return simdjson::TRAILING_CONTENT;
        return found ? simdjson::SUCCESS : simdjson::NO_SUCH_FIELD;
    }

    simdjson::error_code readEntry(const CatalogueFile& file, simdjson::simdjson_result<ondemand::field>& field) {
        Entry entry;
        ondemand::raw_json_string written;
        // Each call of unescape moves this on past what it wrote, so the text lands behind the key
        // and both views hold until the next entry starts over.
        std::uint8_t* free = unescaped_.get();
        SIMDJSON_TRY(field.key().get(written));
        SIMDJSON_TRY(parser_.unescape(written, free).get(entry.key));
        if (field.value().get_raw_json_string().get(written)) {
            logError("{}: the entry \"{}\" is no text", file.path, entry.key);
            // Counts as success, so that one number or object among the texts costs that entry and
            // not the whole file.
            return simdjson::SUCCESS;
        }
        SIMDJSON_TRY(parser_.unescape(written, free).get(entry.text));
        if (const std::string fault = faultOfText(entry); !fault.empty()) {
            logError("{}: the entry \"{}\" is set aside, since {}", file.path, entry.key, fault);
            return simdjson::SUCCESS;
        }

        const EntrySizes sizes{static_cast<std::uint32_t>(entry.key.size()),
                               static_cast<std::uint32_t>(entry.text.size())};
        // Sizes, key, text: entryAt and Entry::size() rely on this order, with nothing in between.
        entries_.append(reinterpret_cast<const char*>(&sizes), sizeof sizes).append(entry.key).append(entry.text);
        ++count_;
        return simdjson::SUCCESS;
    }

    /// The fast parser does not say where a text went wrong, so the slow one is asked.
    static std::string describeFault(const CatalogueFile& file, simdjson::error_code fault) {
        const FileContent read = readFile(file.path, FileKind::Texts);
        if (!read.content) return read.fault;
        const ParsedValue parsed = parseValue(*read.content);
        if (!parsed) return parsed.error;
        // The slow parser found nothing wrong and the root key is in place, so the fast parser's
        // own message is the best there is.
        if (parsed.view()[file.rootKey].isObject()) return simdjson::error_message(fault);
        return fmt::format("the texts must stand in an object under the key \"{}\"", file.rootKey);
    }

    std::pmr::string& entries_;
    std::size_t count_ = 0;
    ondemand::parser parser_;
    std::pmr::string content_{largePages()};
    std::unique_ptr<std::uint8_t[]> unescaped_;
};

}  // namespace

TextCatalog::TextCatalog(std::vector<std::string> dataFolders, const Locale& locale)
    : dataFolders_(std::move(dataFolders)), entries_(largePages()), slots_(largePages()) {
    setLocale(locale);
}

void TextCatalog::setLocale(const Locale& locale) {
    entries_.clear();
    // The reader appends to entries_ and gives the count, which fillSlots needs before it walks
    // the block.
    fillSlots(CatalogueReader(entries_).readAll(findCatalogues(dataFolders_, locale)));
    locale_ = &locale;
    // A key that one locale lacks may be missing in the next as well, and is then worth a new
    // report.
    reported_.clear();
}

// The size is a power of two, as the mask in slotOf requires: 1000 entries give bit_ceil(2001) =
// 2048 slots. With no entries there is still one free slot, so find works on an empty catalogue.
void TextCatalog::fillSlots(std::size_t entryCount) {
    // At most half full, so that a search soon meets a free slot.
    slots_.assign(std::bit_ceil(2 * entryCount + 1), Slot{});
    for (std::size_t offset = 0; offset < entries_.size();) {
        const Entry entry = entryAt(entries_, offset);
        const std::uint32_t hash = hashOf(entry.key);
        // For a key that is already indexed, slotOf gives its slot, and the new offset takes over.
        // This is how the last file wins; the replaced text stays in the block unused.
        slots_[slotOf(entry.key, hash)] = {hash, static_cast<std::uint32_t>(offset)};
        offset += entry.size();
    }
}

// Gives the slot that holds the key, or else the free one where it would go, which serves both
// filling and finding. The search steps on from the hash's place and wraps round at the end; it
// ends because a free slot always remains.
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
    // emplace succeeds only the first time for a key, so repeats are not logged.
    if (reported_.emplace(key, true).second) logMissing("no text for the key \"{}\" in \"{}\"", key, locale_->code);
}

std::vector<std::string> textModulesOf(const Locale& locale) {
    if (locale.code == "zh-cn") return {"coreLanguage"};
    std::vector<std::string> modules{fmt::format("language_{}", locale.code)};
    if (locale.code == "zh") return modules;
    // The first set bears no number, so counting starts at 2. findCatalogues keeps this order,
    // which lets a later set win.
    for (int set = 2; set <= kTextSetCount; ++set) modules.push_back(fmt::format("language{}_{}", set, locale.code));
    return modules;
}

}  // namespace kingdom
