// Paging throughput: generates print data of a given size (text with
// control sequences, 5 % extension lines, form feeds, lines that wrap, a
// header and a footer file) and reads it as a document, reporting MB/s and
// the peak memory of the process; and decodes the same file with iconv(3)
// as the peer that paging is compared with.
//
//   paging_bench generate DIR MEGABYTES   writes DIR/BENCH.TXT, HEAD.TXT, FOOT.TXT
//   paging_bench page DIR/BENCH.TXT       reads it; prints "pages lines seconds MB/s peakMB"
//   paging_bench digest DIR/BENCH.TXT     reads it; prints "pages lines hash" of every line,
//                                         to check that a change keeps the pages
//   paging_bench decode DIR/BENCH.TXT     CP932 to UTF-8; prints "seconds MB/s peakMB"
// Both timed modes take the wall time (steady clock) around their work only:
// process start and exit are left out of both.
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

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

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Opens the file as a document with the bench's form (58 lines of 80
// columns, a header and a footer file) and times open().
int page(const std::string& path, bool digest) {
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
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a over every line and its end
  for (const Page& p : doc.pages()) {
    lines += p.size();
    if (!digest) continue;
    for (const std::string_view line : p) {
      for (const char c : line) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
      hash = (hash ^ 0x100) * 0x100000001b3ull;
    }
    hash = (hash ^ 0x200) * 0x100000001b3ull;
  }
  if (digest) {
    std::printf("%d %zu %016llx\n", doc.pageCount(), lines, static_cast<unsigned long long>(hash));
  } else {
    std::printf("%d %zu %.4f %.1f %.1f\n", doc.pageCount(), lines, seconds, megabytes / seconds, peakMegabytes());
  }
  return 0;
}

// The peer: what `iconv -f CP932 -t UTF-8 FILE > /dev/null` does. The file
// is mapped and converted into a 32 KiB buffer at a time, whose contents
// are thrown away as /dev/null would.
int decode(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  const auto size = static_cast<size_t>(st.st_size);
  void* mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  if (mapped == MAP_FAILED) {
    std::perror(path.c_str());
    return 1;
  }
  iconv_t cd = ::iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): how iconv_open fails
    std::perror("iconv_open");
    return 1;
  }
  char* in = static_cast<char*>(mapped);
  size_t left = size;
  char out[32768];
  size_t written = 0;
  while (left > 0) {
    char* o = out;
    size_t room = sizeof out;
    const size_t done = ::iconv(cd, &in, &left, &o, &room);
    written += static_cast<size_t>(o - out);
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      std::fprintf(stderr, "%s: not CP932 at byte %zu\n", path.c_str(), size - left);
      return 1;
    }
  }
  ::iconv_close(cd);
  if (mapped) ::munmap(mapped, size);
  ::close(fd);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (written == 0 && size > 0) return 1;
  std::printf("%.4f %.1f %.1f\n", seconds, static_cast<double>(size) / 1e6 / seconds, peakMegabytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "generate") return generate(argv[2], std::atol(argv[3]));
  if (argc == 3 && std::string(argv[1]) == "page") return page(argv[2], false);
  if (argc == 3 && std::string(argv[1]) == "digest") return page(argv[2], true);
  if (argc == 3 && std::string(argv[1]) == "decode") return decode(argv[2]);
  std::fprintf(stderr, "usage: paging_bench generate DIR MEGABYTES | page FILE | digest FILE | decode FILE\n");
  return 2;
}
