// Settings-file import on arbitrary bytes: parsing must never crash, hang
// or allocate beyond the printer-data limit, and every accepted section
// must be writable to a profile.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/profile.h"
#include "document/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tabulon::document;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SettingsFileContents parsed = parseSettingsFile(bytes);
  for (const ImportedSection& s : parsed.sections) {
    if (s.setting.PDataSize < 0 || s.setting.PDataSize > kMaxPrinterDataSize ||
        s.setting.PRINTERDATA.size() != static_cast<std::size_t>(s.setting.PDataSize))
      std::abort();
    if (s.name.empty()) std::abort();
  }
  static std::unique_ptr<Profile> profile = Profile::openInMemory();
  const ImportResult r = importSettings(*profile, "Fuzz", bytes);
  if (!r.ok || r.imported.size() != parsed.sections.size()) std::abort();
  profile->deleteSection("Fuzz");  // keep the store small across runs
  return 0;
}
