/*
 * Checks how a document path becomes a setting name and how that name leads to a profile section
 * of the form base\name. Resolution prefers the named setting and falls back to the base's
 * default, while the dialog's lookup looks at the working copy under Temporary first. The tests
 * that need stored data build a profile in memory.
 */
#include "document/settings_scope.h"

#include <gtest/gtest.h>

#include "document/form_setting.h"
#include "document/profile.h"
#include "text/cp932.h"

namespace tabulon::document {
namespace {

TEST(SettingsScope, NameOfADocumentPath) {
  EXPECT_EQ(settingNameOfPath("C:\\data\\INVOICE.TXT"), "INVOICE.TXT");
  EXPECT_EQ(settingNameOfPath("dir/x.txt"), "x.txt");
  // The second byte, 0x5C, is also the backslash; cutting there would leave ".txt".
  EXPECT_EQ(settingNameOfPath("C:\\\x83\x5C.txt"), "\x83\x5C.txt");  // "ソ.txt"
  EXPECT_EQ(settingNameOfUtf8Path("/home/u/請求書.txt"), "\x90\xBF\x8B\x81\x8F\x91.txt");
  EXPECT_EQ(settingSection("Config", "a"), "Config\\a");
  EXPECT_EQ(workingCopySection("a"), "Temporary\\a");
}

TEST(SettingsScope, ResolvesTheNamedSettingOrTheDefault) {
  auto profile = Profile::openInMemory();
  profile->writeInt("Config\\Invoice.txt", "FormLines", 40);
  profile->writeString("Config\\OnlyPos.txt", "RegPos", "");  // no FormLines: not a setting
  profile->writeInt("Shop\\Invoice.txt", "FormLines", 20);

  // usesDefault is set when the named section has no FormLines, even if the section exists, as
  // with OnlyPos.txt. A forced name replaces the document's own.
  struct Case {
    SettingsScope scope;
    const char* name;
    const char* section;
    bool usesDefault;
  } cases[] = {
      {{}, "INVOICE.TXT", "Config\\Invoice.txt", false},
      {{}, "OnlyPos.txt", "Config\\\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67", true},
      {{}, "New.txt", "Config\\\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67", true},
      {{"Shop", ""}, "Invoice.txt", "Shop\\Invoice.txt", false},
      {{"Config", "invoice.txt"}, "Other.txt", "Config\\Invoice.txt", false},
  };
  for (const Case& c : cases) {
    const ResolvedSetting r = resolveSettingSection(*profile, c.scope, c.name);
    EXPECT_TRUE(text::cp932EqualsIgnoreAsciiCase(r.section, c.section)) << c.name << " -> " << r.section;
    EXPECT_EQ(r.usesDefault, c.usesDefault) << c.name;
  }
  // The lookup leaves an empty section behind, so the dialog can list it.
  EXPECT_TRUE(profile->sectionExists("Config\\New.txt"));
  // The forced name is reported even though no such setting is stored.
  EXPECT_EQ(resolveSettingSection(*profile, {"Config", "Forced"}, "x").name, "Forced");
}

TEST(SettingsScope, DialogLookups) {
  auto profile = Profile::openInMemory();
  const std::string def(kDefaultSettingName);
  profile->writeInt("Config\\b.txt", "FormLines", 1);
  profile->writeInt("Config\\" + def, "FormLines", 1);
  profile->createSection("Config\\Looked-up.txt");  // left by a lookup
  profile->createSection("Config\\Active.TXT");
  profile->writeInt("Config\\A.txt", "FormLines", 1);
  // Looked-up.txt is left out because it holds no setting; Active.TXT is just as empty but is the
  // active name. The default comes first.
  EXPECT_EQ(listedSettingNames(*profile, "Config", "active.txt"),
            (std::vector<std::string>{def, "A.txt", "Active.TXT", "b.txt"}));
  EXPECT_EQ(listedSettingNames(*profile, "Nothing", ""), std::vector<std::string>{def});

  EXPECT_EQ(editingSourceSection(*profile, "Config", "new.txt"), "Config\\" + def);
  EXPECT_EQ(editingSourceSection(*profile, "Config", "b.txt"), "Config\\b.txt");
  // Once a working copy exists it wins over the stored setting.
  profile->writeInt("Temporary\\b.txt", "FormLines", 2);
  EXPECT_EQ(editingSourceSection(*profile, "Config", "b.txt"), "Temporary\\b.txt");
}

}  // namespace
}  // namespace tabulon::document
