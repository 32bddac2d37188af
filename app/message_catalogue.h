// The program's translated messages without Qt: the catalogues of
// app/i18n/*.ts, built into the program as a table (cmake/ts_to_cpp.cmake)
// and chosen by the locale as Qt's translator would choose them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulon::app {

struct CatalogueEntry {
  const char* context;
  const char* source;
  const char* translation;
};

struct MessageCatalogue {
  const char* language;  // "ja", or with a territory "pt_BR"
  const CatalogueEntry* entries;
  int count;
};

// The table made from the translation sources at build time.
extern const MessageCatalogue kMessageCatalogues[];
extern const int kMessageCatalogueCount;

// The languages the user asks for, first wanted first: $LANGUAGE's list,
// then the message locale ($LC_ALL, else $LC_MESSAGES, else $LANG);
// nothing under the C locale.
std::vector<std::string> wantedLanguages();

// The catalogue for the first wanted language that has one ("ja_JP.UTF-8"
// takes "ja_JP", else "ja"); null for none.
const MessageCatalogue* chooseCatalogue(const std::vector<std::string>& languages);

// Installs the catalogue for the user's languages as the program's
// translator (app/translation.h); without one the messages stay English.
void installMessageCatalogue();

}  // namespace tabulon::app
