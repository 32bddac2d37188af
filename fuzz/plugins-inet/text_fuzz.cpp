// Listings, item lists, URLs and form data: whatever the bytes, no crash,
// and no listing name that could leave the local directory is let through.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plugins/inet/form_encoding.h"
#include "plugins/inet/ftp_items.h"
#include "plugins/inet/ftp_listing.h"
#include "plugins/inet/http_target.h"
#include "plugins/inet/local_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool mlsd : {true, false}) {
    for (const auto& entry : netora::parseListing(text, mlsd)) {
      if (netora::isSafeEntryName(entry.name) &&
          (entry.name == ".." || entry.name.find('/') != std::string::npos)) {
        std::abort();
      }
    }
  }
  for (const auto& item : netora::splitItems(text)) {
    if (item.text.find('|') != std::string::npos) std::abort();
    netora::wildcardMatch(item.name, text);
  }
  const std::string encoded = netora::formEncode(text);
  if (encoded.size() > 3 * size) std::abort();
  netora::repAmp(text);
  netora::makeHttpTarget(text, text.substr(0, size / 2), text.substr(size / 2));
  netora::toLocalPath(text);
  return 0;
}
