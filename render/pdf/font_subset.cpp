#include "render/pdf/font_subset.h"

#include <hb-subset.h>

#include <algorithm>
#include <mutex>

namespace tabulon::render::pdf {
namespace {

// Tables a PDF font program does not need: layout, vertical and colour.
constexpr const char* kDroppedTables[] = {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "vhea", "vmtx",
                                          "VORG", "kern", "morx", "mort", "DSIG", "COLR", "CPAL", "SVG ",
                                          "sbix", "CBDT", "CBLC", "EBDT", "EBLC", "EBSC", "hdmx", "LTSH",
                                          "VDMX", "PCLT", "gasp"};

// What the subset is asked to keep: the characters, and with
// `withGlyphs` the glyph numbers too. Given characters alone HarfBuzz
// finds their glyphs through the face's cmap; given glyph numbers it
// first walks the whole cmap to find their characters, which in a CJK
// face costs several times the rest of the plan.
hb_subset_plan_t* subsetPlan(hb_face_t* source, const std::map<uint32_t, char32_t>& glyphs, bool numbered,
                             bool withGlyphs) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) return nullptr;
  hb_set_t* unicodes = hb_subset_input_unicode_set(input);
  for (const auto& entry : glyphs) hb_set_add(unicodes, entry.second);
  if (withGlyphs) {
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    hb_set_add(glyphSet, 0);
    for (const auto& entry : glyphs) hb_set_add(glyphSet, entry.first);
  }
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* tag : kDroppedTables) hb_set_add(dropped, hb_tag_from_string(tag, 4));
  // .notdef keeps its outline: a character no face has (a control byte)
  // draws the face's missing-glyph box, as on the screen.
  hb_subset_input_set_flags(input, (numbered ? HB_SUBSET_FLAGS_RETAIN_GIDS : HB_SUBSET_FLAGS_DEFAULT) |
                                       HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(source, input);
  hb_subset_input_destroy(input);
  return plan;
}

// Whether the plan keeps every glyph drawn and .notdef.
bool keepsAll(hb_subset_plan_t* plan, const std::map<uint32_t, char32_t>& glyphs) {
  const hb_map_t* numbers = hb_subset_plan_old_to_new_glyph_mapping(plan);
  if (!hb_map_has(numbers, 0)) return false;
  return std::all_of(glyphs.begin(), glyphs.end(),
                     [numbers](const auto& entry) { return hb_map_has(numbers, entry.first) != 0; });
}

// HarfBuzz's face for a face, one per face for the life of the process
// (as the faces themselves): its tables are found once, and the file is
// read from FreeType's mapping rather than mapped a second time. Null
// when HarfBuzz cannot read it.
hb_face_t* sourceFace(const fonts::FontFace& face) {
  static auto& mutex = *new std::mutex;
  static auto& faces = *new std::map<const fonts::FontFace*, hb_face_t*>;
  std::lock_guard lock(mutex);
  if (auto it = faces.find(&face); it != faces.end()) return it->second;
  const std::string_view bytes = face.fileBytes();
  hb_blob_t* blob = bytes.empty() ? hb_blob_create_from_file_or_fail(face.file().path.c_str())
                                  : hb_blob_create_or_fail(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* source = nullptr;
  if (blob) {
    source = hb_face_create(blob, static_cast<unsigned>(face.file().index));
    hb_blob_destroy(blob);  // the face holds it
    if (hb_face_get_glyph_count(source) == 0) {
      hb_face_destroy(source);
      source = nullptr;
    }
  }
  return faces.emplace(&face, source).first->second;
}

}  // namespace

void warmSubsetting(const fonts::FontFace& face) {
  hb_face_t* source = sourceFace(face);
  if (!source) return;
  std::map<uint32_t, char32_t> glyphs;
  if (const uint32_t a = face.glyph(U'A')) glyphs.emplace(a, U'A');
  if (hb_subset_plan_t* plan = subsetPlan(source, glyphs, false, false)) {
    if (hb_face_t* subset = hb_subset_plan_execute_or_fail(plan)) hb_face_destroy(subset);
    hb_subset_plan_destroy(plan);
  }
}

// The glyphs drawn are those of their characters in the face's cmap but
// for rare exceptions (a face whose cmap HarfBuzz reads otherwise than
// FreeType); only then are the glyph numbers given as well.
std::string subsetProgram(const fonts::FontFace& face, const std::map<uint32_t, char32_t>& glyphs, bool numbered,
                          std::map<uint32_t, uint32_t>& renumbered) {
  std::string program;
  hb_face_t* source = sourceFace(face);
  if (!source) return program;
  hb_subset_plan_t* plan = subsetPlan(source, glyphs, numbered, false);
  if (plan && !keepsAll(plan, glyphs)) {
    hb_subset_plan_destroy(plan);
    plan = nullptr;
  }
  if (!plan) plan = subsetPlan(source, glyphs, numbered, true);
  if (plan) {
    if (!numbered) {
      const hb_map_t* numbers = hb_subset_plan_old_to_new_glyph_mapping(plan);
      renumbered.clear();
      const auto keep = [&](uint32_t glyph) {
        if (hb_map_has(numbers, glyph)) renumbered.emplace(glyph, hb_map_get(numbers, glyph));
      };
      keep(0);
      for (const auto& entry : glyphs) keep(entry.first);
    }
    if (hb_face_t* subset = hb_subset_plan_execute_or_fail(plan)) {
      hb_blob_t* out = hb_face_reference_blob(subset);
      unsigned length = 0;
      const char* data = hb_blob_get_data(out, &length);
      if (data) program.assign(data, length);
      hb_blob_destroy(out);
      hb_face_destroy(subset);
    }
    hb_subset_plan_destroy(plan);
  }
  return program;
}

}  // namespace tabulon::render::pdf
