// IOFSpace, IOFSpc32 and IOFSpc64 against statvfs of the same directory.
#include <sys/statvfs.h>

#include <algorithm>
#include <regex>

#include "plugins/fileops/tests/filwright_fixture.h"

namespace filwright::testing {
namespace {

// Compares the entries with a statvfs call made by the test itself. The free space can change
// between the two readings, so the comparisons allow a margin.
class FreeSpaceTest : public FilwrightTest {
 protected:
  // The 32-bit product for the test's directory now.
  uint32_t expected32() const {
    struct statvfs vfs;
    EXPECT_EQ(statvfs(root.c_str(), &vfs), 0);
    // Both factors are cut to 32 bits and the product wraps: 4096-byte blocks times 1048577 free
    // ones give 4096, not 4 GiB + 4096.
    return static_cast<uint32_t>(vfs.f_frsize) * static_cast<uint32_t>(vfs.f_bavail);
  }
};

// Other programs write to the same disk meanwhile: values a little apart
// (modulo 2^32) count as equal.
::testing::AssertionResult closeModulo32(uint32_t got, uint32_t expected) {
  // Unsigned subtraction wraps, so the smaller difference is the short way round. For got = 5 and
  // expected = 4294967290 the two are 11 and 4294967285, and 11 is taken.
  const uint32_t apart = std::min(got - expected, expected - got);
  // 512 MiB, an eighth of the 32-bit range.
  if (apart <= (512u << 20)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not near " << expected;
}

TEST_F(FreeSpaceTest, ThirtyTwoBitProductsAndTheMessage) {
  // count() returns a signed number; the cast brings a product of 2^31 or more back from its
  // negative form.
  const uint32_t got = static_cast<uint32_t>(count("IOFSpc32", {at(""), ""}));
  EXPECT_TRUE(closeModulo32(got, expected32()));
  ASSERT_EQ(ui->messages().size(), 1u);
  const auto box = ui->messages()[0];
  EXPECT_EQ(box.caption, "Volume Information");
  EXPECT_EQ(box.icon, brimble::Icon::Information);
  // "<root> is Label: <label> System: <fs> LongNames: <bool> Type: <type> \n\nDisk Space: <free> / <total>"
  const std::string head = at("") + " is Label: ";
  // rfind with position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(box.text.rfind(head, 0), 0u) << box.text;
  const std::size_t system = box.text.find(" System: ");
  ASSERT_NE(system, std::string::npos);
  // The label depends on the machine, so the match starts after it. A minus sign is allowed
  // because a wrapped 32-bit number may be shown as negative; the pattern for IOFSpc64 allows
  // none.
  const std::regex tail(
      "System: \\S+ LongNames: (TRUE|FALSE) Type: (HardDisk|RAMDisk|NetWork|Floppy|CDROM|Unknown "
      "Drive Type) \n\nDisk Space: -?[0-9]{1,3}(,[0-9]{3})* / -?[0-9]{1,3}(,[0-9]{3})*");
  EXPECT_TRUE(std::regex_match(box.text.substr(system + 1), tail)) << box.text;

  ui->clear();
  const uint32_t viaSpace = static_cast<uint32_t>(count("IOFSpace", {at(""), "/NM"}));
  EXPECT_TRUE(closeModulo32(viaSpace, expected32()));
  EXPECT_TRUE(ui->messages().empty());
}

TEST_F(FreeSpaceTest, SixtyFourBitInGigabytes) {
  struct statvfs vfs;
  ASSERT_EQ(statvfs(root.c_str(), &vfs), 0);
  // The factors are converted before they are multiplied, so the product cannot wrap. Dividing by
  // 2^30 gives the unit of the result, and the tolerance of 0.5 is again 512 MiB.
  const double expected = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize) / 1073741824.0;
  EXPECT_NEAR(real("IOFSpc64", {at(""), ""}), expected, 0.5);
  ASSERT_EQ(ui->messages().size(), 1u);
  const std::string text = ui->messages()[0].text;
  ASSERT_EQ(text.rfind(at("") + " is Label: ", 0), 0u) << text;
  const std::regex tail(
      "System: \\S+ LongNames: (TRUE|FALSE) \n\nDisk Space to Caller: [0-9]{1,3}(,[0-9]{3})*\\.[0-9]{3} "
      "\\([0-9]{1,3}(,[0-9]{3})*\\.[0-9]{3}\\) / [0-9]{1,3}(,[0-9]{3})*\\.[0-9]{3}");
  EXPECT_TRUE(std::regex_match(text.substr(text.find(" System: ") + 1), tail)) << text;
}

TEST_F(FreeSpaceTest, RamDiskIsRecognised) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP();
  count("IOFSpc32", {"/dev/shm", ""});
  ASSERT_EQ(ui->messages().size(), 1u);
  // The file system's name and the drive type are separate parts of the text, so each is checked
  // by itself.
  EXPECT_NE(ui->messages()[0].text.find("System: tmpfs"), std::string::npos) << ui->messages()[0].text;
  EXPECT_NE(ui->messages()[0].text.find("Type: RAMDisk"), std::string::npos);
}

TEST_F(FreeSpaceTest, MissingVolumeGivesTheVolumeError) {
  // A result of 0 could also mean a full disk, so the message is what tells the failure. It has to
  // appear even with /NM.
  for (const char* entry : {"IOFSpc32", "IOFSpace"}) {
    ui->clear();
    EXPECT_EQ(count(entry, {at("no/such/root"), "/NM"}), 0);
    ASSERT_EQ(messageTexts(), std::vector<std::string>{"ボリューム情報が取得できませんでした"}) << entry;
    EXPECT_EQ(ui->messages()[0].caption, "Volume Information");
  }
  ui->clear();
  // Kept out of the loop because this entry's result is a double and needs real().
  EXPECT_DOUBLE_EQ(real("IOFSpc64", {at("no/such/root"), "/NM"}), 0.0);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{"ボリューム情報が取得できませんでした"});
}

}  // namespace
}  // namespace filwright::testing
