// Speed of a 10 000-record transfer over a pseudo-terminal pair, each way:
// records per second, and the CPU time of the calling thread (the
// library) against the wall time. Run once as fast as the pty goes and
// once with the simulated terminal taking the line time of a real line,
// where the library mostly waits.
//
// Last, a receive that waits 5 s for a terminal that never comes shows the
// CPU used while nothing arrives; with --qt the call runs inside a Qt
// application, whose events it dispatches while it waits.
//
//   handheld-throughput [--records N] [--line-baud B] [--qt]
#include <ctime>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QCoreApplication>

#include "pty_terminal.h"
#include "revadedi32.h"

namespace {

using namespace kpxsim;
namespace fs = std::filesystem;

double seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct Measure {
  int result;
  double wall;
  double cpu;
};

template <typename Start>
Measure measure(const std::string& command, Start start) {
  PtyTerminal terminal(60);
  start(terminal);
  const double w0 = seconds(CLOCK_MONOTONIC);
  const double c0 = seconds(CLOCK_THREAD_CPUTIME_ID);
  char name[16];
  int rc = ExecCarrack(nullptr, command.c_str(), name);
  const double c1 = seconds(CLOCK_THREAD_CPUTIME_ID);
  const double w1 = seconds(CLOCK_MONOTONIC);
  if (!terminal.report().ok) rc = rc == 0 ? -1 : rc;
  return {rc, w1 - w0, c1 - c0};
}

void report(const char* what, unsigned records, const Measure& m) {
  std::printf("%-26s result=%d records=%u wall=%.2fs records/s=%.0f library-cpu=%.3fs (%.1f%% of wall)\n", what,
              m.result, records, m.wall, records / m.wall, m.cpu, 100.0 * m.cpu / m.wall);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned records = 10000;
  unsigned lineBaud = 256000;
  bool qt = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--qt") qt = true;
    else if (a == "--records" && i + 1 < argc) records = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--line-baud" && i + 1 < argc) lineBaud = static_cast<unsigned>(std::atoi(argv[++i]));
  }
  std::unique_ptr<QCoreApplication> app;
  if (qt) app = std::make_unique<QCoreApplication>(argc, argv);
  std::string tmpl = (fs::temp_directory_path() / "revadedi-throughput-XXXXXX").string();
  const std::string dir = std::string(mkdtemp(tmpl.data())) + "/";
  {
    std::ofstream out(dir + "SPEED.DAT", std::ios::binary);
    for (unsigned r = 0; r < records; ++r) {
      char line[64];
      std::snprintf(line, sizeof line, "%010u%-20s%010u\r\n", r, "ITEM-NAME", r * 7);
      out << line;
    }
  }
  TerminalFile file;
  file.name = "SPEED.DAT";
  for (unsigned l : {10u, 20u, 10u}) file.fields.push(l);
  {
    std::ifstream in(dir + "SPEED.DAT", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file.records = recordsFromLines(text, 40, revadedi::FileKind::Field);
  }
  const std::string baud = " +B" + std::to_string(lineBaud == 0 ? 256000 : lineBaud);
  const std::string send = dir + "SPEED.DAT +F10,20,10 -V +P60" + baud;
  const std::string receive = dir + "IN.DAT +R -V +P60" + baud;

  for (unsigned pace : {0u, lineBaud}) {
    TerminalOptions o;
    o.lineBaud = pace;
    const std::string tag = pace ? " (line " + std::to_string(pace) + " Bd)" : " (pty speed)";
    Measure s = measure(send, [&](PtyTerminal& t) { t.receive(o); });
    report(("send" + tag).c_str(), records, s);
    Measure r = measure(receive, [&](PtyTerminal& t) { t.send(o, file); });
    report(("receive" + tag).c_str(), records, r);
    if (r.result == 0 && std::ifstream(dir + "IN.DAT").good()) {
      std::ifstream a(dir + "IN.DAT", std::ios::binary), b(dir + "SPEED.DAT", std::ios::binary);
      std::string x((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
      std::string y((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
      if (x != y) std::printf("received file differs from the source\n");
    }
    fs::remove(dir + "IN.DAT");
    fs::remove(dir + "IN.FLD");
  }
  Measure idle = measure(dir + "(file) +R -V +L5 +P60", [](PtyTerminal&) {});
  std::printf("%-26s result=%d wall=%.2fs library-cpu=%.4fs (%.2f%% of wall)\n",
              qt ? "idle wait (in Qt app)" : "idle wait", idle.result, idle.wall, idle.cpu,
              100.0 * idle.cpu / idle.wall);
  fs::remove_all(dir);
  return 0;
}
