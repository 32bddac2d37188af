// Device settings of the form become the options of the CUPS job.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/devmode.h"
#include "print/printer_job.h"

namespace tabulon::print {
namespace {

namespace dm = platform::devmode;

// Builds the option list anew and returns the first value under that name. The text "(none)" lets
// a test tell an absent option from one with an empty value.
std::string option(const PrinterJobSettings& s, const std::string& name) {
  for (const auto& [key, value] : cupsOptions(s))
    if (key == name) return value;
  return "(none)";
}

TEST(PrinterJobSettings, FromDevMode) {
  platform::DevModeFields f;
  f.deviceName = "LBP";
  // The mask says which members of the block count, so each value set below needs its bit here.
  f.fields = dm::kOrientation | dm::kPaperSize | dm::kCopies | dm::kDuplex | dm::kPrintQuality | dm::kColor |
             dm::kCollate;
  f.orientation = dm::kLandscape;
  f.paperSize = 9;  // A4
  f.copies = 3;
  f.duplex = dm::kDuplexLongEdge;
  f.printQuality = 600;
  f.color = dm::kMonochrome;
  f.collate = 1;
  // The printer name comes from this argument; the device name "LBP" inside the block must not
  // replace it.
  const PrinterJobSettings s = jobSettingsFromDevMode("office", platform::makeDevMode(f));
  EXPECT_EQ(s.printer, "office");
  EXPECT_EQ(s.copies, 3);
  EXPECT_TRUE(s.collate);
  EXPECT_EQ(s.duplex, Duplex::LongEdge);
  EXPECT_TRUE(s.landscape);
  EXPECT_EQ(s.dpi, 600);
  EXPECT_FALSE(s.colour);
  EXPECT_EQ(s.media, "iso_a4_210x297mm");

  // The same settings are checked again as option texts, since a right value could still be
  // written wrongly for CUPS.
  EXPECT_EQ(option(s, "copies"), "3");
  EXPECT_EQ(option(s, "collate"), "true");
  EXPECT_EQ(option(s, "sides"), "two-sided-long-edge");
  EXPECT_EQ(option(s, "printer-resolution"), "600dpi");
  EXPECT_EQ(option(s, "media"), "iso_a4_210x297mm");
  EXPECT_EQ(option(s, "print-color-mode"), "monochrome");
}

TEST(PrinterJobSettings, PaperOfTheFormsOwnSizeIsACustomMedia) {
  platform::DevModeFields f;
  f.fields = dm::kOrientation | dm::kPaperSize | dm::kPaperLength | dm::kPaperWidth;
  f.orientation = dm::kLandscape;  // the media stays portrait; orientation is its own
  f.paperSize = 256;               // a size of the user's
  // Lengths are in tenths of a millimetre, so 2159 by 1397 becomes 215.9x139.7mm. Width stays
  // first although the form is landscape.
  f.paperWidth = 2159;
  f.paperLength = 1397;
  const PrinterJobSettings s = jobSettingsFromDevMode("p", platform::makeDevMode(f));
  EXPECT_EQ(option(s, "media"), "Custom.215.9x139.7mm");
  EXPECT_TRUE(s.landscape);
}

TEST(PrinterJobSettings, UnsetOrOddFieldsKeepDefaults) {
  struct Case {
    std::vector<uint8_t> block;
    int copies;
    Duplex duplex;
  } cases[] = {
      {{}, 1, Duplex::Simplex},
      {std::vector<uint8_t>(10, 0xFF), 1, Duplex::Simplex},  // too short to be a block
  };
  for (const auto& c : cases) {
    const PrinterJobSettings s = jobSettingsFromDevMode("p", c.block);
    EXPECT_EQ(s.copies, c.copies);
    EXPECT_EQ(s.duplex, c.duplex);
    EXPECT_EQ(option(s, "sides"), "one-sided");
    // An unset resolution gives no option at all, which leaves the choice to the queue, while
    // sides is written even for the default.
    EXPECT_EQ(option(s, "printer-resolution"), "(none)");
  }
  // Copies present but not marked in dmFields do not count; nonsense
  // counts are clamped.
  platform::DevModeFields f;
  f.fields = dm::kCopies;
  f.copies = 5;
  std::vector<uint8_t> block = platform::makeDevMode(f);
  // Clearing the four bytes of the mask leaves the 5 itself in the block, so a reader that skipped
  // the mask would return 5 instead of 1.
  std::fill(block.begin() + 40, block.begin() + 44, 0);  // dmFields: nothing set
  EXPECT_EQ(jobSettingsFromDevMode("p", block).copies, 1);
  f.fields = dm::kCopies | dm::kDuplex;
  // This time the bit is set, so the result of 1 comes from the clamping and not from a missing
  // mark.
  f.copies = -4;
  f.duplex = dm::kDuplexShortEdge;
  const auto s = jobSettingsFromDevMode("p", platform::makeDevMode(f));
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(option(s, "sides"), "two-sided-short-edge");
}

}  // namespace
}  // namespace tabulon::print
