/*
 * Answers which volume a path lies on, with its space, file system, kind and label. queryVolume
 * takes the space from statvfs, resolves the path, and sends the mount table through
 * parseMountInfo and mountFor to pick one entry; classifyMount and labelOf then derive the drive
 * type and label from that entry. The path has to be resolved first because mountFor compares text
 * alone. No result is kept between calls, so each query reads the mount table anew.
 */
#include "plugins/fileops/volume_info.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace filwright {
namespace {

// mountinfo writes space, tab, newline and backslash as \ooo.
std::string unescapeOctal(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only a backslash with three octal digits after it is an escape: \040 gives 0*64 + 4*8 + 0 =
    // 32, a space. Anything else is copied unchanged, and the length test keeps the digit reads
    // inside the text.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' && s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' &&
        s[i + 3] <= '7') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// /dev/disk/by-label writes unsafe bytes as \xHH.
std::string unescapeHex(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      const std::string hex(s.substr(i + 2, 2));
      char* end = nullptr;
      const long v = std::strtol(hex.c_str(), &end, 16);
      // strtol must have consumed both characters: \x20 gives 32, while \x2g stops after one and
      // its backslash is copied like any other byte.
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(v);
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// A file that cannot be opened gives the same empty string as an empty file; classifyMount relies
// on this to move on to its next candidate.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::set<std::string, std::less<>>& networkFileSystems() {
  static const std::set<std::string, std::less<>> types = {
      "nfs",       "nfs4",      "cifs",       "smb3",       "smbfs",      "ncpfs",      "afs",
      "ceph",      "glusterfs", "9p",         "lustre",     "gpfs",       "davfs",      "fuse.sshfs",
      "fuse.s3fs", "fuse.davfs2", "fuse.glusterfs", "fuse.rclone", "fuse.cifs"};
  return types;
}

const std::set<std::string, std::less<>>& diskFileSystems() {
  static const std::set<std::string, std::less<>> types = {
      "ext2", "ext3", "ext4", "xfs", "btrfs", "zfs", "f2fs", "vfat", "msdos", "exfat",
      "ntfs", "ntfs3", "fuseblk", "overlay", "jfs", "reiserfs", "hfsplus"};
  return types;
}

// Finds the label by device number: stat follows each link in the directory, and the link whose
// block device has the mount's number supplies the label as its own name. The result is empty for
// major 0, a directory that cannot be opened, or no match.
std::string labelOf(const MountEntry& mount) {
  if (mount.major == 0) return {};
  const dev_t wanted = makedev(mount.major, mount.minor);
  DIR* dir = opendir("/dev/disk/by-label");
  if (dir == nullptr) return {};
  std::string label;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (stat(("/dev/disk/by-label/" + name).c_str(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == wanted) {
      label = unescapeHex(name);
      break;
    }
  }
  closedir(dir);
  return label;
}

}  // namespace

std::string_view driveTypeText(DriveType type) {
  switch (type) {
    case DriveType::Removable: return "Floppy";
    case DriveType::Fixed: return "HardDisk";
    case DriveType::Remote: return "NetWork";
    case DriveType::CdRom: return "CDROM";
    case DriveType::RamDisk: return "RAMDisk";
    case DriveType::NoRootDirectory: return "Not Exist";
    case DriveType::Unknown: break;
  }
  return "Unknown Drive Type";
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes text.size() and
    // the loop ends.
    if (end == std::string_view::npos) end = text.size();
    std::istringstream line{std::string(text.substr(start, end - start))};
    start = end + 1;
    std::string id, parent, device, root, mountPoint, options, field;
    if (!(line >> id >> parent >> device >> root >> mountPoint >> options)) continue;
    // Optional fields up to the lone "-".
    bool separator = false;
    while (line >> field) {
      if (field == "-") {
        separator = true;
        break;
      }
    }
    MountEntry entry;
    if (!separator || !(line >> entry.fileSystem)) continue;
    // This read is not checked, so a line that ends after the file system still gives an entry,
    // with an empty source.
    line >> entry.source;
    const std::size_t colon = device.find(':');
    if (colon == std::string::npos) continue;
    // strtoul stops at the first non-digit, so for 8:17 this reads 8 and the next call, starting
    // past the colon, reads 17.
    entry.major = static_cast<unsigned>(std::strtoul(device.c_str(), nullptr, 10));
    entry.minor = static_cast<unsigned>(std::strtoul(device.c_str() + colon + 1, nullptr, 10));
    // Unescaping waits until the line is split, since a restored space would cut the mount point
    // in two.
    entry.mountPoint = unescapeOctal(mountPoint);
    entry.source = unescapeOctal(entry.source);
    mounts.push_back(std::move(entry));
  }
  return mounts;
}

const MountEntry* mountFor(const std::vector<MountEntry>& mounts, const std::string& path) {
  const MountEntry* best = nullptr;
  for (const MountEntry& m : mounts) {
    const std::string& mp = m.mountPoint;
    // Past the prefix there must be a slash, or /dev/shm would hold /dev/shmx. Root is a case of
    // its own because its only character already is that slash.
    const bool holds = mp == "/" || path == mp ||
                       (path.size() > mp.size() && path.compare(0, mp.size(), mp) == 0 && path[mp.size()] == '/');
    if (holds && (best == nullptr || mp.size() >= best->mountPoint.size())) best = &m;
  }
  return best;
}

DriveType classifyMount(const MountEntry& mount, const std::string& sysfsRoot) {
  const std::string& type = mount.fileSystem;
  // A source starting with // counts as a network share even when its type is not listed. Type
  // tests come before the device number, so a disc in a removable drive is reported as CDROM, not
  // Floppy.
  if (networkFileSystems().count(type) != 0 || mount.source.rfind("//", 0) == 0) return DriveType::Remote;
  if (type == "tmpfs" || type == "ramfs" || type == "devtmpfs") return DriveType::RamDisk;
  if (type == "iso9660" || type == "udf") return DriveType::CdRom;
  if (mount.major != 0) {
    // A partition's directory lacks "removable"; its disk's has it.
    const std::string device =
        sysfsRoot + "/dev/block/" + std::to_string(mount.major) + ":" + std::to_string(mount.minor);
    // The ".." is resolved from the link's target, not from dev/block: a link to block/sdb/sdb1
    // leads to block/sdb/removable.
    for (const std::string& candidate : {device + "/removable", device + "/../removable"}) {
      const std::string value = readFile(candidate);
      if (!value.empty()) {
        return value[0] == '1' ? DriveType::Removable : DriveType::Fixed;
      }
    }
    return DriveType::Fixed;
  }
  // Some disk file systems, btrfs and overlay among them, show major 0 in the mount table, so the
  // type name has to decide.
  if (diskFileSystems().count(type) != 0) return DriveType::Fixed;
  return DriveType::Unknown;
}

std::optional<VolumeInfo> queryVolume(const std::string& nativePath) {
  const std::string path = nativePath.empty() ? "." : nativePath;
  struct statvfs vfs;
  if (statvfs(path.c_str(), &vfs) != 0) return std::nullopt;
  VolumeInfo info;
  info.maxNameLength = vfs.f_namemax;
  // statvfs counts blocks in units of f_frsize; f_bsize steps in only when that is 0.
  info.blockSize = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
  info.totalBlocks = vfs.f_blocks;
  info.freeBlocks = vfs.f_bfree;
  info.availableBlocks = vfs.f_bavail;

  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  const std::vector<MountEntry> mounts = parseMountInfo(readFile("/proc/self/mountinfo"));
  // Without a matching mount the space figures are still returned, with type Unknown and no label
  // or file system.
  if (const MountEntry* mount = mountFor(mounts, resolved)) {
    info.fileSystem = mount->fileSystem;
    info.type = classifyMount(*mount);
    info.label = labelOf(*mount);
  }
  return info;
}

}  // namespace filwright
