// Font programs made ahead of the end of a job write the same fonts as
// programs made at the end, and are not used for a face that drew more
// glyphs after them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/fonts/face_names.h"
#include "render/fonts/font_face.h"
#include "render/pdf/embedded_fonts.h"
#include "render/pdf/pdf_objects.h"

namespace tabulon::render::pdf {
namespace {

class StringSink final : public ByteSink {
 public:
  bool write(std::string_view bytes) override {
    bytes_ += bytes;
    return true;
  }
  std::string bytes_;
};


// The bytes EmbeddedFonts writes for the characters `drawn`, with or
// without the programs begun ahead at the '|'.
std::string written(const std::shared_ptr<const fonts::FontFace>& face, const std::u32string& drawn, bool ahead) {
  EmbeddedFonts fonts;
  StringSink sink;
  ObjectWriter writer(sink);
  for (const char32_t c : drawn) {
    if (c == U'|') {
      if (ahead) fonts.prepareAhead();
      continue;
    }
    const EmbeddedFonts::Code code = fonts.use(face.get(), face->glyph(c), c);
    fonts.objectNumber(code.font, writer);
  }
  fonts.write(writer);
  return sink.bytes_;
}

TEST(EmbeddedFonts, ProgramsMadeAheadWriteWhatTheEndWould) {
  const auto face = fonts::FontFace::open(fonts::faceFile("IPAMincho", false, false));
  if (!face || face->glyph(U'漢') == 0) GTEST_SKIP() << "no Japanese face installed";
  struct Case {
    const char* name;
    std::u32string drawn;
  };
  const std::vector<Case> cases = {
      {"nothing drawn after", U"請求書 ABC|"},
      {"new glyphs after", U"請求書|納品書"},
      {"only glyphs already drawn after", U"請求書|請求"},
      {"begun before anything was drawn", U"|漢字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string atTheEnd = written(face, c.drawn, false);
    ASSERT_FALSE(atTheEnd.empty());
    EXPECT_EQ(written(face, c.drawn, true), atTheEnd);
  }
}

}  // namespace
}  // namespace tabulon::render::pdf
