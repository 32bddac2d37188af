// The program's own messages in the user's language. The application core
// is Qt-free: the program installs a translator (Qt's translation system,
// with the catalogues built from app/i18n/*.ts) at start; without one the
// English source text is used. Strings are marked for lupdate with
// translate("tabulon", ...) and, where a table holds them,
// QT_TRANSLATE_NOOP("tabulon", ...).
#pragma once

#include <string>

#ifndef QT_TRANSLATE_NOOP
// Spelled exactly as Qt spells it, so that a later Qt header redefines it harmlessly.
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace tabulon::app {

using Translator = std::string (*)(const char* context, const char* source);
void setTranslator(Translator translator);

// `source` in the user's language (UTF-8).
std::string translate(const char* context, const char* source);

}  // namespace tabulon::app
