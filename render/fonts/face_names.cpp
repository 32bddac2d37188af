/*
 * Resolves a face name from print data in two stages: first to an installed font family, then to
 * the file and index holding a given style or character. A name is trimmed and looked up in a
 * fixed table of Japanese faces; one not found there goes to fontconfig, with Japanese as the
 * wanted language. Each of the three lookup functions keeps its own mutex and cache, so a repeated
 * request skips fontconfig. Matching calls awaitFontconfig first, because the library is set up on
 * another thread.
 */
#include "render/fonts/face_names.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "text/cp932.h"
#include "render/fonts/fontconfig_setup.h"
#include "render/fonts/utf32.h"

namespace tabulon::render::fonts {
namespace {

constexpr const char* kDefaultFamily = "IPAMincho";

struct FaceAlias {
  const char* windowsFace;  // UTF-8
  const char* family;
};

// Full-width "ＭＳ" as the data writes it, and the half-width spelling
// that hand-written settings sometimes use.
constexpr FaceAlias kAliases[] = {
    {"ＭＳ 明朝", "IPAMincho"},     {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS 明朝", "IPAMincho"},       {"MS ゴシック", "IPAGothic"},
    {"MS P明朝", "IPAPMincho"},     {"MS Pゴシック", "IPAPGothic"},
    {"MS Mincho", "IPAMincho"},     {"MS Gothic", "IPAGothic"},
    {"MS PMincho", "IPAPMincho"},   {"MS PGothic", "IPAPGothic"},
};

// Case folding for the letters face names use: ASCII and full-width Latin.
char32_t foldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  // Full-width letters have the same distance of 32 between cases: U+FF21 becomes U+FF41.
  // Full-width and half-width letters stay different, so the table needs both spellings.
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  return c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  // nextCodePoint moves the index on, so the two names advance together; the final test rejects a
  // name that is merely the start of the other.
  while (i < a.size() && j < b.size()) {
    if (foldCase(nextCodePoint(a, i)) != foldCase(nextCodePoint(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

bool isBlank(char32_t c) { return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x3000 || c == 0xA0; }

// The name without leading and trailing blanks (ideographic space too).
std::string trimmed(const std::string& s) {
  // With these start values a name of blanks alone never gets begin below end and gives an empty
  // string. For " ab " begin becomes 1 and end 3; blanks inside the name stay.
  size_t begin = s.size(), end = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    if (!isBlank(nextCodePoint(s, i))) {
      begin = std::min(begin, at);
      end = i;
    }
  }
  return begin < end ? s.substr(begin, end - begin) : std::string();
}

// Returns a copy because fontconfig's own string is freed with the pattern; call it before
// FcPatternDestroy.
std::string matchedString(FcPattern* match, const char* object) {
  FcChar8* value = nullptr;
  if (match && FcPatternGetString(match, object, 0, &value) == FcResultMatch && value)
    return reinterpret_cast<const char*>(value);
  return {};
}

std::string fontconfigFamily(const std::string& face) {
  awaitFontconfig();
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return kDefaultFamily;
  if (!face.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Both substitutions must run before FcFontMatch: the first applies the configured rules, the
  // second fills in what the pattern still lacks.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string family = matchedString(match, FC_FAMILY);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family.empty() ? kDefaultFamily : family;
}

FaceFile fileOfMatch(FcPattern* match) {
  FaceFile file;
  if (!match) return file;
  file.path = matchedString(match, FC_FILE);
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
  return file;
}

// fontconfig's match for a pattern built by `add`, outline fonts only.
template <class Add>
FaceFile matchFile(Add add) {
  awaitFontconfig();
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  add(pattern);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FaceFile file = fileOfMatch(match);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

std::string installedFamily(std::string_view cp932Face) {
  // Never destroyed: the set-up thread may still be asking while the
  // program ends.
  static auto& mutex = *new std::mutex;
  static auto& cache = *new std::map<std::string, std::string, std::less<>>;
  // Held to the end, so a second thread asking for the same name meanwhile finds the entry instead
  // of matching again.
  std::lock_guard lock(mutex);
  // The key is the CP932 name as given, before trimming, so a hit costs no conversion; names
  // differing only in outer blanks get separate entries with the same family.
  if (auto it = cache.find(cp932Face); it != cache.end()) return it->second;

  const std::string face = trimmed(text::cp932ToUtf8Lossy(cp932Face));
  std::string family;
  for (const auto& alias : kAliases) {
    if (equalIgnoringCase(face, alias.windowsFace)) {
      family = alias.family;
      break;
    }
  }
  if (family.empty()) family = face.empty() ? kDefaultFamily : fontconfigFamily(face);
  cache.emplace(std::string(cp932Face), family);
  return family;
}

FaceFile faceFile(const std::string& family, bool bold, bool italic) {
  // Never destroyed: the set-up thread may still be filling it while the
  // program ends.
  static auto& mutex = *new std::mutex;
  static auto& cache = *new std::map<std::tuple<std::string, bool, bool>, FaceFile>;
  const auto key = std::make_tuple(family, bold, italic);
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  // Matched without the lock, so that threads asking for different faces
  // do not wait for each other; the same face matched twice is the same.
  FaceFile file = matchFile([&](FcPattern* p) {
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  });
  std::lock_guard lock(mutex);
  // If another thread stored this face meanwhile, emplace leaves that entry in place, and it is
  // the one returned.
  return cache.emplace(key, std::move(file)).first->second;
}

FaceFile fallbackFaceFile(const std::string& family, char32_t c) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, char32_t>, FaceFile> cache;
  std::lock_guard lock(mutex);
  // Bold and italic are in neither the key nor the pattern, so a fallback face is the same for
  // each style of the family.
  const auto key = std::make_pair(family, c);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  FaceFile file = matchFile([&](FcPattern* p) {
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (FcCharSet* set = FcCharSetCreate()) {
      FcCharSetAddChar(set, static_cast<FcChar32>(c));
      // The pattern keeps its own hold on the set, so ours can be released right after.
      FcPatternAddCharSet(p, FC_CHARSET, set);
      FcCharSetDestroy(set);
    }
  });
  cache.emplace(key, file);
  return file;
}

}  // namespace tabulon::render::fonts
