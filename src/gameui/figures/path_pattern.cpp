/*
 * Turns an id or a name into the path of a picture below the art root. An `ArtId` first reduces
 * its argument to a text that can stand in a file name, and `artPath` puts that text into the
 * slots of a pattern. The entry kinds differ in what they give for an argument that is not an id
 * and for an id that the content lacks. `isNewerThanContent` decides the latter, and keeps what it
 * has logged in a proxy of the hub.
 */
#include "gameui/figures/path_pattern.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <fmt/core.h>

#include "base/log.h"
#include "base/paths.h"
#include "catalog/conf.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/render/texture.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/proxy.h"

namespace kingdom::UICommon {

namespace {

/// Past this a whole number is no longer written in digits alone.
constexpr double kLargestWritten = 1e14;
/// No art is named so.
constexpr char kUnnamed[] = {kNoIdMark, 0};
/// The picture of a thing that the art does not know, in the folder of each kind that has one.
constexpr double kPlaceholder = 0;

/// The things newer than the content that have been logged, as "table/id".
class NewerThanContent final : public Proxy {
public:
    static constexpr std::string_view kPath = "gameui.NewerThanContent";

    std::set<std::string> told;
};

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ArtId::written(double number) {
    // NaN fails the first comparison, so it becomes the unnamed text too. 12 gives "12", while 2.5
    // and 1e14 do not pass.
    const bool isWhole = number >= 0 && number < kLargestWritten && number == std::floor(number);
    return isWhole ? numberText(number) : kUnnamed;
}

ArtId::ArtId(std::string_view text) {
    // Digits skip the parse, so that "007" keeps its zeros and a digit string past
    // `kLargestWritten` stays as it is.
    const std::optional<double> number = isDigits(text) ? std::nullopt : parseNumber(text);
    text_ = number ? written(*number) : isPlainPathComponent(text) ? std::string(text) : kUnnamed;
}

bool ArtId::isId() const {
    return isDigits(text_) && number() > 0;
}

ArtId ArtId::unnamed() {
    return ArtId(-1);  // a number below 0 is written as the name that no file has
}

std::string artPath(std::string_view pattern, const ArtId& first, const ArtId& second) {
    constexpr std::string_view kSlot = "{}";
    std::string path(kArtRoot);
    for (const ArtId* id : {&first, &second}) {
        const std::size_t slot = pattern.find(kSlot);
        // A pattern with one slot ignores `second`, and one without a slot is only put below the
        // root. A slot whose id is empty vanishes from the path.
        if (slot == std::string_view::npos) break;
        path.append(pattern.substr(0, slot)).append(id->text());
        pattern.remove_prefix(slot + kSlot.size());
    }
    return path.append(pattern);
}

bool isNewerThanContent(std::string_view table, std::string_view key, const ArtId& id, std::string_view path) {
    if (!id.isId() || getConf(table, key, id.number()).exists() || Director::current().files().exists(path)) {
        return false;
    }
    auto& told = dorv().getProxy<NewerThanContent>().told;
    // The path is not part of the entry, so an id asked for through two patterns of one table is
    // logged once.
    if (told.insert(fmt::format("{}/{}", table, id.text())).second) {
        logWarning(
            "The server names {} of the table \"{}\", which this client's content lacks: a placeholder stands in",
            id.text(), table);
    }
    return true;
}

std::string IdPath::operator()(const ArtId& id) const {
    std::string path = artPath(pattern, id.asId());
    // What is not an id keeps its unnamed path, as `isNewerThanContent` answers false for it; only
    // a positive id can become the placeholder.
    return !table.empty() && isNewerThanContent(table, key, id, path) ? artPath(pattern, kPlaceholder) : path;
}

std::string ItemPath::operator()(const ArtId& id) const {
    if (!id.isId()) return getDefaultIconUrl();
    std::string path = artPath(pattern, id);
    return !table.empty() && isNewerThanContent(table, key, id, path) ? getDefaultIconUrl() : path;
}

std::string UnionPath::operator()(const ArtId& id) const {
    return artPath(pattern, id.isId() ? id : ArtId(1));
}

std::string MountPath::operator()(const ArtId& id) const {
    return artPath(pattern, id.isId() ? id : ArtId(0));
}

std::string FramePath::operator()(const ArtId& id) const {
    std::string path = artPath(pattern, id.asId());
    return Director::current().textures().canShow(path) ? path : artPath(pattern, 0);
}

std::string ChildPath::operator()(const ArtId& id, double sex) const {
    if (sex != 1 && sex != 2) return {};
    return artPath(folder) + (sex == 1 ? "boy/" : "girl/") + id.asId().text() + ".png";
}

}  // namespace kingdom::UICommon
