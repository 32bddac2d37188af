/*
 * Answers how much space is free on the volume of a host root path, once as a wrapping 32-bit byte
 * count and once in units of 2^30 bytes. Both entry points resolve the root and query the volume
 * through the same helper, return 0 if that fails, and otherwise show a summary box unless /NM
 * before returning the figure.
 */
#include "plugins/fileops/free_space.h"

#include <string>
#include <string_view>

#include "plugins/bind/host_args.h"
#include "plugins/bind/host_ui.h"
#include "plugins/fileops/host_fs.h"
#include "plugins/fileops/messages.h"
#include "plugins/fileops/number_format.h"
#include "plugins/fileops/switches.h"
#include "plugins/fileops/volume_info.h"
#include "text/cp932.h"

namespace filwright {
namespace {

constexpr double kGigabyte = 1073741824.0;

using brimble::textArgument;

// The volume of a root, or nullopt after the host's error box.
std::optional<VolumeInfo> volumeOf(std::string_view root) {
  // A root that cannot be converted leaves info empty, so it ends in the same error box as a
  // failed volume query. /NM is not consulted for that box.
  const auto native = toNativePath(root);
  std::optional<VolumeInfo> info;
  if (native) info = queryVolume(*native);
  if (!info) {
    brimble::showMessage(message(text::kNoVolumeInformation), caption::kVolume, brimble::Icon::Error);
  }
  return info;
}

// For texts that come from the volume query; the root is passed to the message as it stands
// because it is already in the host's encoding.
std::string hostText(const std::string& utf8) { return tabulon::text::utf8ToCp932OrUnchanged(utf8); }

// Only a limit of exactly 255 counts as long names.
std::string_view longNames(const VolumeInfo& info) { return info.maxNameLength == 255 ? "TRUE" : "FALSE"; }

}  // namespace

uint32_t freeSpace32(const char* root, const char* options) {
  const std::string_view rootText = textArgument(root);
  const auto info = volumeOf(rootText);
  if (!info) return 0;
  // Unsigned arithmetic wraps by definition. With 4096-byte blocks and 2,000,000 of them
  // available, 8,192,000,000 becomes 3,897,032,704; the box shows that as signed, -397,934,592,
  // while the caller receives the unsigned value.
  const auto blockSize = static_cast<uint32_t>(info->blockSize);
  const uint32_t freeBytes = blockSize * static_cast<uint32_t>(info->availableBlocks);
  const uint32_t totalBytes = blockSize * static_cast<uint32_t>(info->totalBlocks);
  if (!parseSwitches(textArgument(options)).noMessage) {
    const std::string text =
        message(text::kVolume32, {rootText, hostText(info->label), hostText(info->fileSystem), longNames(*info),
                                  driveTypeText(info->type), groupedInteger(static_cast<int32_t>(freeBytes)),
                                  groupedInteger(static_cast<int32_t>(totalBytes))});
    brimble::showMessage(text, caption::kVolume, brimble::Icon::Information);
  }
  return freeBytes;
}

double freeSpace64(const char* root, const char* options) {
  const std::string_view rootText = textArgument(root);
  const auto info = volumeOf(rootText);
  if (!info) return 0;
  // availableBlocks gives the returned figure; freeBlocks feeds only the total shown in the box.
  // For example, 1,610,612,736 bytes come out as 1.5.
  const double caller = static_cast<double>(info->availableBlocks * info->blockSize) / kGigabyte;
  const double total = static_cast<double>(info->totalBlocks * info->blockSize) / kGigabyte;
  const double totalFree = static_cast<double>(info->freeBlocks * info->blockSize) / kGigabyte;
  if (!parseSwitches(textArgument(options)).noMessage) {
    const std::string text =
        message(text::kVolume64, {rootText, hostText(info->label), hostText(info->fileSystem), longNames(*info),
                                  groupedDecimal3(caller), groupedDecimal3(totalFree), groupedDecimal3(total)});
    brimble::showMessage(text, caption::kVolume, brimble::Icon::Information);
  }
  return caller;
}

}  // namespace filwright
