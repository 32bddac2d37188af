// build/bin/tabulon: the program's command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/tabulon_app.h"
#include "document/profile.h"

int main(int argc, char** argv) {
  tabulon::document::Profile& profile = tabulon::document::applicationProfile();
  if (!tabulon::document::applicationProfileError().empty()) {
    std::cerr << "tabulon: the settings are kept in memory for this run: "
              << tabulon::document::applicationProfileError() << "\n";
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  tabulon::app::CTabulonApp app(profile, nullptr, std::cout, std::cerr);
  return app.run(args);
}
