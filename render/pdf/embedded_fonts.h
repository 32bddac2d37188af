// The fonts of one PDF: every face drawn with, the glyphs used of it and
// the characters they stand for. At the end each face is written as a
// composite font whose embedded program is the face subset to those
// glyphs (glyph numbers kept, so pages can be written before the subset
// is known), with its widths and a Unicode map for text extraction.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "render/fonts/font_face.h"
#include "render/pdf/pdf_objects.h"

namespace tabulon::render::pdf {

class EmbeddedFonts {
 public:
  // Where a glyph is drawn from: the font's resource index (its /F<index>
  // name) and the character code that draws it.
  struct Code {
    int font = 0;
    uint32_t code = 0;
  };
  // The code drawing `glyph` for `c` with an advance of `width`
  // hundred-thousandths of the em (kNaturalWidth: the glyph's own). Each
  // character and advance gets a code of its own, so that readers find
  // the character and see the glyph take the place it was given. Safe
  // from several threads.
  static constexpr int kNaturalWidth = -1;
  static constexpr double kWidthsPerEm = 100000;
  Code use(const fonts::FontFace* face, uint32_t glyph, char32_t c, int width = kNaturalWidth);
  // What a page draws, one entry per distinct glyph, character and advance.
  struct Use {
    const fonts::FontFace* face = nullptr;
    uint32_t glyph = 0;
    char32_t c = 0;
    int width = kNaturalWidth;
    bool operator==(const Use&) const = default;
  };
  // The codes of `uses`, handed out in their order under one lock: the
  // same uses in the same order give the same codes.
  std::vector<Code> use(const std::vector<Use>& uses);
  // The font dictionary's object number (reserved on first call; call
  // from the writing thread only).
  int objectNumber(int index, ObjectWriter& writer);
  // Starts subsetting and compressing the programs of the faces drawn so
  // far on threads of their own, for a job whose last page has taken its
  // codes: the programs are then made while that page is compressed.
  // write() uses those of faces that drew nothing new since.
  void prepareAhead();
  // Writes every font whose object number was handed out.
  void write(ObjectWriter& writer);

 private:
  struct Drawn {
    uint32_t glyph = 0;
    char32_t c = 0;
    int width = kNaturalWidth;
    friend bool operator<(const Drawn& a, const Drawn& b) {
      return std::tie(a.glyph, a.c, a.width) < std::tie(b.glyph, b.c, b.width);
    }
  };
  struct Face {
    const fonts::FontFace* face;  // faces live as long as the process
    std::map<uint32_t, char32_t> glyphs;  // glyph -> the character it was first drawn for
    // Faces whose glyphs are addressed by their own numbers (CFF
    // outlines) keep one code per glyph; others number what they draw.
    bool glyphCodes = false;
    std::vector<Drawn> codes;         // by code; code 0 draws glyph 0
    std::map<Drawn, uint32_t> index;  // what is drawn -> its code
    int object = 0;
  };
  // A face's program, subset and compressed (on any thread).
  struct Program {
    std::string deflated;  // empty with a length: compression failed
    size_t length = 0;     // before compression; 0: no program
    std::vector<uint32_t> codeGlyphs;  // by code: the glyph it draws
  };
  // Programs being made on a few threads of their own, one for each of
  // `faces` (joined before the programs are read). Made ahead, the faces
  // are copies of the faces as they were then, by their index.
  struct Ahead {
    std::vector<Face> copies;
    std::vector<const Face*> faces;
    std::vector<Program> programs;
    std::atomic<size_t> next{0};  // the next face a thread takes
    std::vector<std::jthread> threads;
    void start(std::vector<const Face*> from);
  };
  Code useLocked(const Use& use);
  static Program prepareProgram(const Face& face);
  void writeFace(const Face& face, const Program& program, ObjectWriter& writer);

  std::mutex mutex_;
  std::vector<Face> faces_;
  std::unique_ptr<Ahead> ahead_;
};

}  // namespace tabulon::render::pdf
