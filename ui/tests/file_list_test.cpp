// The file list: which slot a newly opened file takes, the rows of the
// dialog "ファイルを選択して表示" and how the dialog chooses.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "text/cp932.h"
#include "ui/file_list.h"
#include "ui/file_list_dialog.h"
#include "ui/recent_files.h"
#include "ui/tests/frame_fixture.h"

namespace tabulon::ui::testing {
namespace {

std::map<std::string, std::string> fileEntries(document::Profile& profile) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : profile.entryNames(kFilesSection)) entries[name] = profile.readString(kFilesSection, name);
  return entries;
}

TEST(FileList, EntryNames) {
  EXPECT_EQ(fileListEntry(0), "File00");
  EXPECT_EQ(fileListEntry(7), "File07");
  EXPECT_EQ(fileListEntry(99), "File99");
}

// Files opened through the main frame, one after the other, and the slots
// they end up in. Paths are written relative to the fixture's folder "D".
struct AddCase {
  const char* name;
  std::vector<std::string> opened;                 // as the user names them
  std::map<std::string, std::string> expected;     // entry -> path below the folder
};

class FileListAdds : public ::testing::TestWithParam<AddCase> {};

TEST_P(FileListAdds, TakeTheSlotOfTheSamePathElseTheFirstFree) {
  FrameFixture fixture;
  std::filesystem::create_directories(fixture.file("Data"));
  fixture.write("Data/A.TXT", "a\n");
  fixture.write("Data/B.TXT", "b\n");
  // The drive C: stands for the fixture's folder.
  fixture.profile().writeString("Drives", "C", text::utf8ToCp932Lossy(fixture.folder()));
  // Slot 0 is taken by a file of another program run, slot 1 is free.
  fixture.profile().writeString(kFilesSection, "File00", "/elsewhere/OLD.TXT");
  auto frame = fixture.makeFrame();
  for (const std::string& name : GetParam().opened) {
    const std::string path = name.find(':') != std::string::npos ? name : fixture.file(name);
    ASSERT_NE(frame->openDocument(path), nullptr) << path;
  }
  std::map<std::string, std::string> expected{{"File00", "/elsewhere/OLD.TXT"}};
  for (const auto& [entry, path] : GetParam().expected) expected[entry] = fixture.file(path);
  EXPECT_EQ(fileEntries(fixture.profile()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileListAdds,
    ::testing::Values(AddCase{"OneFile", {"Data/A.TXT"}, {{"File01", "Data/A.TXT"}}},
                      AddCase{"TwoFiles", {"Data/A.TXT", "Data/B.TXT"}, {{"File01", "Data/A.TXT"}, {"File02", "Data/B.TXT"}}},
                      AddCase{"SamePathTwice", {"Data/A.TXT", "Data/B.TXT", "Data/A.TXT"},
                              {{"File01", "Data/A.TXT"}, {"File02", "Data/B.TXT"}}},
                      // Another spelling of the folder (the data's file
                      // system ignored case) is normalised first.
                      AddCase{"OtherSpellingOfTheFolder", {"Data/A.TXT", "DATA/a.txt"}, {{"File01", "Data/A.TXT"}}},
                      AddCase{"DotsInThePath", {"Data/A.TXT", "Data/../Data/./A.TXT"}, {{"File01", "Data/A.TXT"}}},
                      // The drive stands for a folder, so both letter
                      // cases name the same file and the same entry.
                      AddCase{"DriveLetterCase", {"C:\\Data\\A.TXT", "c:\\Data\\A.TXT"}, {{"File01", "Data/A.TXT"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileList, FullListRecordsNothingAndChangesNoSlot) {
  FrameFixture fixture;
  for (int slot = 0; slot < kFileListSlots; ++slot) {
    fixture.profile().writeString(kFilesSection, fileListEntry(slot), "/old/" + std::to_string(slot) + ".TXT");
  }
  const auto before = fileEntries(fixture.profile());
  auto frame = fixture.makeFrame();
  const std::string path = fixture.write("NEW.TXT", "new\n");
  // The file still opens and still reaches the recent-file menu.
  ASSERT_NE(frame->openDocument(path), nullptr);
  EXPECT_EQ(fileEntries(fixture.profile()), before);
  EXPECT_EQ(readRecentFiles(fixture.profile()), std::vector<std::string>{path});
  EXPECT_EQ(addToFileList(fixture.profile(), path), std::nullopt);
  // A path that is listed already keeps its slot.
  EXPECT_EQ(addToFileList(fixture.profile(), "/old/42.TXT"), 42);
}

TEST(FileList, AGapIsFilledFirst) {
  FrameFixture fixture;
  for (const int slot : {0, 1, 3}) fixture.profile().writeString(kFilesSection, fileListEntry(slot), "/x" + std::to_string(slot));
  EXPECT_EQ(addToFileList(fixture.profile(), "/new"), 2);
  EXPECT_EQ(addToFileList(fixture.profile(), "/x3"), 3);
  EXPECT_EQ(addToFileList(fixture.profile(), "/X3"), 4);  // letter case counts
}

TEST(RecentFiles, NineMostRecentFirst) {
  FrameFixture fixture;
  for (int n = 1; n <= 11; ++n) addRecentFile(fixture.profile(), "/f" + std::to_string(n));
  const auto again = addRecentFile(fixture.profile(), "/f5");
  EXPECT_EQ(again, (std::vector<std::string>{"/f5", "/f11", "/f10", "/f9", "/f8", "/f7", "/f6", "/f4", "/f3"}));
  EXPECT_EQ(readRecentFiles(fixture.profile()), again);
}

TEST(FileListRows, FormNameCreationTimeAndDeletedFiles) {
  FrameFixture fixture;
  const std::string named = fixture.write("URIAGE.TXT", "x\n");
  const std::string plain = fixture.write("PLAIN.TXT", "x\n");
  document::FormSetting s;
  s.FormName = "\x94\x84\x8f\xe3\x93\xfa\x95\xf1";  // 売上日報 in CP932
  fixture.setting("URIAGE.TXT", s);
  document::Profile& profile = fixture.profile();
  profile.writeString(kFilesSection, "File00", named);
  profile.writeString(kFilesSection, "File02", "");  // empty: skipped
  profile.writeString(kFilesSection, "File03", fixture.file("GONE.TXT"));
  profile.writeString(kFilesSection, "File05", plain);
  const auto sectionsBefore = profile.subsections(fixture.scope().base);

  const std::vector<FileListRow> rows = fileListRows(profile, fixture.scope().base);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].path, named);
  EXPECT_EQ(rows[0].formName, "売上日報");
  EXPECT_EQ(rows[0].created, fileCreationText(named).value());
  EXPECT_EQ(rows[1].formName, "GONE.TXT");
  EXPECT_EQ(rows[1].created, "(ファイルは削除されています)");
  EXPECT_EQ(rows[2].formName, "PLAIN.TXT");
  // "%Y/%m/%d %H:%M:%S"
  ASSERT_EQ(rows[2].created.size(), 19u);
  EXPECT_EQ(rows[2].created[4], '/');
  EXPECT_EQ(rows[2].created[13], ':');
  // Looking up the form names made no settings of the listed files.
  EXPECT_EQ(profile.subsections(fixture.scope().base), sectionsBefore);
}

std::vector<FileListRow> sampleRows() {
  return {{"/a/ONE.TXT", "短い", "2026/01/02 03:04:05"},
          {"/a/TWO.TXT", "とても長い帳票の名前がここに入ります", kDeletedFileText},
          {"/a/THREE.TXT", "三", "2026/12/31 23:59:59"}};
}

TEST(FileListDialog, ColumnsAndRows) {
  FileListDialog dialog(sampleRows());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイルを選択して表示"));
  QTreeWidget* list = dialog.list();
  ASSERT_EQ(list->columnCount(), 2);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("帳票名"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("ファイル作成日時"));
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("(ファイルは削除されています)"));
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list->textElideMode(), Qt::ElideRight);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  const QFontMetrics metrics = list->fontMetrics();
  EXPECT_EQ(list->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("とても長い帳票の名前がここに入ります")) + 20);
  EXPECT_EQ(list->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("(ファイルは削除されています)")) + 20);
}

// How the dialog closes and what it chose.
struct CloseCase {
  const char* name;
  int selectRow;     // -1: none
  bool doubleClick;  // else OK
  bool accepted;
  const char* chosen;
};

class FileListDialogClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(FileListDialogClose, ChoosesTheSelectedRow) {
  const CloseCase& c = GetParam();
  FileListDialog dialog(sampleRows());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTreeWidget* list = dialog.list();
  if (c.selectRow >= 0) list->setCurrentItem(list->topLevelItem(c.selectRow));
  if (c.doubleClick) {
    const QRect cell = list->visualItemRect(list->topLevelItem(c.selectRow));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  } else {
    dialog.accept();
  }
  EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
  if (c.chosen != nullptr) {
    EXPECT_EQ(dialog.chosenPath(), std::optional<std::string>(c.chosen));
  } else {
    EXPECT_EQ(dialog.chosenPath(), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileListDialogClose,
                         ::testing::Values(CloseCase{"OkWithRow", 2, false, true, "/a/THREE.TXT"},
                                           CloseCase{"OkWithoutRowIsCancel", -1, false, false, nullptr},
                                           CloseCase{"DoubleClickIsOk", 1, true, true, "/a/TWO.TXT"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabulon::ui::testing
