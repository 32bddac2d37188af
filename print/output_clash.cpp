/*
 * Collects the device and inode of each input that can be looked up, then checks the outputs in
 * order against that set.
 */
#include "print/output_clash.h"

#include <sys/stat.h>

#include <set>
#include <utility>

namespace tabulon::print {

std::optional<std::string> outputThatIsAnInput(const std::vector<std::string>& outputs,
                                               const std::vector<std::string>& inputs) {
  // Inode numbers repeat between file systems, so only the pair identifies a file.
  std::set<std::pair<dev_t, ino_t>> read;
  for (const std::string& input : inputs) {
    struct stat st {};
    if (::stat(input.c_str(), &st) == 0) read.emplace(st.st_dev, st.st_ino);
  }
  for (const std::string& output : outputs) {
    struct stat st {};
    if (::stat(output.c_str(), &st) == 0 && read.count({st.st_dev, st.st_ino}) != 0) return output;
  }
  return std::nullopt;
}

}  // namespace tabulon::print
