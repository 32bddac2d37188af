// An output file that is one of the files a run reads: writing it would
// destroy the input (or the profile) the run was made from.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tabulon::print {

// The first of `outputs` that is the same file (same device and inode,
// through any link) as one of `inputs`. Names that do not exist clash with
// nothing.
std::optional<std::string> outputThatIsAnInput(const std::vector<std::string>& outputs,
                                               const std::vector<std::string>& inputs);

}  // namespace tabulon::print
