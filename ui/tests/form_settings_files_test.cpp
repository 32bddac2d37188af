// Import and export of the form settings dialog: the files it writes are
// in the settings-file format byte for byte, files of the Windows program
// import unchanged, round trips keep every field, and bad files, bad
// folders and other processes writing the profile lose nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "document/form_setting.h"
#include "document/settings_file.h"
#include "document/settings_scope.h"
#include "ui/form_settings_dialog.h"
#include "ui/tests/settings_fixture.h"
#include "ui/tests/widget_access.h"

namespace tabulon::ui::testing {
namespace {

using document::CoordinateUnit;
using document::FormSetting;

// The dialog and the direct profile reads in these tests share this base section. If they
// differed, the checks would look for settings in a place the dialog does not write to.
const std::string kBase = "Config";
const std::string kDefault(document::kDefaultSettingName);

// A section as the Windows program exported it: CP932, CR LF, every key.
std::string windowsSection() {
  // This text serves both as import input and as the expected export, so key order, empty values
  // and the closing blank line all count. PdataSize=20 is split into one line of 16 bytes and one
  // of 4. RegPos packs 15 digits per entry: 003 00120 1 00045 1 is slot 3 with 120 and 45, both in
  // inches, and 999 00007 0 99999 1 is slot 999 with 7 in characters and 99999 in inches.
  return sj("[請求書.TXT]\r\n"
            "FormName=請求書\r\n"
            "HeaderFile=C:\\帳票\\HEAD.TXT\r\n"
            "FooterFile=\r\n"
            "Lines=66\r\n"
            "Words=136\r\n"
            "Tab=4\r\n"
            "YPitch=24\r\n"
            "LeftMargin=3\r\n"
            "VTab=2\r\n"
            "FontName=ＭＳ ゴシック\r\n"
            "Type=2\r\n"
            "XPitch=1\r\n"
            "FontLine=1\r\n"
            "Esc=1B\r\n"
            "Fs=1C\r\n"
            "OpCode=#\r\n"
            "UseGrid=1\r\n"
            "UsePrtMng=0\r\n"
            "PrintCmd_Win=C:\\bin\\lp.exe %F\r\n"
            "BfrPrintCmd_Win=\r\n"
            "EndPrintCmd_Win=notify.exe\r\n"
            "PdataSize=20\r\n"
            "Pdata00=4C,50,2D,31,00,00,00,00,00,00,00,00,00,00,00,00\r\n"
            "Pdata01=01,04,00,05\r\n"
            "PrinterName=LP-1\r\n"
            "RegPos=003001201000451999000070999991\r\n"
            "\r\n");
}

// Drives the dialog by its buttons, with the answers to its questions queued in dialogs_, and then
// compares files and profile directly, without asking the dialog what it stored.
class SettingsFiles : public SettingsTest {
 protected:
  std::unique_ptr<FormSettingsDialog> open(const std::string& active = {}) {
    return std::make_unique<FormSettingsDialog>(profile(), kBase, active, nullptr, dialogs_.services());
  }
  // Reads below the base section, not the dialog's working copies, so an edit that is only on
  // screen does not show up here.
  FormSetting stored(const std::string& name) {
    return document::readFormSetting(profile(), document::settingSection(kBase, name));
  }
  // The answer has to be queued before the click, because click() runs the whole import before it
  // returns.
  void importThroughDialog(FormSettingsDialog* d, const std::string& path) {
    dialogs_.files = {path};
    button(d, "ImportSettings")->click();
  }
  void exportThroughDialog(FormSettingsDialog* d, ExportKind kind) {
    dialogs_.exportKinds = {kind};
    button(d, "ExportSettings")->click();
  }
  // A setting filled with values that a round trip could lose or mix up. Code that changes
  // PDataSize here must also change the number of bytes pushed, since the two are compared after
  // export and import.
  FormSetting full() {
    FormSetting s;
    s.FormName = sj("納品書");
    s.HeaderFile = "H.TXT";
    s.FooterFile = "F.TXT";
    s.FormLines = 40;
    s.FormWords = 120;
    s.Tabs = 5;
    s.YPitch = 15;
    s.LeftMargin = 7;
    s.UpMargin = 9;
    s.FontName = "IPAGothic";
    s.FontKind = 1;
    s.XPitch = 4;
    s.FontBaseLine = 1;
    s.ESCCode = "1C";
    s.FSCode = "1D";
    s.ExtCode = "%";
    s.LineConnect = 1;
    s.UsePrtMng = 0;
    s.PrtCmd = "lp";
    s.PrtBfrCmd = "before";
    s.PrtAftCmd = "after";
    s.PDataSize = 40;
    // The product passes 255 from i = 37 on, and the cast wraps it: 37 * 7 = 259 is stored as 3.
    // With 16 bytes to a line, 40 bytes need three Pdata lines, the last one partly filled.
    for (int i = 0; i < 40; ++i) s.PRINTERDATA.push_back(static_cast<std::uint8_t>(i * 7));
    s.PrinterName = "Front";
    // The two slots lie far apart with a long unused gap between them, and together they use all
    // three units named in this file. 99999 is the largest value that five digits can hold.
    s.RegPos[0] = {1, CoordinateUnit::Char, 2, CoordinateUnit::Inch};
    s.RegPos[998] = {99999, CoordinateUnit::Millimetre, 0, CoordinateUnit::Char};
    return s;
  }
};

// A full circle: import the text, check a few decoded fields, then export the same setting and
// expect the identical bytes.
TEST_F(SettingsFiles, WindowsFilesImportUnchangedAndExportByteForByte) {
  writeFile(file("in.ini"), windowsSection());
  auto d = open();
  importThroughDialog(d.get(), file("in.ini"));
  EXPECT_TRUE(messages_.events.empty());
  ASSERT_EQ(dialogs_.fileQuestions.size(), 1u);
  EXPECT_EQ(dialogs_.fileQuestions[0].first, "*.ini");
  EXPECT_EQ(dialogs_.fileQuestions[0].second, "設定ファイル (*.ini)|*.ini||");
  ASSERT_EQ(items(list(d.get(), "Settings")).last(), QStringLiteral("請求書.TXT"));

  // Nothing has been accepted yet, so finding the setting here shows that an import writes to the
  // profile at once instead of waiting for OK.
  const FormSetting s = stored(sj("請求書.TXT"));
  EXPECT_EQ(s.FormLines, 66);
  EXPECT_EQ(s.ExtCode, "#");
  EXPECT_EQ(s.PDataSize, 20);
  EXPECT_EQ(s.PRINTERDATA[16], 0x01);
  EXPECT_EQ(s.RegPos[3], (document::RegisteredCoordinate{120, CoordinateUnit::Inch, 45, CoordinateUnit::Inch}));
  EXPECT_EQ(s.RegPos[999], (document::RegisteredCoordinate{7, CoordinateUnit::Char, 99999, CoordinateUnit::Inch}));

  // The selected export takes the current row. Row 0 is the default, so the imported setting has
  // to be selected first.
  list(d.get(), "Settings")->setCurrentRow(1);
  exportThroughDialog(d.get(), ExportKind::Selected);
  // The setting's name is CP932 in the profile, while the name of the exported file is UTF-8;
  // hence the conversion before the lookup.
  EXPECT_EQ(readFile(file(text::cp932ToUtf8Lossy(sj("請求書.TXT")) + ".ini")), windowsSection());
}

TEST_F(SettingsFiles, ExportOfAllWritesUnsavedEditsAndKeepsThemOnScreen) {
  ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, "A.TXT"), full()));
  auto d = open("NEW.TXT");  // listed, no setting: exported with the default's values
  // Opening with NEW.TXT puts the selection on row 2, so this moves to A.TXT at row 1, and the
  // edit below belongs to that setting.
  list(d.get(), "Settings")->setCurrentRow(1);
  type(lineEdit(d.get(), "FormLines"), "33");
  exportThroughDialog(d.get(), ExportKind::All);
  EXPECT_EQ(lineEdit(d.get(), "FormLines")->text(), QStringLiteral("33"));

  FormSetting edited = full();
  edited.FormLines = 33;
  // The sections follow the order of the list, default first. NEW.TXT equals a fresh FormSetting
  // because no default has been stored whose values it could take.
  const std::string expected = document::exportSettingsSection(kDefault, FormSetting{}) +
                               document::exportSettingsSection("A.TXT", edited) +
                               document::exportSettingsSection("NEW.TXT", FormSetting{});
  EXPECT_EQ(readFile(file("Tabulon.ini")), expected);
  d->reject();
  EXPECT_EQ(stored("A.TXT").FormLines, 40) << "exported, not stored";
}

TEST_F(SettingsFiles, ExportAndImportKeepEveryField) {
  ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, "A.TXT"), full()));
  // The counterpart to full(): no coordinates and no printer data. The size and the byte vector
  // are emptied together so that they still agree.
  FormSetting other = full();
  other.RegPos = {};
  other.PDataSize = 0;
  other.PRINTERDATA.clear();
  ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, "b.txt"), other));
  {
    auto d = open();
    exportThroughDialog(d.get(), ExportKind::All);
    d->reject();
  }
  // With the base section gone, the values of A.TXT and b.txt compared below can only have come
  // from the exported file.
  ASSERT_TRUE(profile().deleteSection(kBase));
  auto d = open();
  importThroughDialog(d.get(), file("Tabulon.ini"));
  EXPECT_EQ(items(list(d.get(), "Settings")).join(u','), QStringLiteral("デフォルト,A.TXT,b.txt"));
  EXPECT_EQ(stored("A.TXT"), full());
  EXPECT_EQ(stored("b.txt"), other);
  EXPECT_EQ(stored(kDefault), FormSetting{});
}

// Three different line counts tell the sources apart: 40 is stored, 12 is typed but unsaved, and
// 58 comes from the file. The import must win over the unsaved text, and a.txt must land in the
// existing A.TXT entry.
TEST_F(SettingsFiles, ImportShowsTheImportedValuesOfTheSelectedSetting) {
  ASSERT_TRUE(document::writeFormSetting(profile(), document::settingSection(kBase, "A.TXT"), full()));
  writeFile(file("a.ini"), document::exportSettingsSection("a.txt", FormSetting{}));
  auto d = open("A.TXT");
  type(lineEdit(d.get(), "FormLines"), "12");
  importThroughDialog(d.get(), file("a.ini"));
  EXPECT_EQ(lineEdit(d.get(), "FormLines")->text(), QStringLiteral("58"));
  EXPECT_EQ(items(list(d.get(), "Settings")).join(u','), QStringLiteral("デフォルト,A.TXT")) << "same name, any case";
}

TEST_F(SettingsFiles, ExportFailsCleanlyWhereNoFileCanBeMade) {
  struct Case {
    const char* label;
    ExportKind kind;
    std::function<void(const std::string& dir)> prepare;  // makes the current directory unwritable
    const char* fileName;
  };
  const Case cases[] = {
      {"folder gone", ExportKind::All,
       [](const std::string& dir) {
         // Linux lets a process remove its own current directory; creating a file by a relative
         // name then fails because the folder no longer exists.
         std::filesystem::create_directory(dir + "/gone");
         std::filesystem::current_path(dir + "/gone");
         std::filesystem::remove(dir + "/gone");
       },
       "Tabulon.ini"},
      {"read-only file system", ExportKind::Selected, [](const std::string&) { std::filesystem::current_path("/proc"); },
       "デフォルト.ini"},
      {"a folder of that name", ExportKind::All,
       [](const std::string& dir) {
         // Here the folder accepts new files, but a directory already occupies the name of the
         // export file.
         std::filesystem::create_directory(dir + "/sub");
         std::filesystem::current_path(dir + "/sub");
         std::filesystem::create_directory("Tabulon.ini");
       },
       "Tabulon.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    messages_.events.clear();
    auto d = open();
    // The current directory belongs to the whole process, so each case changes it only after the
    // dialog is built, and it is set back at the end of the round before the next case starts.
    c.prepare(dir_);
    exportThroughDialog(d.get(), c.kind);
    ASSERT_EQ(messages_.seen().size(), 1u);
    EXPECT_EQ(messages_.seen()[0], "Tabulon: ファイルの作成に失敗しました");
    // The error_code overloads return false instead of throwing when the current directory is
    // unusable, as it is in the first case.
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::is_regular_file(c.fileName, ec));
    // A failed export may leave neither a finished file nor a partial one under the .part name.
    EXPECT_FALSE(std::filesystem::exists(std::string(c.fileName) + ".part", ec));
    std::filesystem::current_path(dir_);
    d->reject();
  }
}

TEST_F(SettingsFiles, BadImportFilesLoseNothing) {
  struct Case {
    const char* label;
    std::string bytes;
    const char* message;  // "" for none
    int listed;           // entries after the import
  };
  std::string garbage;
  // As 251 is prime and does not divide 7919, each run of 251 bytes holds every value from 0 to
  // 250 once, including brackets, equals signs, line ends and zero bytes. The largest product,
  // 19999 * 7919, still fits in an int.
  for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251));
  // The Z also ends the hex escape before it; a digit or a letter from A to F in its place would
  // be read as part of that escape.
  const std::string badCp932 = "[\xFF\x80Z]\r\nFormName=\x84\xFF\x9F\r\nLines=7\r\n\r\n";
  const Case cases[] = {
      {"garbage", garbage, "", 1},
      {"sections without FormName first", "[X.TXT]\r\nLines=3\r\n\r\n[Y.TXT]\r\nWords=9\r\n", "", 1},
      {"missing file", "", "Tabulon: ファイルのオープンに失敗しました", 1},
      {"bytes that are no CP932", badCp932, "", 2},  // last: checked below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The profile is emptied at the start of a round, not at its end, so that the setting imported
    // by the last case is still there for the checks after the loop.
    ASSERT_TRUE(profile().deleteSection(kBase));
    messages_.events.clear();
    const std::string path = file(std::string(c.label) + ".ini");
    // Empty bytes mean that no file is written at all, which is how the missing-file case comes
    // about.
    if (!c.bytes.empty()) writeFile(path, c.bytes);
    auto d = open();
    importThroughDialog(d.get(), path);
    const auto seen = messages_.seen();
    EXPECT_EQ(seen.empty() ? std::string() : seen[0], c.message);
    EXPECT_EQ(list(d.get(), "Settings")->count(), c.listed);
    d->accept();
  }
  // The undecodable name and value arrived as they were written.
  const FormSetting s = stored("\xFF\x80Z");
  EXPECT_EQ(s.FormName, "\x84\xFF\x9F");
  EXPECT_EQ(s.FormLines, 7);
}

TEST_F(SettingsFiles, ImportOfManySectionsListsEachNameOnce) {
  // Kept small while the import itself needs time that grows with the
  // square of the sections.
  constexpr int kSections = 100000;
  std::string bytes;
  // i = 0 and i = 50000 both give S0, so the second half repeats the first and the list must end
  // with 50000 names plus the default. FormName comes first in each section because sections
  // without it there are not imported.
  for (int i = 0; i < kSections; ++i)  // every name twice
    bytes += "[S" + std::to_string(i % (kSections / 2)) + "]\r\nFormName=\r\nLines=1\r\n\r\n";
  writeFile(file("many.ini"), bytes);
  auto d = open();
  importThroughDialog(d.get(), file("many.ini"));
  EXPECT_EQ(list(d.get(), "Settings")->count(), 1 + kSections / 2);
  d->reject();
}

// Other processes write the profile while the dialog is open (as
// coordinate registration or a command-line import of another run would);
// neither side loses an entry.
TEST_F(SettingsFiles, OtherProcessesWritingBesideTheDialogLoseNothing) {
  // 16 processes with 20 writes each make 320 sections under distinct names, so a single lost
  // write is noticed.
  constexpr int kProcesses = 16, kWrites = 20;
  auto d = open();
  list(d.get(), "Settings")->setCurrentRow(0);
  type(lineEdit(d.get(), "FormLines"), "70");

  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child opens the profile anew instead of using the handle it inherited from the parent.
      // It reports failure by its exit code alone, and _exit keeps it from running the parent's
      // exit handlers or flushing its buffers a second time.
      auto own = document::Profile::open(file("profile.db"));
      bool ok = own != nullptr;
      for (int i = 0; ok && i < kWrites; ++i) {
        document::RegisteredCoordinates coordinates{};
        // Slot and values name the writer: process 3 at i = 5 stores P3_5 with 15 lines and slot 5
        // set to 5 and 3, which the final loop checks.
        coordinates[static_cast<std::size_t>(i)] = {i, CoordinateUnit::Inch, p, CoordinateUnit::Inch};
        ok = document::writeRegisteredCoordinates(
            *own, document::settingSection(kBase, "P" + std::to_string(p) + "_" + std::to_string(i)), 10 + i, coordinates);
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // The dialog keeps working meanwhile.
  dialogs_.names = {std::string("MINE.TXT")};
  // Copying keeps the 70 typed for the default and selects the new entry, so the 71 typed next
  // belongs to MINE.TXT.
  button(d.get(), "CopySetting")->click();
  type(lineEdit(d.get(), "FormLines"), "71");
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  d->accept();
  // The streamed text is evaluated only when the check fails, so an empty message list is not
  // indexed.
  EXPECT_TRUE(messages_.events.empty()) << messages_.seen()[0];
  EXPECT_EQ(stored(kDefault).FormLines, 70);
  EXPECT_EQ(stored("MINE.TXT").FormLines, 71);
  for (int p = 0; p < kProcesses; ++p)
    for (int i = 0; i < kWrites; ++i) {
      const FormSetting s = stored("P" + std::to_string(p) + "_" + std::to_string(i));
      ASSERT_EQ(s.FormLines, 10 + i);
      ASSERT_EQ(s.RegPos[static_cast<std::size_t>(i)].y, p);
    }
}

}  // namespace
}  // namespace tabulon::ui::testing
