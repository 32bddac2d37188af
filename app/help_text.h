// The texts of --help and --version, made from the command-line tables so
// that every switch is documented where it is parsed.
#pragma once

#include <string>

namespace tabulon::app {

std::string helpText();
std::string versionText();

}  // namespace tabulon::app
