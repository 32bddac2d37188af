// The CUPS filter: application/vnd.tabulon-printdata -> application/pdf.
//
//   tabulon JOB USER TITLE COPIES OPTIONS [FILE]
//
// Reads the print data (FILE, else standard input), lays it out with the
// form setting named after the job's title (or the job option
// tabulon-form, under the base tabulon-base) from the profile of the user
// CUPS runs filters as ($TABULON_PROFILE when set), and writes the
// finished form as PDF to standard output. Copies and page ranges are left
// to the filters after this one. Never needs a display.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tabulon_app.h"
#include "document/profile.h"
#include "filter/job_options.h"
#include "filter/print_data_check.h"
#include "filter/queue_catalogue.h"
#include "render/fonts/fontconfig_setup.h"
#include "render/raster/image_files.h"

namespace {

namespace fs = std::filesystem;
using tabulon::filter::FilterJob;

constexpr std::uint64_t kMaxInput = std::uint64_t{2} << 30;

// CUPS reads the filter's standard error line by line; the prefix sets
// the level.
void report(const char* level, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty()) std::fprintf(stderr, "%s: %s\n", level, line.c_str());
}

// Copies the job's data into `to`; false (with a message) when it cannot
// be read or exceeds the limit.
bool copyInput(int in, const fs::path& to, std::string& sample, std::string& error) {
  std::ofstream out(to, std::ios::binary);
  char buffer[65536];
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read the print data: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxInput) {
      error = "the print data is larger than " + std::to_string(kMaxInput) + " bytes";
      return false;
    }
    if (sample.size() < 65536) sample.append(buffer, std::min<size_t>(static_cast<size_t>(n), 65536 - sample.size()));
    out.write(buffer, n);
  }
  out.close();
  if (!out) error = "cannot write the spool copy of the print data";
  return static_cast<bool>(out);
}

bool copyToStdout(const fs::path& pdf) {
  std::ifstream in(pdf, std::ios::binary);
  if (!in) return false;
  std::cout << in.rdbuf();
  std::cout.flush();
  return static_cast<bool>(std::cout);
}

// The queue's paper: the job's, else the PPD's default, else the system's.
tabulon::platform::SystemPaper queuePaper(const FilterJob& job) {
  if (job.paper) return *job.paper;
  if (const char* ppdPath = std::getenv("PPD"); ppdPath && *ppdPath) {
    std::ifstream in(ppdPath, std::ios::binary);
    std::stringstream ppd;
    ppd << in.rdbuf();
    if (auto paper = tabulon::platform::paperOfMediaName(tabulon::filter::ppdDefaultPageSize(ppd.str()))) return *paper;
  }
  return tabulon::platform::systemPaper();
}

class SpoolFolder {
 public:
  SpoolFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tabulon-filter-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~SpoolFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  SpoolFolder(const SpoolFolder&) = delete;
  SpoolFolder& operator=(const SpoolFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

int run(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
    return 1;
  }
  const FilterJob job = tabulon::filter::filterJobOf(tabulon::filter::parseJobOptions(argv[5]));

  SpoolFolder spool;
  if (spool.path().empty()) {
    report("ERROR", std::string("cannot make a spool folder: ") + std::strerror(errno));
    return 1;
  }
  const fs::path data = spool.path() / tabulon::filter::dataFileName(argv[3]);
  const int in = argc == 7 ? ::open(argv[6], O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
  if (in < 0) {
    report("ERROR", std::string("cannot open ") + argv[6] + ": " + std::strerror(errno));
    return 1;
  }
  std::string sample, error;
  const bool copied = copyInput(in, data, sample, error);
  if (in != STDIN_FILENO) ::close(in);
  if (!copied) {
    report("ERROR", error);
    return 1;
  }
  if (!tabulon::filter::looksLikePrintData(sample)) {
    report("ERROR", "the job is not print data (it holds binary bytes); nothing is printed");
    return 1;
  }

  // Fonts and drawing only, without Qt; programs a form starts get no
  // display either, whatever the environment says.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::setlocale(LC_ALL, "");
  tabulon::render::fonts::startFontconfigSetUp();
  tabulon::render::fonts::finishFontconfigAtExit();
  tabulon::render::raster::installImageDecoder();

  const char* printer = std::getenv("PRINTER");
  const tabulon::filter::QueueCatalogue printers(printer && *printer ? printer : "CUPS", queuePaper(job));
  tabulon::document::Profile& profile = tabulon::document::applicationProfile();
  if (!tabulon::document::applicationProfileError().empty())
    report("WARNING", "no settings profile, the default form setting is used: " +
                          tabulon::document::applicationProfileError());

  const fs::path pdf = spool.path() / "form.pdf";
  std::vector<std::string> args{"-p", "-h", "-e" + pdf.string()};
  if (!job.form.empty()) args.push_back("-c" + job.form);
  if (!job.base.empty()) args.push_back("-!" + job.base);
  args.push_back(data.string());
  std::ostringstream out, messages;
  tabulon::app::CTabulonApp app(profile, &printers, out, messages);
  const int status = app.run(args);
  if (status != tabulon::app::kExitOk) {
    report("ERROR", messages.str());
    return 1;
  }
  report("INFO", messages.str());
  // A document without pages gives no PDF: the job is empty, not failed.
  if (!fs::exists(pdf)) return 0;
  if (!copyToStdout(pdf)) {
    report("ERROR", "cannot write the PDF to the next filter");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
