/*
 * Checks how a printer name and a stored device-mode block are turned into the printer to use.
 * Each test builds a FormSetting, resolves it against a fixed in-memory catalogue and inspects the
 * name, the two flags and the resulting device settings. Together they cover an installed printer,
 * a replaced one, a catalogue with no default, and a setting with no printer data.
 */
#include "document/printer_resolution.h"

#include <gtest/gtest.h>

#include "platform/devmode.h"

namespace tabulon::document {
namespace {

using platform::DevModeFields;
using platform::StaticPrinterCatalogue;

// A device-mode block for `device` with a driver part of `extra` bytes.
std::vector<std::uint8_t> block(const std::string& device, std::uint16_t extra) {
  DevModeFields f;
  f.deviceName = device;
  f.paperSize = 9;
  f.copies = 2;
  std::vector<std::uint8_t> b = platform::makeDevMode(f);
  // The driver-part length is patched in low byte first: an extra of 40 gives 0x28 at offset 38
  // and 0 at offset 39. It has to match the bytes appended below, which are filled with 0xEE to
  // stand out from the fixed part.
  b[38] = static_cast<std::uint8_t>(extra & 0xFF);
  b[39] = static_cast<std::uint8_t>(extra >> 8);
  b.resize(b.size() + extra, 0xEE);
  return b;
}

FormSetting withPrinter(const std::string& name, std::vector<std::uint8_t> data) {
  FormSetting s;
  s.PrinterName = name;
  s.PDataSize = static_cast<std::int32_t>(data.size());
  s.PRINTERDATA = std::move(data);
  return s;
}

// The second argument names the default printer, which the replacement tests expect to get back.
const StaticPrinterCatalogue kCatalogue({{"Office-Laser", {}}, {"Front", {}}}, "Front");

TEST(PrinterResolution, InstalledPrinterKeepsItsData) {
  const FormSetting s = withPrinter("office-laser", block("Office-Laser", 8));
  const ResolvedPrinter r = resolvePrinter(s, kCatalogue);
  EXPECT_EQ(r.name, "Office-Laser");
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.available);
  EXPECT_EQ(r.deviceSettings, s.PRINTERDATA);
}

TEST(PrinterResolution, EmptyPrinterNameUsesTheDeviceNameInTheData) {
  const ResolvedPrinter r = resolvePrinter(withPrinter("", block("Office-Laser", 0)), kCatalogue);
  EXPECT_EQ(r.name, "Office-Laser");
  EXPECT_TRUE(r.found);
}

TEST(PrinterResolution, MissingPrinterIsReplacedByTheDefaultWithoutTheDriverPart) {
  // The 28-character device name fills bytes 0 to 27 of the name field. "Front" needs only bytes 0
  // to 4, so remains of the longer name would show up from byte 5 on.
  const FormSetting s = withPrinter("Gone-Printer-With-A-Long-Name", block("Gone-Printer-With-A-Long-Nam", 40));
  const ResolvedPrinter r = resolvePrinter(s, kCatalogue);
  EXPECT_EQ(r.name, "Front");
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.available);
  // The block shrinks to the fixed part and its driver length becomes 0, while general fields such
  // as copies and paper size survive the change of printer.
  ASSERT_EQ(r.deviceSettings.size(), platform::devmode::kFixedSize);
  const auto fields = platform::parseDevMode(r.deviceSettings);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->deviceName, "Front");
  EXPECT_EQ(fields->driverExtra, 0);
  // The old name was cleared, not overwritten in place.
  for (std::size_t i = 5; i < 32; ++i) EXPECT_EQ(r.deviceSettings[i], 0) << i;
  EXPECT_EQ(fields->copies, 2);
  EXPECT_EQ(fields->paperSize, 9);
}

TEST(PrinterResolution, WithoutADefaultTheDataIsUsedUnchanged) {
  // Passing false leaves the catalogue with no default at all; without it, an empty default name
  // falls back to the built-in PDF printer.
  const StaticPrinterCatalogue none({}, "", false);
  const FormSetting s = withPrinter("Gone", block("Gone", 8));
  const ResolvedPrinter r = resolvePrinter(s, none);
  EXPECT_EQ(r.name, "Gone");
  EXPECT_FALSE(r.found);
  EXPECT_FALSE(r.available);
  EXPECT_EQ(r.deviceSettings, s.PRINTERDATA);
}

TEST(PrinterResolution, WithoutPrinterDataTheDefaultPrinterIsUsed) {
  FormSetting s;
  s.PrinterName = "Office-Laser";  // ignored without printer data
  const ResolvedPrinter r = resolvePrinter(s, kCatalogue);
  EXPECT_EQ(r.name, "Front");
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.deviceSettings.empty());
  // The built-in PDF printer is the default when nothing else is.
  EXPECT_EQ(resolvePrinter(s, StaticPrinterCatalogue({}, "")).name, "PDF");
  const ResolvedPrinter nothing = resolvePrinter(s, StaticPrinterCatalogue({}, "", false));
  EXPECT_TRUE(nothing.name.empty());
  EXPECT_FALSE(nothing.available);
}

TEST(PrinterResolution, Cp932PrinterNamesMatchTheirUtf8Listing) {
  // The catalogue lists the name in UTF-8 while the setting and its block hold CP932 bytes.
  // Resolution has to convert before comparing, and the returned name is the UTF-8 one.
  const StaticPrinterCatalogue jp({{"経理プリンタ", {}}}, "PDF");
  const std::string cp932Name = "\x8C\x6F\x97\x9D\x83\x76\x83\x8A\x83\x93\x83\x5E";  // 経理プリンタ
  const ResolvedPrinter r = resolvePrinter(withPrinter(cp932Name, block(cp932Name, 0)), jp);
  EXPECT_EQ(r.name, "経理プリンタ");
  EXPECT_TRUE(r.found);
}

}  // namespace
}  // namespace tabulon::document
