/*
 * Takes a font program apart into its tables, adds glyphs that redraw existing ones under other
 * advances, and joins the tables again. readTables copies the tables into a map by tag,
 * withGlyphCopies checks and rebuilds those that depend on the glyph count, and writeTables lays
 * them out with new offsets and checksums. The byte helpers work in big-endian order and check no
 * bounds, so sizes are tested before they are called.
 */
#include "render/pdf/glyph_copies.h"

#include <algorithm>
#include <map>

namespace tabulon::render::pdf {
namespace {

uint32_t u16(std::string_view s, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 8) | static_cast<unsigned char>(s[at + 1]);
}
uint32_t u32(std::string_view s, size_t at) { return (u16(s, at) << 16) | u16(s, at + 2); }
void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>((v >> 8) & 0xFF);
  s[at + 1] = static_cast<char>(v & 0xFF);
}
void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, v >> 16);
  put16(s, at + 2, v & 0xFFFF);
}
void append16(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
void append32(std::string& s, uint32_t v) {
  append16(s, v >> 16);
  append16(s, v & 0xFFFF);
}

// Sums big-endian 32-bit words, wrapping at 32 bits. A short last word counts as padded with
// zeros, so the sum equals that of the padded table writeTables puts out: bytes 00 00 00 01 02
// give 1 + 0x02000000.
uint32_t checksum(std::string_view table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

using Tables = std::map<std::string, std::string>;

// Reads the 12-byte header and the 16-byte records after it. Of two records with the same tag the
// first is kept, since emplace does not overwrite.
std::optional<Tables> readTables(std::string_view program) {
  if (program.size() < 12) return std::nullopt;
  const uint32_t count = u16(program, 4);
  if (program.size() < 12 + 16 * static_cast<size_t>(count)) return std::nullopt;
  Tables tables;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 12 + 16 * static_cast<size_t>(i);
    const uint32_t offset = u32(program, record + 8), length = u32(program, record + 12);
    // The length is compared with what is left after the offset, because the sum of the two could
    // wrap in 32 bits.
    if (offset > program.size() || length > program.size() - offset) return std::nullopt;
    tables.emplace(std::string(program.substr(record, 4)), std::string(program.substr(offset, length)));
  }
  return tables;
}

// The map yields tags in sorted order, as the table directory needs. Both loops below walk it in
// that same order, or the offsets would name the wrong tables.
std::string writeTables(uint32_t version, Tables& tables) {
  const auto count = static_cast<uint32_t>(tables.size());
  // The largest power of two not above the count, for the directory's search fields: 10 tables
  // give power 8 and log 3, so 128, 3 and 32 are written.
  uint32_t power = 1, log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  std::string out;
  append32(out, version);
  append16(out, count);
  append16(out, power * 16);
  append16(out, log);
  append16(out, count * 16 - power * 16);
  size_t offset = 12 + 16 * static_cast<size_t>(count);
  for (const auto& [tag, data] : tables) {
    out += tag;
    append32(out, checksum(data));
    append32(out, static_cast<uint32_t>(offset));
    append32(out, static_cast<uint32_t>(data.size()));
    // Must round just as the padding below does: a table of 54 bytes takes up 56.
    offset += (data.size() + 3) & ~size_t{3};
  }
  size_t headAt = 0;
  for (const auto& [tag, data] : tables) {
    if (tag == "head") headAt = out.size();
    out += data;
    out.append((4 - data.size() % 4) % 4, '\0');
  }
  // The adjustment makes the whole file sum to the fixed constant. The sum has to be taken while
  // the field is zero, which withGlyphCopies sees to. Position 0 holds the file header, so it can
  // stand for no head table.
  if (headAt != 0) put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
  return out;
}

}  // namespace

uint32_t glyphCount(std::string_view program) {
  const std::optional<Tables> tables = readTables(program);
  if (!tables) return 0;
  const auto maxp = tables->find("maxp");
  return maxp == tables->end() || maxp->second.size() < 6 ? 0 : u16(maxp->second, 4);
}

std::optional<std::string> withGlyphCopies(std::string_view program, const std::vector<GlyphCopy>& copies) {
  std::optional<Tables> read = readTables(program);
  if (!read) return std::nullopt;
  Tables& t = *read;
  for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf"})
    if (t.find(tag) == t.end()) return std::nullopt;
  std::string& head = t["head"];
  std::string& hhea = t["hhea"];
  std::string& maxp = t["maxp"];
  const std::string& hmtx = t["hmtx"];
  const std::string& loca = t["loca"];
  const std::string& glyf = t["glyf"];
  if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return std::nullopt;
  const uint32_t glyphs = u16(maxp, 4);
  const uint32_t metrics = u16(hhea, 34);
  const bool longOffsets = u16(head, 50) != 0;
  // At least one metric is needed because advance() subtracts 1 from their number; the new total
  // must fit the 16-bit count.
  if (glyphs == 0 || metrics == 0 || metrics > glyphs || glyphs + copies.size() > 0xFFFF) return std::nullopt;
  if (hmtx.size() < 4 * static_cast<size_t>(metrics) + 2 * static_cast<size_t>(glyphs - metrics)) return std::nullopt;
  if (loca.size() < (longOffsets ? 4 : 2) * (static_cast<size_t>(glyphs) + 1)) return std::nullopt;
  // Short entries hold half the offset: a stored 0x0100 means byte 512.
  const auto offset = [&](uint32_t g) -> size_t { return longOffsets ? u32(loca, 4 * g) : 2 * u16(loca, 2 * g); };
  // Glyphs past the last full metric share its advance: with 3 metrics, glyph 7 takes that of
  // glyph 2.
  const auto advance = [&](uint32_t g) { return u16(hmtx, 4 * static_cast<size_t>(std::min(g, metrics - 1))); };
  const auto bearing = [&](uint32_t g) {
    return g < metrics ? u16(hmtx, 4 * static_cast<size_t>(g) + 2)
                       : u16(hmtx, 4 * static_cast<size_t>(metrics) + 2 * static_cast<size_t>(g - metrics));
  };
  // Rising offsets inside glyf keep the length subtraction in the copy loop from wrapping and its
  // reads in range.
  for (uint32_t g = 0; g < glyphs; ++g)
    if (offset(g) > offset(g + 1) || offset(g + 1) > glyf.size()) return std::nullopt;

  // Glyph data, long offsets and full metrics for the old glyphs and the copies.
  std::string newGlyf = glyf, newLoca, newHmtx;
  newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');  // the copies start on a four-byte boundary
  for (uint32_t g = 0; g < glyphs; ++g) append32(newLoca, static_cast<uint32_t>(offset(g)));
  // This entry ends the last old glyph and starts the first copy; each copy then adds only its own
  // end.
  append32(newLoca, static_cast<uint32_t>(newGlyf.size()));
  uint32_t widest = 0;
  for (uint32_t g = 0; g < glyphs; ++g) {
    append16(newHmtx, advance(g));
    append16(newHmtx, bearing(g));
    widest = std::max(widest, advance(g));
  }
  for (const GlyphCopy& c : copies) {
    if (c.glyph >= glyphs || c.advance < 0 || c.advance > 0xFFFF) return std::nullopt;
    const size_t from = offset(c.glyph);
    // Anything shorter than the 10-byte glyph header has no outline, such as a blank; its copy
    // stays empty too, with a repeated offset.
    if (offset(c.glyph + 1) - from >= 10) {
      // One component: the original, not moved, with its bounding box.
      append16(newGlyf, 0xFFFF);
      newGlyf.append(glyf, from + 2, 8);
      append16(newGlyf, 0x0003);  // word arguments that are x and y offsets
      append16(newGlyf, c.glyph);
      append16(newGlyf, 0);
      append16(newGlyf, 0);
      newGlyf.append(2, '\0');  // to a four-byte boundary
    }
    append32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    append16(newHmtx, static_cast<uint32_t>(c.advance));
    append16(newHmtx, bearing(c.glyph));
    widest = std::max(widest, static_cast<uint32_t>(c.advance));
  }
  const auto total = static_cast<uint32_t>(glyphs + copies.size());
  // The tables are replaced only now because offset(), advance() and bearing() read the old ones
  // through references into this map.
  t["glyf"] = std::move(newGlyf);
  t["loca"] = std::move(newLoca);
  t["hmtx"] = std::move(newHmtx);
  put16(head, 50, 1);
  put32(head, 8, 0);
  put16(hhea, 10, widest);
  put16(hhea, 34, total);
  put16(maxp, 4, total);
  if (u32(maxp, 0) == 0x00010000u && maxp.size() >= 32) {
    put16(maxp, 28, std::max<uint32_t>(u16(maxp, 28), 1));
    put16(maxp, 30, std::min<uint32_t>(u16(maxp, 30) + 1, 16));
  }
  // Glyph names would no longer match the glyphs: a table without them.
  if (auto post = t.find("post"); post != t.end() && post->second.size() >= 32) {
    post->second.resize(32);
    put32(post->second, 0, 0x00030000u);
  }
  return writeTables(u32(program, 0), t);
}

}  // namespace tabulon::render::pdf
