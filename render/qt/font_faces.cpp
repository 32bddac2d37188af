/*
 * Finds a font family for a CP932 face name by decoding and trimming it, searching a fixed alias
 * list and, failing that, asking fontconfig. The answer is cached under the original bytes, so
 * names that differ only in padding get separate entries with the same result. One mutex is held
 * for the whole call, fontconfig query included.
 */
#include "render/qt/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <string>

#include "render/qt/cp932_text.h"

namespace tabulon::render {
namespace {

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

QString fontconfigMatch(const QString& face) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return QStringLiteral("IPAMincho");
  const QByteArray utf8 = face.toUtf8();
  if (!utf8.isEmpty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
  }
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // FcFontMatch needs both substitutions done first: the configuration's rules, then defaults for
  // properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  QString family = QStringLiteral("IPAMincho");
  if (match) {
    FcChar8* name = nullptr;
    // The returned name belongs to the match pattern, so it is copied into a QString before that
    // pattern is destroyed.
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name) {
      family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return family;
}

}  // namespace

QString installedFamily(std::string_view cp932Face) {
  static std::mutex mutex;
  // std::less<> lets find() take the string_view without building a std::string for each lookup.
  static std::map<std::string, QString, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(cp932Face); it != cache.end()) return it->second;

  const QString face = decodeCp932(cp932Face).trimmed();
  QString family;
  for (const auto& alias : kAliases) {
    // Case is ignored, so "ms gothic" gives IPAGothic, but full-width and half-width letters still
    // differ and need their own rows.
    if (face.compare(QString::fromUtf8(alias.windowsFace), Qt::CaseInsensitive) == 0) {
      family = QString::fromUtf8(alias.family);
      break;
    }
  }
  if (family.isEmpty()) family = face.isEmpty() ? QStringLiteral("IPAMincho") : fontconfigMatch(face);
  cache.emplace(std::string(cp932Face), family);
  return family;
}

}  // namespace tabulon::render
