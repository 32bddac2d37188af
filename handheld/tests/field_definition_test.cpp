// Field-definition files: the reading state machine and the written form.
#include <gtest/gtest.h>

#include <string>

#include "field_definition.h"

namespace revadedi {
namespace {

// A missing table becomes "none", so one string comparison covers both refused and accepted
// layouts.
std::string lengths(const std::optional<FieldTable>& t) {
  if (!t) return "none";
  std::string s;
  for (unsigned i = 0; i < t->count; ++i) s += (i ? " " : "") + std::to_string(t->lengths[i]);
  return s;
}

// Keywords match in either case and in singular or plural, and lines with other keywords are
// skipped. A faulty FIELDS line yields no layout at all, not the part read before the fault: 17
// lengths are refused, not cut to 16. A length of 0 is accepted here, although the +F option
// refuses it.
TEST(FieldDefinition, ReadsTheLayoutForItsFile) {
  struct Case { const char* text; const char* layout; };
  const Case cases[] = {
      {"FIELDS 10 20\n", "10 20"},
      {"  \t field\t5\r\n", "5"},
      {"* comment\n\nFields 1,2, 3\t4 * trailing\n", "1 2 3 4"},
      {"FILE OTHER.DAT\nFIELDS 1\nFILE ITEMS.DAT\nFIELDS 7 8\n", "7 8"},
      {"file items.dat * ours\nfields 9\n", "9"},
      {"FIELDS 3\nFILE OTHER.DAT\nFIELDS 4\n", "3"},  // before any FILE line: for every file
      {"FILE ITEMS.DAT\nFILE OTHER.DAT\nFIELDS 1\n", "none"},  // our section without a layout
      {"FILE OTHER.DAT\nFIELDS 1\n", "none"},
      {"FILE ITEMS.DAT x\nFIELDS 1\n", "none"},  // not our file: only blanks or a comment may follow
      {"", "none"},
      {"FIELDS 255\n", "none"},
      {"FIELDS 254 0\n", "254 0"},
      {"FIELDS 1,,2\n", "none"},
      {"FIELDS 1,\n", "none"},
      {"FIELDS\n", "none"},
      {"FIELDS 1 x\n", "none"},
      {"FIELDS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
      {"FIELDS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n", "none"},
      {"FIELDSX 1\nFIELDS 2\n", "2"},
      {"date 2020-01-01\nsize 10\nfields 3 4\n", "3 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(lengths(readFieldDefinition(c.text, "ITEMS.DAT")), c.layout) << c.text;
}

// The table holds 16 lengths, so a line this long has to be refused without storing past its end.
TEST(FieldDefinition, TenThousandLengthsAreRefused) {
  std::string text = "FIELDS";
  for (int i = 0; i < 10000; ++i) text += " 1";
  EXPECT_FALSE(readFieldDefinition(text, "ITEMS.DAT"));
}

TEST(FieldDefinition, WrittenFormReadsBack) {
  FieldDefinitionFacts f;
  f.dataName = "ITEMS.DAT";
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so these values mean March 2024.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  // The odd second is deliberate: the text below shows 58, because seconds are written rounded
  // down to an even number. The hour is padded with a blank, the minutes with a zero.
  t.tm_sec = 59;
  f.writeTime = t;
  f.size = 64;
  f.records = 2;
  f.fields.push(10);
  f.fields.push(20);
  std::string text = formatFieldDefinition(f);
  EXPECT_EQ(text,
            "* created by Carrack Utility for Windows95/NT DLL Version 1.13\n"
            "* field layout of the file received from the KPX terminal\n"
            "file\tITEMS.DAT\n"
            "date\t2024-03-05  7:08:58\n"
            "size\t64\n"
            "records\t2\n"
            "fields\t10 20\n");
  // Reading back skips the comment, date, size and records lines, and the lower-case name still
  // matches the file line.
  EXPECT_EQ(lengths(readFieldDefinition(text, "items.dat")), "10 20");

  // A count of 0 or a single field switches the keyword to its singular, "record" or "field".
  // Without a write time the date line is left out.
  f.records = 0;
  f.writeTime.reset();
  f.fields = FieldTable{};
  f.fields.push(5);
  text = formatFieldDefinition(f);
  EXPECT_NE(text.find("record\t0\n"), std::string::npos);
  EXPECT_NE(text.find("field\t5\n"), std::string::npos);
  EXPECT_EQ(text.find("date"), std::string::npos);
  EXPECT_EQ(lengths(readFieldDefinition(text, "ITEMS.DAT")), "5");
}

}  // namespace
}  // namespace revadedi
