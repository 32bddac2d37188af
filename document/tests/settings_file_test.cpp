/*
 * Exercises the text form of form settings in both directions: a setting is written as a bracketed
 * section of key lines, parsed back, and imported into a profile. The first tests work on strings
 * alone and compare exact bytes, section names, carried-over values and printer data. The
 * SettingsImport fixture adds a temporary folder with a profile in it, so that an import can be
 * judged by reading the stored sections back. Both halves share sample(), whose fields are
 * compared as a whole after each round trip.
 */
#include "document/settings_file.h"

#include <gtest/gtest.h>


#include "document/profile.h"
#include "document/settings_scope.h"
#include "test_profile_dir.h"

namespace tabulon::document {
namespace {

// Joins lines with CR LF, as files written by the Windows program are.
std::string crlf(std::initializer_list<std::string_view> lines) {
  // The last line gets its CR LF too, and an empty string becomes the empty line that ends a
  // section: {"[A]", ""} gives "[A]\r\n\r\n".
  std::string out;
  for (std::string_view l : lines) out.append(l).append("\r\n");
  return out;
}

// PDataSize and the length of PRINTERDATA must agree here, as the round trips compare the whole
// struct; a test that changes one has to change the other.
FormSetting sample() {
  FormSetting s;
  s.FormName = "\x90\xBF\x8B\x81\x8F\x91";  // "請求書"
  s.HeaderFile = "C:\\forms\\head.txt";
  s.FormLines = 66;
  s.FormWords = 136;
  s.FontKind = 1;
  s.XPitch = 2;
  s.FontBaseLine = 1;
  s.ESCCode = "1B";
  s.ExtCode = "#";
  s.LineConnect = 1;
  s.UsePrtMng = 0;
  s.PrtCmd = "lp -d x";
  s.PDataSize = 20;
  // The largest value is 19 * 13 = 247, so the cast loses nothing and the 20 bytes all differ.
  // They also need a second Pdata line, since the export puts sixteen on a line.
  for (int i = 0; i < 20; ++i) s.PRINTERDATA.push_back(static_cast<std::uint8_t>(i * 13));
  s.PrinterName = "Office";
  // Exported as 002001502000400: slot 002, x 00150 with unit digit 2, y 00040 with unit digit 0.
  s.RegPos[2] = {150, CoordinateUnit::Millimetre, 40, CoordinateUnit::Char};
  return s;
}

// Compares the whole text, so a key that is renamed, moved or dropped fails here. The closing
// empty string stands for the empty line that lets sections be joined one after another.
TEST(SettingsFile, ExportWritesEveryKeyInOrder) {
  FormSetting s = sample();
  // One byte more than a full Pdata line: bytes 0 to 15 go to Pdata00, and byte 16, 16 * 13 = 208
  // = D0, stands alone on Pdata01.
  s.PDataSize = 17;
  s.PRINTERDATA.resize(17);
  s.FontBaseLine = 7;  // flags go out as 0 or 1
  s.FormWords = 999;   // integers as held
  const std::string text = exportSettingsSection("A.TXT", s);
  EXPECT_EQ(text, crlf({"[A.TXT]", "FormName=\x90\xBF\x8B\x81\x8F\x91", "HeaderFile=C:\\forms\\head.txt",
                        "FooterFile=", "Lines=66", "Words=999", "Tab=8", "YPitch=20", "LeftMargin=0",
                        "VTab=0", "FontName=\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", "Type=1", "XPitch=2",
                        "FontLine=1", "Esc=1B", "Fs=1C", "OpCode=#", "UseGrid=1", "UsePrtMng=0",
                        "PrintCmd_Win=lp -d x", "BfrPrintCmd_Win=", "EndPrintCmd_Win=", "PdataSize=17",
                        "Pdata00=00,0D,1A,27,34,41,4E,5B,68,75,82,8F,9C,A9,B6,C3", "Pdata01=D0",
                        "PrinterName=Office", "RegPos=002001502000400", ""}));
}

// Parsing starts each later section from the values of the one before. The second comparison
// therefore holds only if the export of a plain FormSetting writes enough keys to replace what
// sample() left behind, printer data included.
TEST(SettingsFile, RoundTripsThroughExportAndImport) {
  const FormSetting s = sample();
  const std::string file = exportSettingsSection("A.TXT", s) + exportSettingsSection(kDefaultSettingName, FormSetting{});
  const SettingsFileContents parsed = parseSettingsFile(file);
  ASSERT_EQ(parsed.sections.size(), 2u);
  EXPECT_EQ(parsed.sections[0].name, "A.TXT");
  EXPECT_EQ(parsed.sections[0].setting, s);
  EXPECT_EQ(parsed.sections[1].name, kDefaultSettingName);
  EXPECT_EQ(parsed.sections[1].setting, FormSetting{});
  EXPECT_TRUE(parsed.warnings.empty());
}

// A section is imported when its header has a closed, non-empty name and the line after it is
// FormName; an empty line ends it. The byte 0x5D is ']' on its own but also the second byte of
// some CP932 characters, so the header has to be read character by character.
TEST(SettingsFile, SectionRulesOfImport) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> names;
  } cases[] = {
      {"first key not FormName: skipped, the next section still imported",
       crlf({"[Bad]", "Lines=10", "FormName=x", "", "[Good]", "FormName=g", ""}), {"Good"}},
      {"no empty line between sections: the second header is consumed",
       crlf({"[One]", "FormName=1", "[Two]", "FormName=2", ""}), {"One"}},
      {"short, unbracketed and unclosed headers are skipped",
       crlf({"[]", "x[A]", "[Open", "FormName=z", "[OK]", "FormName=ok"}), {"OK"}},
      {"legacy default name", crlf({"[\xC3\xDE\xCC\xAB\xD9\xC4\x90\xDD\x92\xE8]", "FormName=d"}),
       {std::string(kDefaultSettingName)}},
      {"a ']' trail byte does not close the header",
       crlf({"[\x83\x5D" "A]", "FormName=q"}), {"\x83\x5D" "A"}},
      {"bare LF lines and blanks around keys and values",
       "[Lf]\n  FormName =  v \nLines= 12\n", {"Lf"}},
      {"section without lines is skipped", crlf({"[Empty]", "", "[X]", "FormName="}), {"X"}},
      {"no name", crlf({"[]]", "FormName=n"}), {}},
  };
  // Only the names are compared, in file order; a skipped section must leave no entry at all.
  for (const Case& c : cases) {
    const SettingsFileContents parsed = parseSettingsFile(c.file);
    std::vector<std::string> names;
    for (const ImportedSection& s : parsed.sections) names.push_back(s.name);
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST(SettingsFile, FieldsAndMissingKeysCarryOver) {
  FormSetting onScreen;
  onScreen.FontName = "Screen";
  const std::string file =
      crlf({"[A]", "FormName=a", "Lines=12abc", "UseGrid=5", "Unknown=1", "lines=77", "", "[B]", "FormName=b",
            "Words=-3", ""});
  // The second argument is the starting value of the first section. Section B then goes on from
  // the result of section A, not from onScreen again.
  const SettingsFileContents parsed = parseSettingsFile(file, onScreen);
  ASSERT_EQ(parsed.sections.size(), 2u);
  const FormSetting& a = parsed.sections[0].setting;
  // Also shows that keys are matched by case: lines=77 comes later in the section and would
  // otherwise have replaced the 12.
  EXPECT_EQ(a.FormLines, 12);      // leading digits
  EXPECT_EQ(a.LineConnect, 1);     // flag
  EXPECT_EQ(a.FontName, "Screen");  // missing key keeps the value on screen
  const FormSetting& b = parsed.sections[1].setting;
  EXPECT_EQ(b.FormName, "b");
  EXPECT_EQ(b.FormLines, 12);  // from section A
  EXPECT_EQ(b.FormWords, -3);  // forced only when written
}

// The number after Pdata picks the offset, sixteen bytes a line, so Pdata03 starts at 3 * 16 = 48.
// PdataSize creates the zeroed block and must come first; bytes past its end are dropped. Each
// byte takes two characters and a separator: in "1,2233" the first pair is "1,", giving 16 + (44 -
// 48) = 12, and the next starts at the fourth character, giving 0x23.
TEST(SettingsFile, PrinterDataLines) {
  struct Case {
    const char* what;
    std::string lines;
    std::int32_t size;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // expected non-zero bytes
  } cases[] = {
      {"line 03 sets bytes 48 and 49", crlf({"PdataSize=100", "Pdata03=0A,FF"}), 100, {{48, 0x0A}, {49, 0xFF}}},
      {"before any size: ignored", crlf({"Pdata00=01", "PdataSize=4"}), 4, {}},
      {"outside the block: ignored", crlf({"PdataSize=17", "Pdata01=01,02", "Pdata99999999999999=05"}), 17,
       {{16, 0x01}}},
      {"lower-case digits count from 55", crlf({"PdataSize=1", "Pdata0=ab"}), 1, {{0, ((97 - 55) * 16 + 98 - 55) & 0xFF}}},
      {"a new size drops the old block", crlf({"PdataSize=2", "Pdata00=01,02", "PdataSize=2"}), 2, {}},
      {"a size no device mode has", crlf({"PdataSize=2000000000", "Pdata00=01"}), 0, {}},
      {"a negative size", crlf({"PdataSize=-1"}), 0, {}},
      {"misplaced commas count as digits", crlf({"PdataSize=3", "Pdata00=1,2233"}), 3, {{0, 1 * 16 - 4}, {1, 0x23}}},
  };
  for (const Case& c : cases) {
    // The FormName line has to lead, or the section would be skipped and there would be no setting
    // to look at.
    const SettingsFileContents parsed = parseSettingsFile(crlf({"[P]", "FormName=p"}) + c.lines);
    ASSERT_EQ(parsed.sections.size(), 1u) << c.what;
    const FormSetting& s = parsed.sections[0].setting;
    EXPECT_EQ(s.PDataSize, c.size) << c.what;
    ASSERT_EQ(s.PRINTERDATA.size(), static_cast<std::size_t>(c.size)) << c.what;
    // Starts from zeros so that the comparison also covers the bytes a case does not list; a stray
    // write elsewhere in the block fails it.
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(c.size), 0);
    for (auto [at, v] : c.bytes) expected[at] = v;
    EXPECT_EQ(s.PRINTERDATA, expected) << c.what;
  }
  // A refused size still imports the section with an empty block, so the warning is the sign that
  // something was left out.
  EXPECT_FALSE(parseSettingsFile(crlf({"[P]", "FormName=p", "PdataSize=2000000000"})).warnings.empty());
}

TEST(SettingsFile, HostileBytesNeverBreakTheParse) {
  std::string nul = crlf({"[N]", "FormName=a"});
  // The length 9 is given because a string built from the bare literal would end at the NUL. The
  // number must stop there as well: 4, not 49.
  nul += std::string("Lines=4\0" "9", 9) + "\r\n";
  const SettingsFileContents parsed = parseSettingsFile(nul);
  ASSERT_EQ(parsed.sections.size(), 1u);
  EXPECT_EQ(parsed.sections[0].setting.FormLines, 4);

  // 0x83 is a CP932 lead byte. 2^20 of them pair up evenly, so the CR after them is not taken as a
  // trail byte and the value keeps its full length. The last line has no line end.
  const std::string huge = "[H]\r\nFormName=" + std::string(1 << 20, '\x83') + "\r\nLines=5";
  const SettingsFileContents big = parseSettingsFile(huge);
  ASSERT_EQ(big.sections.size(), 1u);
  EXPECT_EQ(big.sections[0].setting.FormName.size(), 1u << 20);
  EXPECT_TRUE(parseSettingsFile("[").sections.empty());
  EXPECT_TRUE(parseSettingsFile(std::string("\0\0\0", 3)).sections.empty());
}

// dir must stay declared before profile: the profile's path comes from it, and members are
// destroyed in reverse, so the profile goes while dir still exists.
class SettingsImport : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::unique_ptr<Profile> profile = Profile::open(dir.file("profile.db"));
};

TEST_F(SettingsImport, WritesSectionsForcedAndDeletesWorkingCopies) {
  // The working copy is spelled Shop.TXT and the file says shop.txt; the deletion has to match
  // them without regard to ASCII case. Other is not in the file and must survive.
  profile->writeInt("Temporary\\Shop.TXT", "FormLines", 1);
  profile->writeInt("Temporary\\" + std::string(kDefaultSettingName), "FormLines", 1);
  profile->writeInt("Temporary\\Other", "FormLines", 1);
  const std::string file = crlf({"[shop.txt]", "FormName=s", "Lines=150", "VTab=-3", "",
                                 "[\xC3\xDE\xCC\xAB\xD9\xC4\x90\xDD\x92\xE8]", "FormName=d", ""});
  const ImportResult r = importSettings(*profile, "Base", file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.imported, (std::vector<std::string>{"shop.txt", std::string(kDefaultSettingName)}));
  // Limits apply on writing: 150 lines become 99, and VTab=-3 becomes 0 under the key UpMargin.
  // The fallbacks 0 and -1 differ from the expected values, so a missing key cannot pass.
  EXPECT_EQ(profile->readInt("Base\\SHOP.TXT", "FormLines", 0), 99);
  EXPECT_EQ(profile->readInt("Base\\SHOP.TXT", "UpMargin", -1), 0);
  EXPECT_EQ(profile->readString(defaultSettingSection("Base"), "FormName"), "d");
  EXPECT_FALSE(profile->sectionExists("Temporary\\Shop.TXT"));
  EXPECT_FALSE(profile->sectionExists("Temporary\\" + std::string(kDefaultSettingName)));
  EXPECT_TRUE(profile->sectionExists("Temporary\\Other"));
}

TEST_F(SettingsImport, ManySectionsNeverScanTheProfile) {
  // Working copies and settings of other bases beside the imported ones:
  // each section's writes and deletions are found through the indexes.
  for (int i = 0; i < 50; ++i) {
    profile->writeInt("Temporary\\F" + std::to_string(i) + ".TXT", "FormLines", 1);
    profile->writeInt("Other\\F" + std::to_string(i) + ".TXT", "FormLines", 2);
  }
  std::string file;
  for (int i = 0; i < 200; ++i) file += exportSettingsSection("F" + std::to_string(i) + ".TXT", sample());
  // Read after the set-up, so that only the import's own steps can change the counter.
  const std::int64_t before = profile->fullScanSteps();
  const ImportResult r = importSettings(*profile, "Config", file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.imported.size(), 200u);
  EXPECT_EQ(profile->fullScanSteps(), before);
  EXPECT_FALSE(profile->sectionExists("Temporary\\F7.TXT"));
  EXPECT_EQ(profile->readInt("Other\\F7.TXT", "FormLines", 0), 2);
  EXPECT_EQ(readFormSetting(*profile, "Config\\F199.TXT"), sample());
}

TEST_F(SettingsImport, FileRoundTripAndUnreadableFile) {
  const FormSetting s = sample();
  ASSERT_TRUE(writeSettingsFile(dir.file("x.ini"), exportSettingsSection("A.TXT", s)));
  std::string error;
  // Writing does not create missing folders; it returns false and fills the error text.
  EXPECT_FALSE(writeSettingsFile(dir.file("no/such/folder.ini"), "x", &error));
  EXPECT_FALSE(error.empty());
  const ImportResult r = importSettingsFile(*profile, "Config", dir.file("x.ini"));
  ASSERT_TRUE(r.ok);
  // Stored as A.TXT and read as a.txt, so this also covers the case-blind lookup.
  EXPECT_EQ(readFormSetting(*profile, "Config\\a.txt"), s);

  const ImportResult missing = importSettingsFile(*profile, "Config", dir.file("none.ini"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, kImportOpenFailedMessage);
  // A file that opens but is too large says so, not that it cannot be opened.
  ASSERT_TRUE(writeSettingsFile(dir.file("huge.ini"), std::string(kMaxSettingsFileSize + 1, '\n')));
  // One byte over kMaxSettingsFileSize, the smallest size that must be refused.
  const ImportResult huge = importSettingsFile(*profile, "Config", dir.file("huge.ini"));
  EXPECT_FALSE(huge.ok);
  EXPECT_NE(huge.error.find("too large"), std::string::npos) << huge.error;
  EXPECT_FALSE(importSettingsFile(*profile, "Config", dir.path()).ok);  // a folder
}

}  // namespace
}  // namespace tabulon::document
