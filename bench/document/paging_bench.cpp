// Paging throughput: generates print data of a given size (text with
// control sequences, 5 % extension lines, form feeds, lines that wrap, a
// header and a footer file) and reads it as a document, reporting MB/s and
// the peak memory of the process.
//
//   paging_bench generate DIR MEGABYTES   writes DIR/BENCH.TXT, HEAD.TXT, FOOT.TXT
//   paging_bench page DIR/BENCH.TXT       reads it; prints "pages lines seconds MB/s peakMB"
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "document/tabulon_doc.h"

using namespace tabulon::document;

namespace {

int generate(const std::string& dir, long megabytes) {
  const std::string head = "$TEXT=\x94\x84\x8F\xE3\x96\xBE\x8D\xD7,0,0,\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E,14,\r\n"
                           "$LINE=0,12,790,12,2\r\n\r\n";
  const std::string foot = "$CTEXT=- %PAGE% -,0,-4,790,-12,\x82\x6C\x82\x72 \x96\xBE\x92\xA9,10,\r\n";
  std::ofstream(dir + "/HEAD.TXT", std::ios::binary) << head;
  std::ofstream(dir + "/FOOT.TXT", std::ios::binary) << foot;
  std::ofstream out(dir + "/BENCH.TXT", std::ios::binary);
  const long target = megabytes * 1000 * 1000;
  // 売上 (sales), ボールペン (ballpoint pen), a ruled cell, box drawing.
  const std::string name = "\x83\x7B\x81\x5B\x83\x8B\x83\x79\x83\x93";
  const std::string sales = "\x94\x84\x8F\xE3";
  const std::string box = "\x84\xA0\x84\xA0\x84\xA0\x84\xA0";
  long written = 0;
  std::string line;
  for (long n = 0; written < target; ++n) {
    line.clear();
    if (n % 20 == 7) {  // 5 % extension lines
      line = "$TEXT=" + sales + std::to_string(n) + "," + std::to_string(n % 700) + ",120,\x82\x6C\x82\x72 \x96\xBE\x92\xA9,10,";
    } else if (n % 50 == 49) {
      line = "\x0c";
    } else if (n % 13 == 3) {  // wider than 80 columns: wraps
      for (int k = 0; k < 9; ++k) line += sales + name + " " + std::to_string(n + k);
    } else {
      line = "\x84\xA5 " + std::to_string(100000 + n) + " \x1b!" + name + "\x1b\" " + box + " " +
             std::to_string(n * 37 % 99991) + "\t\x1b" "e21" + sales + "\x1b" "e11 " + std::to_string(n % 1000) + " \x84\xA5";
    }
    line += "\r\n";
    out << line;
    written += static_cast<long>(line.size());
  }
  return out ? 0 : 1;
}

int page(const std::string& path) {
  auto profile = Profile::openInMemory();
  FormSetting setting;
  setting.FormLines = 58;
  setting.FormWords = 80;
  setting.HeaderFile = "HEAD.TXT";
  setting.FooterFile = "FOOT.TXT";
  const std::string name = path.substr(path.find_last_of('/') + 1);
  SettingsScope scope;
  writeFormSetting(*profile, settingSection(scope.base, name), setting);
  DocumentEnvironment env;
  env.profile = profile.get();
  env.scope = &scope;
  CTabulonDoc doc(env);

  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const double megabytes = static_cast<double>(in.tellg()) / 1e6;
  const auto start = std::chrono::steady_clock::now();
  if (!doc.open(path)) {
    std::fprintf(stderr, "%s\n", doc.error().c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  size_t lines = 0;
  for (const Page& p : doc.pages()) lines += p.size();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%d %zu %.3f %.1f %.1f\n", doc.pageCount(), lines, seconds, megabytes / seconds,
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "generate") return generate(argv[2], std::atol(argv[3]));
  if (argc == 3 && std::string(argv[1]) == "page") return page(argv[2]);
  std::fprintf(stderr, "usage: paging_bench generate DIR MEGABYTES | page FILE\n");
  return 2;
}
