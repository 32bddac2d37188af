// Small helpers the filter's tests share: reading a file whole, quoting a
// word for a shell command line, the standard output of a command, and
// setting up a scheduler with the filter and its settings.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/tests/private_cupsd.h"

namespace tabulon::filter::test_support {

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Standard output of a shell command.
inline std::string shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Installs the filter into a scheduler that has not started yet, as a
// package does (MIME rules beside the system's, the filter among the
// system's filters), with a profile the filters' user reads and writes;
// the profile's path.
inline std::string installFilter(tabulon::testing::PrivateCupsd& cups, const std::string& filter,
                                 const std::string& packaging) {
  cups.addConfigFile("tabulon.types", readText(packaging + "tabulon.types"));
  cups.addConfigFile("tabulon.convs", readText(packaging + "tabulon.convs"));
  cups.addFilter("tabulon", filter);
  const std::string profileDir = cups.root() + "/profile";
  std::filesystem::create_directories(profileDir);
  ::chmod(profileDir.c_str(), 0777);
  std::string profile = profileDir + "/profile.db";
  cups.addFilesDirective("SetEnv TABULON_PROFILE " + profile);
  // A sanitizer build's filter answers to the same options as the tests.
  cups.addFilesDirective("PassEnv ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS");
  return profile;
}

// Imports the settings file `ini` into `profile` with the application, as
// an administrator seeds the filters' settings, and lets the filters' user
// write the profile; the application's exit status as the shell prints it.
inline std::string importSettings(const std::string& bin, const std::string& profile, const std::string& ini,
                                  const std::string& options = "") {
  std::string status = shell("TABULON_PROFILE=" + quote(profile) + " QT_QPA_PLATFORM=offscreen " + quote(bin) +
                             " " + options + " -@" + quote(ini) + " >/dev/null 2>&1; echo $?");
  shell("chmod 0666 " + quote(profile) + "*");
  return status;
}

}  // namespace tabulon::filter::test_support
