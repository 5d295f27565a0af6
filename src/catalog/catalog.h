#pragma once

#include <string>
#include <vector>

#include "base/paths.h"
#include "catalog/conf_registry.h"
#include "catalog/current.h"
#include "catalog/text_catalog.h"

namespace kingdom {

/// The texts and tables of one client or test. While it lives, `lang` and `getConf` answer from it.
/// `dataFolders` are searched in order: the player's own first, then the packaged one.
class Catalog {
public:
    explicit Catalog(const Locale& locale = *findLocale("en"),
                     const std::vector<std::string>& dataFolders = {packagedDataDir()})
        : texts_(dataFolders, locale), tables_(dataFolders) {}

    TextCatalog& texts() { return texts_; }
    ConfRegistry& tables() { return tables_; }

private:
    TextCatalog texts_;
    ConfRegistry tables_;
    Current<TextCatalog> currentTexts_{texts_};
    Current<ConfRegistry> currentTables_{tables_};
};

}  // namespace kingdom
