// Every barcode of every example scans, with the data the form means: the
// examples are what a customer tries first.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Makes a string one shell word. A single quote inside closes the quoting, adds an escaped quote
// and opens it again, so it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Standard output of a shell command and its exit status.
std::pair<int, std::string> shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, out};
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // This is the wait status from pclose, not the bare exit code; the callers just compare it with
  // 0, which means a normal exit with success.
  return {::pclose(pipe), out};
}

// The decoded symbols of one page, "TYPE:DATA", sorted.
std::vector<std::string> symbols(const std::string& png) {
  // The scanner's status is ignored, so a page on which it finds nothing gives an empty list,
  // which is what the two pages of the basic example expect.
  std::istringstream lines(shell("zbarimg -q " + quote(png) + " 2>/dev/null").second);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) found.push_back(line);
  // The scanner's order depends on where the symbols lie on the page, so both this list and the
  // expected ones are sorted before they are compared.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(ExampleBarcodes, EverySymbolScans) {
  if (shell("command -v zbarimg >/dev/null").first != 0) GTEST_SKIP() << "zbarimg is not installed";
  const std::string bin = std::getenv("TABULON_BIN");
  const std::string examples = std::string(std::getenv("TABULON_SOURCE_DIR")) + "/examples/";
  struct Case {
    const char* ini;
    const char* data;
    std::vector<std::vector<std::string>> pages;  // symbols of each page, sorted
  };
  const std::string invoiceNo = "INV-2026-0123";
  const Case cases[] = {
      {"basic/URIAGE.ini", "basic/URIAGE.TXT", {{}, {}}},
      {"csv/MEIBO.ini", "csv/MEIBO.CSV", {{"CODE-39:M000101"}, {"CODE-39:M000102"}, {"CODE-39:M000103"}}},
      {"delivery/DELIVERY.ini",
       "delivery/DELIVERY.CSV",
       {{"EAN-13:4912345678904", "QR-Code:D-000101"},
        {"EAN-13:4912345678072", "QR-Code:D-000102"},
        {"EAN-13:4912345678140", "QR-Code:D-000103"}}},
      // The QR code holds the page's total as the data sets it.
      {"invoice/INVOICE.ini",
       "invoice/INVOICE.TXT",
       {{"CODE-128:" + invoiceNo, "EAN-13:4912345678904", "QR-Code:" + invoiceNo + "/JPY/（次頁に続く）"},
        {"CODE-128:" + invoiceNo, "EAN-13:4912345678904", "QR-Code:" + invoiceNo + "/JPY/¥406,683 円"}}},
  };
  char pattern[] = "/tmp/tabulon-barcodes-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    // The page number is added to this stem: basic/URIAGE.TXT leads to URIAGE-1.png and
    // URIAGE-2.png in the temporary folder, where the profile also lives, apart from the user's
    // own.
    const std::string stem = (dir / fs::path(c.data).stem()).string();
    const auto [status, out] = shell("TABULON_PROFILE=" + quote((dir / "profile.db").string()) + " " + quote(bin) +
                                     " -p -h -@" + quote(examples + c.ini) + " -e" + quote(stem + ".png") +
                                     " --dpi 200 " + quote(examples + c.data) + " 2>&1");
    ASSERT_EQ(status, 0) << out;
    for (size_t page = 0; page < c.pages.size(); ++page) {
      const std::string png = stem + "-" + std::to_string(page + 1) + ".png";
      ASSERT_TRUE(fs::exists(png)) << png;
      EXPECT_EQ(symbols(png), c.pages[page]) << png;
    }
    // One page more than expected must not exist: with three pages listed, a file ending in -3.png
    // is required and one ending in -4.png fails the test.
    EXPECT_FALSE(fs::exists(stem + "-" + std::to_string(c.pages.size() + 1) + ".png"));
  }
  // A failed ASSERT returns before this point, so the rendered pages then stay in the folder for
  // inspection.
  fs::remove_all(dir);
}

}  // namespace
