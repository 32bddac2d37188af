// What the host calls a volume's information, read from this system: the
// mount that holds a path (/proc/self/mountinfo), its label
// (/dev/disk/by-label), its kind (removable devices from sysfs, network and
// RAM file systems by type) and its space (statvfs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filwright {

enum class DriveType { Unknown, NoRootDirectory, Removable, Fixed, Remote, CdRom, RamDisk };

// The host's word for a drive type ("HardDisk", "NetWork", ...).
std::string_view driveTypeText(DriveType type);

struct MountEntry {
  unsigned major = 0;
  unsigned minor = 0;
  std::string mountPoint;
  std::string fileSystem;
  std::string source;
};

// The entries of a mountinfo text, in order; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// The mount holding `path` (absolute, no links): the longest mount point
// that is `path` or one of its parents; the later entry wins a tie.
const MountEntry* mountFor(const std::vector<MountEntry>& mounts, const std::string& path);

// The kind of a mount, with `sysfsRoot` holding dev/block/M:m/removable.
DriveType classifyMount(const MountEntry& mount, const std::string& sysfsRoot = "/sys");

struct VolumeInfo {
  std::string label;       // UTF-8, empty when the volume has none
  std::string fileSystem;  // as the mount table names it
  unsigned long maxNameLength = 0;
  DriveType type = DriveType::Unknown;
  uint64_t blockSize = 0;
  uint64_t totalBlocks = 0;
  uint64_t freeBlocks = 0;       // all free blocks
  uint64_t availableBlocks = 0;  // free to the caller
};

// The volume holding a native path, or nullopt when it cannot be read.
std::optional<VolumeInfo> queryVolume(const std::string& nativePath);

}  // namespace filwright
