// A temporary folder per test for profile databases and files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tabulon::document::testing {

// Owns the folder and removes it with its contents when destroyed. Copying is disabled because the
// first copy to go would delete the folder under the other.
class TempDir {
 public:
  TempDir() {
    // mkdtemp fills in the X characters in place, so it needs the string's own buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / "tabulon-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tabulon::document::testing
