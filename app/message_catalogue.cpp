/*
 * Picks a message table from the user's locale variables and makes it the program's translator.
 * wantedLanguages turns the environment into an ordered list, chooseCatalogue finds the first
 * match in the built-in tables, and installMessageCatalogue keeps the result in one static pointer
 * that later lookups read.
 */
#include "app/message_catalogue.h"

#include <cstdlib>
#include <cstring>

#include "app/translation.h"

namespace tabulon::app {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// "ja_JP.UTF-8@euro" as "ja_JP".
std::string withoutCodeset(std::string locale) {
  const std::size_t cut = locale.find_first_of(".@");
  if (cut != std::string::npos) locale.resize(cut);
  return locale;
}

const MessageCatalogue* catalogueNamed(std::string_view name) {
  for (int i = 0; i < kMessageCatalogueCount; ++i) {
    if (name == kMessageCatalogues[i].language) return &kMessageCatalogues[i];
  }
  return nullptr;
}

// Returns a reference so that installMessageCatalogue can assign through it; the pointer is null
// until then.
const MessageCatalogue*& installed() {
  static const MessageCatalogue* catalogue = nullptr;
  return catalogue;
}

std::string translateWithCatalogue(const char* context, const char* source) {
  if (const MessageCatalogue* c = installed()) {
    for (int i = 0; i < c->count; ++i) {
      const CatalogueEntry& e = c->entries[i];
      // Source and context must both match, so one English text can have different translations in
      // different places.
      if (std::strcmp(e.source, source) == 0 && std::strcmp(e.context, context) == 0) return e.translation;
    }
  }
  return source;
}

}  // namespace

std::vector<std::string> wantedLanguages() {
  std::string messages = environment("LC_ALL");
  // A variable that is set but empty counts as not set.
  if (messages.empty()) messages = environment("LC_MESSAGES");
  if (messages.empty()) messages = environment("LANG");
  messages = withoutCodeset(messages);
  // Tested after the codeset is cut, so "C.UTF-8" counts as C too. $LANGUAGE is then ignored
  // altogether.
  if (messages.empty() || messages == "C" || messages == "POSIX") return {};
  std::vector<std::string> languages;
  const std::string list = environment("LANGUAGE");
  for (std::size_t from = 0; from < list.size();) {
    std::size_t to = list.find(':', from);
    if (to == std::string::npos) to = list.size();
    // Skips empty items. LANGUAGE=ja::en with LANG=en_US.UTF-8 gives ja, en, en_US.
    if (to > from) languages.push_back(withoutCodeset(list.substr(from, to - from)));
    from = to + 1;
  }
  languages.push_back(messages);
  return languages;
}

const MessageCatalogue* chooseCatalogue(const std::vector<std::string>& languages) {
  for (std::string language : languages) {
    // "pt_BR" first, then "pt".
    while (!language.empty()) {
      if (const MessageCatalogue* c = catalogueNamed(language)) return c;
      const std::size_t cut = language.rfind('_');
      if (cut == std::string::npos) break;
      language.resize(cut);
    }
  }
  return nullptr;
}

void installMessageCatalogue() {
  installed() = chooseCatalogue(wantedLanguages());
  // Without a match the translator is left as it was.
  if (installed()) setTranslator(translateWithCatalogue);
}

}  // namespace tabulon::app
