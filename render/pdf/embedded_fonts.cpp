#include "render/pdf/embedded_fonts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "render/pdf/font_subset.h"
#include "render/pdf/glyph_copies.h"

namespace tabulon::render::pdf {
namespace {

// Threads that subset the faces at the end, and the level font programs
// are compressed at: the fastest, since they are compressed at the very
// end of the job while everything waits for them; a higher level makes
// them only 2 % smaller.
constexpr size_t kProgramThreads = 4;
constexpr int kProgramLevel = 1;

// Six capital letters naming this subset, from the glyphs it holds.
std::string subsetTag(const std::map<uint32_t, char32_t>& glyphs, int index) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(index);
  for (const auto& entry : glyphs) h = (h ^ entry.first) * 1099511628211ull;
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + h % 26);
    h /= 26;
  }
  return tag;
}

std::string hex4(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X", v & 0xFFFF);
  return buffer;
}

std::string utf16Hex(char32_t c) {
  if (c < 0x10000) return hex4(c);
  const uint32_t v = c - 0x10000;
  return hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
}

// The map from codes back to the characters.
std::string toUnicodeCMap(const std::vector<std::pair<uint32_t, char32_t>>& entries) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  for (size_t i = 0; i < entries.size(); i += 100) {
    const size_t n = std::min<size_t>(100, entries.size() - i);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (size_t k = i; k < i + n; ++k)
      cmap += "<" + hex4(entries[k].first) + "> <" + utf16Hex(entries[k].second) + ">\n";
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

// The /W array: runs of consecutive codes with their widths.
std::string widths(const std::vector<std::pair<uint32_t, double>>& entries) {
  std::string w = "[";
  uint32_t next = 0;
  bool open = false;
  for (const auto& [code, width] : entries) {
    if (!open || code != next) {
      if (open) w += "] ";
      w += std::to_string(code) + " [";
      open = true;
    } else {
      w += ' ';
    }
    w += number(width, 2);
    next = code + 1;
  }
  if (open) w += ']';
  return w + "]";
}

// The most codes a font can have (two-byte codes).
constexpr size_t kMaxCodes = 0x10000;

}  // namespace

EmbeddedFonts::Code EmbeddedFonts::use(const fonts::FontFace* face, uint32_t glyph, char32_t c, int width) {
  std::lock_guard lock(mutex_);
  return useLocked({face, glyph, c, width});
}

std::vector<EmbeddedFonts::Code> EmbeddedFonts::use(const std::vector<Use>& uses) {
  std::vector<Code> codes;
  codes.reserve(uses.size());
  std::lock_guard lock(mutex_);
  for (const Use& u : uses) codes.push_back(useLocked(u));
  return codes;
}

EmbeddedFonts::Code EmbeddedFonts::useLocked(const Use& use) {
  const fonts::FontFace* face = use.face;
  const uint32_t glyph = use.glyph;
  const char32_t c = use.c;
  const int width = use.width;
  auto it = std::find_if(faces_.begin(), faces_.end(), [&](const Face& f) { return f.face == face; });
  if (it == faces_.end()) {
    Face added{face, {}};
    added.glyphCodes = face->cffOutlines();
    if (!added.glyphCodes) added.codes.push_back(Drawn{0, 0, kNaturalWidth});
    faces_.push_back(std::move(added));
    it = faces_.end() - 1;
  }
  Face& f = *it;
  const int font = static_cast<int>(it - faces_.begin());
  f.glyphs.emplace(glyph, c);
  if (f.glyphCodes) return {font, glyph};
  const Drawn drawn{glyph, c, width};
  if (auto known = f.index.find(drawn); known != f.index.end()) return {font, known->second};
  if (f.codes.size() >= kMaxCodes) {
    // Out of codes: the glyph as first drawn, else nothing.
    for (const auto& [d, code] : f.index)
      if (d.glyph == glyph) return {font, code};
    return {font, 0};
  }
  const auto code = static_cast<uint32_t>(f.codes.size());
  f.codes.push_back(drawn);
  f.index.emplace(drawn, code);
  return {font, code};
}

int EmbeddedFonts::objectNumber(int index, ObjectWriter& writer) {
  std::lock_guard lock(mutex_);
  Face& face = faces_[static_cast<size_t>(index)];
  if (face.object == 0) face.object = writer.reserve();
  return face.object;
}

void EmbeddedFonts::Ahead::start(std::vector<const Face*> from) {
  faces = std::move(from);
  programs.resize(faces.size());
  for (size_t t = 0; t < std::min(faces.size(), kProgramThreads); ++t) {
    threads.emplace_back([this] {
      for (size_t i = next++; i < faces.size(); i = next++) programs[i] = prepareProgram(*faces[i]);
    });
  }
}

void EmbeddedFonts::prepareAhead() {
  std::lock_guard lock(mutex_);
  if (ahead_ || faces_.empty()) return;
  ahead_ = std::make_unique<Ahead>();
  ahead_->copies = faces_;
  std::vector<const Face*> faces;
  for (const Face& face : ahead_->copies) faces.push_back(&face);
  ahead_->start(std::move(faces));
}

void EmbeddedFonts::write(ObjectWriter& writer) {
  std::lock_guard lock(mutex_);
  if (ahead_) ahead_->threads.clear();  // joined
  // A program prepared ahead serves while its face has drawn nothing new
  // (codes and glyphs are only ever added).
  const auto preparedAhead = [this](size_t index) -> Program* {
    if (!ahead_ || index >= ahead_->copies.size()) return nullptr;
    const Face& then = ahead_->copies[index];
    const Face& now = faces_[index];
    if (then.glyphs.size() != now.glyphs.size() || then.codes.size() != now.codes.size()) return nullptr;
    return &ahead_->programs[index];
  };
  std::vector<const Face*> used;
  std::vector<Program> programs;
  std::vector<size_t> missing;  // of `used`: faces without a program yet
  for (size_t index = 0; index < faces_.size(); ++index) {
    if (faces_[index].object == 0) continue;
    Program* ready = preparedAhead(index);
    if (!ready) missing.push_back(used.size());
    used.push_back(&faces_[index]);
    programs.push_back(ready ? std::move(*ready) : Program{});
  }
  ahead_.reset();
  // Subsetting and compressing a program takes a millisecond or more per
  // face, at the very end of the job: the faces share a few threads. The
  // objects are written in the same order as ever.
  if (!missing.empty()) {
    Ahead now;
    std::vector<const Face*> faces;
    for (const size_t i : missing) faces.push_back(used[i]);
    now.start(std::move(faces));
    now.threads.clear();  // joined
    for (size_t m = 0; m < missing.size(); ++m) programs[missing[m]] = std::move(now.programs[m]);
  }
  for (size_t i = 0; i < used.size(); ++i) writeFace(*used[i], programs[i], writer);
}

EmbeddedFonts::Program EmbeddedFonts::prepareProgram(const Face& entry) {
  const fonts::FontFace& face = *entry.face;
  Program prepared;
  // Faces drawn by their glyph numbers keep them; the others go through
  // the code-to-glyph map, so their program may be compact.
  std::map<uint32_t, uint32_t> renumbered;
  std::string program = subsetProgram(face, entry.glyphs, entry.glyphCodes, renumbered);
  const auto glyphNumber = [&](uint32_t glyph) {
    if (entry.glyphCodes) return glyph;
    const auto it = renumbered.find(glyph);
    return it != renumbered.end() ? it->second : 0u;
  };
  // Codes with an advance of their own draw copies of their glyphs that
  // have it (appended to the program), else the glyphs themselves.
  if (!entry.glyphCodes) {
    std::vector<GlyphCopy> copies;
    for (const Drawn& d : entry.codes)
      if (d.width != kNaturalWidth)
        copies.push_back({glyphNumber(d.glyph),
                          static_cast<int>(std::min(
                              0xFFFFL, std::lround(d.width * static_cast<double>(face.unitsPerEm()) / kWidthsPerEm)))});
    const uint32_t first = glyphCount(program);
    std::optional<std::string> copied;
    if (!copies.empty() && first != 0) copied = withGlyphCopies(program, copies);
    if (copied) program = std::move(*copied);
    uint32_t copy = first;
    for (const Drawn& d : entry.codes)
      prepared.codeGlyphs.push_back(d.width != kNaturalWidth && copied ? copy++ : glyphNumber(d.glyph));
  }
  if (!program.empty()) {
    prepared.length = program.size();
    prepared.deflated = deflate(program, kProgramLevel);
  }
  return prepared;
}

void EmbeddedFonts::writeFace(const Face& entry, const Program& prepared, ObjectWriter& writer) {
  const fonts::FontFace& face = *entry.face;
  const int index = static_cast<int>(&entry - faces_.data());
  const std::string name = "/" + subsetTag(entry.glyphs, index) + "+" + face.postscriptName();
  const double k = 1000.0 / face.unitsPerEm();
  const int descendant = writer.reserve();
  const int descriptor = writer.reserve();
  const int toUnicode = writer.reserve();

  const std::vector<uint32_t>& codeGlyphs = prepared.codeGlyphs;
  int file = 0;
  if (prepared.length > 0) {
    file = writer.reserve();
    writer.stream(file, face.cffOutlines() ? "/Subtype /OpenType" : "/Length1 " + std::to_string(prepared.length),
                  prepared.deflated, true);
    if (prepared.deflated.empty()) writer.fail();  // compression failed
  }
  const auto box = face.boundingBox();
  std::string d = "<< /Type /FontDescriptor /FontName " + name + " /Flags 4 /FontBBox [" +
                  number(box.xMin * k, 0) + " " + number(box.yMin * k, 0) + " " + number(box.xMax * k, 0) + " " +
                  number(box.yMax * k, 0) + "] /ItalicAngle 0 /Ascent " + number(face.ascender() * k, 0) +
                  " /Descent " + number(face.descender() * k, 0) + " /CapHeight " + number(face.capHeight() * k, 0) +
                  " /StemV 80";
  if (file) d += std::string(face.cffOutlines() ? " /FontFile3 " : " /FontFile2 ") + std::to_string(file) + " 0 R";
  d += " >>";
  writer.object(descriptor, d);

  // Codes, their widths and characters; codes other than glyph numbers
  // go through a map to the glyphs.
  std::vector<std::pair<uint32_t, double>> codeWidths;
  std::vector<std::pair<uint32_t, char32_t>> characters;
  std::string glyphMap;
  const auto natural = [&](uint32_t glyph) { return face.advanceUnits(glyph) * k; };
  if (entry.glyphCodes) {
    for (const auto& [glyph, c] : entry.glyphs) {
      codeWidths.emplace_back(glyph, natural(glyph));
      characters.emplace_back(glyph, c);
    }
  } else {
    for (uint32_t code = 0; code < entry.codes.size(); ++code) {
      const Drawn& d = entry.codes[code];
      glyphMap += static_cast<char>((codeGlyphs[code] >> 8) & 0xFF);
      glyphMap += static_cast<char>(codeGlyphs[code] & 0xFF);
      if (code == 0) continue;
      codeWidths.emplace_back(code, d.width == kNaturalWidth ? natural(d.glyph) : d.width * 1000.0 / kWidthsPerEm);
      characters.emplace_back(code, d.c);
    }
  }
  int map = 0;
  if (!entry.glyphCodes) {
    map = writer.reserve();
    writer.stream(map, "", glyphMap);
  }
  writer.object(descendant, std::string("<< /Type /Font /Subtype /") +
                                (face.cffOutlines() ? "CIDFontType0" : "CIDFontType2") + " /BaseFont " + name +
                                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                " /FontDescriptor " + std::to_string(descriptor) + " 0 R /W " + widths(codeWidths) +
                                (map ? " /CIDToGIDMap " + std::to_string(map) + " 0 R" : std::string()) + " >>");
  writer.stream(toUnicode, "", toUnicodeCMap(characters));
  writer.object(entry.object, "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                                  " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) +
                                  " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");
}

}  // namespace tabulon::render::pdf
