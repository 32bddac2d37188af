// A fresh directory per test, removed afterwards.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace revadedi::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp fills in the X's in place, so the template has to be a writable string, not a
    // literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "revadedi-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
    // With the slash kept here, joining is plain appending, so dir / "X.PD3 +P9 -V" gives a whole
    // command line with its options.
    path_ += "/";
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ + name, std::ios::binary) << content;
  }
  // A missing file reads as an empty string, just like an empty one; exists() tells them apart.
  std::string read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ + name); }
  // Names of the entries, sorted, joined by spaces.
  std::string listing() const {
    std::string out;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }

 private:
  std::string path_;
};

}  // namespace revadedi::testing
