// The print program's own loading of the fontconfig configuration picks
// the same fonts as fontconfig's standard loading of it.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>

#include "render/fonts/fontconfig_setup.h"

namespace tabulon::render::fonts {
namespace {

// Returns the file and face index that `config` picks for a pattern, or an empty string when there
// is no match. A null config means the current one.
std::string matchedFile(FcConfig* config, const char* pattern) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  // The configuration's rules go first, then the defaults for what is still unset; FcFontMatch
  // expects both to have been applied.
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, p, &result);
  std::string file;
  FcChar8* value = nullptr;
  int index = 0;
  // `value` points into `match`, so it is copied before the match is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<char*>(value);
  // One collection file can hold several faces, so the path alone would not tell them apart.
  if (match && FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file += "#" + std::to_string(index);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(p);
  return file;
}

TEST(FontconfigSetUp, OwnLoadingMatchesAsFontconfigsStandardLoading) {
  startFontconfigSetUp(FontconfigUsers::OnlyThroughThis);
  finishFontconfigAtExit();
  // The null configuration used below is the one the set-up thread makes current, so that must
  // have finished first.
  awaitFontconfig();
  // A second configuration, loaded beside the current one without replacing it; the test owns it
  // and frees it at the end.
  FcConfig* standard = FcInitLoadConfigAndFonts();
  ASSERT_NE(standard, nullptr);
  // Both font sets belong to their configurations and are not freed here.
  const FcFontSet* ours = FcConfigGetFonts(nullptr, FcSetSystem);
  const FcFontSet* theirs = FcConfigGetFonts(standard, FcSetSystem);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(ours->nfont, theirs->nfont);
  // Families the data names, aliases the configuration's rules resolve,
  // styles, coverage and a family nobody has.
  const char* patterns[] = {"IPAMincho:lang=ja:outline=true",
                            "IPAGothic:weight=200:outline=true",
                            "IPAPGothic:slant=100:outline=true",
                            "Arial:lang=ja",
                            "MS Mincho:lang=ja",
                            "serif",
                            "sans-serif:bold",
                            "monospace",
                            "NoSuchFamily:lang=ja:charset=6f22",
                            "IPAMincho:lang=ja:charset=1f600"};
  // The pattern is printed on failure, to tell which of them differed.
  for (const char* pattern : patterns) EXPECT_EQ(matchedFile(nullptr, pattern), matchedFile(standard, pattern)) << pattern;
  FcConfigDestroy(standard);
}

}  // namespace
}  // namespace tabulon::render::fonts
