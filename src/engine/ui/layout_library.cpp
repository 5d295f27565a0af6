/*
 * Keeps parsed layouts by path and reads a file when its layout is first asked for. Creating one
 * hands over to the builder, which comes back here for the root, included layouts and shared
 * styles.
 */
#include "engine/ui/layout_library.h"

#include "base/log.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/layout_builder.h"
#include "engine/ui/layout_format.h"
#include "engine/ui/widget.h"

namespace kingdom {

namespace {

constexpr std::string_view kSharedStyles = "styles";

std::string pathOf(std::string_view name) {
    return "layouts/" + replaceAll(name, ".", "/") + ".json";
}

/// The first fault of a layout; empty when there is none.
std::string faultOf(const ParsedValue& parsed) {
    return parsed ? findLayoutFault(parsed.view()) : parsed.error;
}

/// The same for a file, where a layout of nothing at all is one that was emptied: it would build an empty screen.
std::string faultOfFile(std::string_view content) {
    const ParsedValue parsed = parseValue(content);
    if (parsed && parsed.view().isObject() && parsed.view().size() == 0) return "it holds nothing";
    return faultOf(parsed);
}

}  // namespace

bool LayoutLibrary::exists(std::string_view name) const {
    const auto known = documents_.find(pathOf(name));
    // A layout already looked up answers from memory, so one that failed does not exist even if
    // its file does.
    return known != documents_.end() ? known->second != nullptr : files_.exists(pathOf(name));
}

std::unique_ptr<Widget> LayoutLibrary::create(std::string_view name) {
    return create(name, Director::current().size());
}

std::unique_ptr<Widget> LayoutLibrary::create(std::string_view name, Size parentSize) {
    return buildLayout(*this, name, parentSize);
}

void LayoutLibrary::define(std::string_view name, std::string_view json) {
    const ParsedValue parsed = parseValue(json);
    const std::string fault = faultOf(parsed);
    if (!fault.empty()) logMissing("layout {}: {}", name, fault);
    // A layout with a faulty property is stored and built all the same.
    documents_[pathOf(name)] = parsed.value;
}

ValueView LayoutLibrary::document(std::string_view name) {
    const std::string path = pathOf(name);
    if (!documents_.contains(path)) {
        if (const auto json = files_.read(path, FileKind::Layout, faultOfFile)) {
            define(name, *json);
        } else {
            logMissing("layout {} is missing: there is no {}", name, path);
        }
    }
    // For a missing file this adds a null entry, so the next call neither reads nor logs again.
    // The view does not own the value: defining the layout anew can leave it dangling.
    return ValueView(documents_[path].get());
}

ValueView LayoutLibrary::sharedStyle(std::string_view name) {
    // Asks first, so that having no shared styles is not logged as a missing layout.
    return exists(kSharedStyles) ? document(kSharedStyles)["styles"][name] : ValueView();
}

}  // namespace kingdom
