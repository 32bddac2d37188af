// A subset keeps every glyph drawn, with its outline and advance, whether
// the glyph is its character's own or not, numbered anew or kept.
#include <gtest/gtest.h>

#include "render/fonts/face_names.h"
#include "render/fonts/font_face.h"
#include "render/pdf/font_subset.h"
#include "render/pdf/tests/font_program.h"

namespace tabulon::render::pdf {
namespace {

struct SubsetCase {
  const char* name;
  // {U'B', U'A'} means that the glyph of B was drawn to stand for the character A.
  std::vector<std::pair<char32_t, char32_t>> drawn;  // glyph of the first, drawn for the second
};

TEST(FontSubset, KeepsEveryGlyphDrawn) {
  const fonts::FaceFile file = fonts::faceFile("IPAMincho", false, false);
  // The file is opened twice: FreeType reads it as the reference, and the FontFace below is what
  // the subset is made from.
  const FontProgram original(readAll(file.path));
  const auto face = fonts::FontFace::open(file);
  if (!face || !original.ok() || original.glyphOf(U'漢') == 0) GTEST_SKIP() << "no TrueType Japanese face installed";

  const std::vector<SubsetCase> cases = {
      {"glyphs of their characters", {{U'漢', U'漢'}, {U'A', U'A'}, {U' ', U' '}, {U'ｶ', U'ｶ'}}},
      {"a glyph drawn for another character", {{U'B', U'A'}, {U'字', U'字'}}},
      {"two glyphs for one character", {{U'A', U'A'}, {U'B', U'A'}}},
      {".notdef for a character the face lacks", {{U'\x01', U'\x01'}, {U'漢', U'漢'}}},
  };
  for (const SubsetCase& c : cases) {
    // Keyed by glyph, so two glyphs drawn for one character stay two entries.
    std::map<uint32_t, char32_t> glyphs;
    for (const auto& [from, drawnFor] : c.drawn) glyphs[original.glyphOf(from)] = drawnFor;
    for (const bool numbered : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (numbered ? ", numbers kept" : ", numbered anew"));
      std::map<uint32_t, uint32_t> renumbered;
      const FontProgram subset(subsetProgram(*face, glyphs, numbered, renumbered));
      ASSERT_TRUE(subset.ok());
      // Glyph 0 is expected in the subset even if it was not asked for. It is added after
      // subsetProgram has run, so that this line does not ask for it.
      glyphs.emplace(0, 0);
      for (const auto& entry : glyphs) {
        const uint32_t old = entry.first;
        // With numbers kept, a glyph is looked up under its old number; otherwise renumbered must
        // say where it went.
        uint32_t now = old;
        if (!numbered) {
          const auto it = renumbered.find(old);
          if (it == renumbered.end()) {
            // Recorded without stopping, so the remaining glyphs are still compared.
            ADD_FAILURE() << "glyph " << old << " left out";
            continue;
          }
          now = it->second;
        }
        EXPECT_EQ(subset.glyph(now).points, original.glyph(old).points) << "glyph " << old;
        EXPECT_EQ(subset.glyph(now).advance, original.glyph(old).advance) << "glyph " << old;
      }
      glyphs.erase(0);
    }
  }
}

}  // namespace
}  // namespace tabulon::render::pdf
