// Paths the host passes, and files written so that a failed transfer never
// destroys the file it would have replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "staging/staged_file.h"

namespace netora {

// '\' becomes '/', except where it is the second byte of a CP932
// double-byte character (text that is valid UTF-8 is taken as UTF-8).
std::string withSlashes(std::string_view path);

// The file system path for a host path: slashes as above, a Windows drive
// prefix ("C:") dropped, since drive letters mean nothing here, and CP932
// text turned into UTF-8 (text that is valid UTF-8 already, or not valid
// CP932, keeps its bytes). A component not found as written but found in
// another ASCII case is taken as it is on disk.
std::string toLocalPath(std::string_view hostPath);

// A host or server file name (CP932) as a name on disk, and back.
std::string toLocalName(std::string_view hostName);
std::string toHostName(std::string_view diskName);

// A name from a URL or a listing that may be used as one path component
// here and on the server: not empty, not "." or "..", no '/' and no control
// bytes (a '\' may be the second byte of a CP932 character).
bool isSafeEntryName(std::string_view name);

// The disk path of the file `name` (a host name) inside the host directory
// `hostDir` ("" for the current one); "" when the name is not one safe path
// component, so that nothing is ever written outside the directory.
std::string localFileIn(std::string_view hostDir, std::string_view name);

// Creates every directory along `dir` (which names a directory). True when
// it exists afterwards.
bool createDirectories(const std::string& dir);

// Creates every directory above the file `path`.
bool createParentDirectories(const std::string& path);

// A file staged beside its final one (unnamed where the file system
// allows, see staging/) and put into place by commit(); dropped without
// commit, or killed, it leaves nothing and an old file of the final name
// stays as it was. A symbolic link is followed; a device or pipe is written
// in place.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool open(const std::string& path);
  bool isOpen() const { return fd_ >= 0 || staged_.isOpen(); }
  bool write(const char* data, std::size_t size);
  // Closes the file and renames it over the final name.
  bool commit();
  void discard();

 private:
  int fd_ = -1;  // a device or pipe written in place
  staging::StagedFile staged_;
};

}  // namespace netora
