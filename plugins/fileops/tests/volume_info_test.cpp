// Reading the mount table and telling drive types apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "plugins/fileops/volume_info.h"

namespace filwright {
namespace {

// The rows cover no, one and two optional fields before the lone dash, an escaped space, and
// /mnt/share mounted twice, first as cifs and later as nfs4.
const char kMountInfo[] =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:21 / /dev/shm rw,nosuid shared:2 - tmpfs tmpfs rw\n"
    "24 22 0:45 / /mnt/share rw - cifs //srv/share rw\n"
    "25 22 8:17 / /media/usb\\040stick rw shared:3 master:1 - vfat /dev/sdb1 rw\n"
    "26 22 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
    "27 22 0:5 / /proc rw - proc proc rw\n"
    "garbage line\n"
    "28 22 0:46 / /mnt/share rw - nfs4 srv:/x rw\n";

TEST(MountInfo, ParsesEntriesAndUnescapesMountPoints) {
  const auto mounts = parseMountInfo(kMountInfo);
  // Eight lines give seven entries: the garbage line has too few fields, and the nfs4 line after
  // it must still be read.
  ASSERT_EQ(mounts.size(), 7u);
  EXPECT_EQ(mounts[3].mountPoint, "/media/usb stick");
  EXPECT_EQ(mounts[3].fileSystem, "vfat");
  EXPECT_EQ(mounts[3].major, 8u);
  EXPECT_EQ(mounts[3].minor, 17u);
}

TEST(MountInfo, LongestMountPointHoldsThePath) {
  const auto mounts = parseMountInfo(kMountInfo);
  EXPECT_EQ(mountFor(mounts, "/home/x")->mountPoint, "/");
  EXPECT_EQ(mountFor(mounts, "/dev/shm")->fileSystem, "tmpfs");
  // The text /dev/shmx begins with /dev/shm but is not a path below it, which leaves only the root
  // mount.
  EXPECT_EQ(mountFor(mounts, "/dev/shmx")->fileSystem, "ext4");
  EXPECT_EQ(mountFor(mounts, "/mnt/share/a")->fileSystem, "nfs4");  // mounted over: the later one
}

TEST(MountInfo, DriveTypes) {
  // A sysfs stand-in: sdb is removable, sda is not.
  char pattern[] = "/tmp/filwright-sysfs-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path sys = pattern;
  std::filesystem::create_directories(sys / "block/sda/sda1");
  std::filesystem::create_directories(sys / "block/sdb/sdb1");
  std::filesystem::create_directories(sys / "dev/block");
  std::ofstream(sys / "block/sda/removable") << "0\n";
  std::ofstream(sys / "block/sdb/removable") << "1\n";
  std::filesystem::create_directory_symlink(sys / "block/sda/sda1", sys / "dev/block/8:1");
  std::filesystem::create_directory_symlink(sys / "block/sdb/sdb1", sys / "dev/block/8:17");

  const auto mounts = parseMountInfo(kMountInfo);
  const std::pair<const char*, const char*> cases[] = {
      {"/", "HardDisk"},        {"/dev/shm", "RAMDisk"}, {"/media/usb stick", "Floppy"},
      {"/media/cd", "CDROM"},   {"/proc", "Unknown Drive Type"}, {"/mnt/share", "NetWork"},
  };
  for (const auto& [path, text] : cases) {
    EXPECT_EQ(driveTypeText(classifyMount(*mountFor(mounts, path), sys.string())), text) << path;
  }
  const MountEntry& cifs = mounts[2];
  EXPECT_EQ(driveTypeText(classifyMount(cifs, sys.string())), "NetWork");
  std::filesystem::remove_all(sys);
}

}  // namespace
}  // namespace filwright
