/*
 * Keeps one translator function for the whole process and passes messages through it, returning
 * the source text while none is installed.
 */
#include "app/translation.h"

namespace tabulon::app {

namespace {
Translator& installed() {
  static Translator translator = nullptr;
  return translator;
}
}  // namespace

void setTranslator(Translator translator) { installed() = translator; }

std::string translate(const char* context, const char* source) {
  const Translator t = installed();
  return t ? t(context, source) : std::string(source);
}

}  // namespace tabulon::app
