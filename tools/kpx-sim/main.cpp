// kpx-sim: plays the KPX terminal on a serial device or a pseudo-terminal,
// so host programs can be tried without the hardware.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <fstream>
#include <iterator>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "escapes.h"
#include "fd_link.h"
#include "file_name.h"
#include "terminal.h"

using namespace kpxsim;
using revadedi::ByteSequence;

namespace {

void usage(FILE* to = stderr) {
  std::fputs(
      "usage: kpx-sim (--pty [--link PATH] | --device PATH [--baud N])\n"
      "               (--send FILE [--name NAME] [--fields L,L,...] | --receive [--out FILE])\n"
      "               [options]\n"
      "  --pty             create a pseudo-terminal; its path is printed as \"PTY <path>\"\n"
      "  --link PATH       also make PATH a symbolic link to it\n"
      "  --device PATH     use a serial device\n"
      "  --send FILE       send FILE to the PC, one record per line\n"
      "  --name NAME       8.3 name in the header (default: FILE's name)\n"
      "  --fields L,...    field lengths of a field file\n"
      "  --receive         receive a file from the PC\n"
      "  --out FILE        write the received records, each ended by CR LF\n"
      "  --no-block-check  packets without block check (host: -PB)\n"
      "  --no-serial       packets without serial numbers (host: -SN)\n"
      "  --soh/--stx/--etx/--etb/--sep VALUE   control sequences, escapes as in +C\n"
      "  --answer-wait MS  wait for an answer before asking with ENQ (400)\n"
      "  --link-wait MS    wait for the PC to start (30000)\n"
      "  --line-baud N     let packets take the time they need on a line of N baud\n"
      "  --pace MS         pause before each packet or answer (a slow terminal)\n"
      "  --transfers N     serve N transfers one after another (1)\n"
      "fault injection (probability per packet, 0 to 1):\n"
      "  --corrupt P --drop P --repeat P --nak P [--nak-max N] --eot P --seed N\n"
      "other:\n"
      "  --help            show this help and end\n"
      "  --version         show the version and end\n"
      "\n"
      "Each transfer ends with one report line on standard output:\n"
      "  OK|FAILED name=NAME records=N/TOTAL naks-sent=N naks-received=N faults=...\n"
      "\n"
      "Exit status:\n"
      "  0  every transfer succeeded\n"
      "  1  a transfer failed, or the line could not be opened\n"
      "  2  the command line could not be used, or FILE could not be read\n",
      to);
}

// False when the escapes do not decode or when the sequence refuses the decoded bytes.
bool parseSequence(const char* text, ByteSequence& out) {
  std::vector<uint8_t> bytes;
  return revadedi::decodeEscapes(text, bytes) && out.assign(bytes);
}

// Reads a comma-separated list into the table: "10,5" pushes 10 and then 5. It stops at the first
// bad item, so after false the table may hold the lengths before it.
bool parseFields(const std::string& text, revadedi::FieldTable& out) {
  size_t at = 0;
  // The comparison includes the end of the text, so a trailing comma as in "10," yields one more,
  // empty item and is refused. An empty text fails the same way.
  while (at <= text.size()) {
    size_t end = text.find(',', at);
    std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    char* stop = nullptr;
    long v = std::strtol(item.c_str(), &stop, 10);
    // A character left after the number, as in "12x", refuses the item, and so does a table that
    // takes no more lengths.
    if (item.empty() || *stop || v < 1 || v > 254 || !out.push(static_cast<unsigned>(v))) return false;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out.count > 0;
}

// Prints one line per transfer. The records are those held in the report against the count in the
// header, and the five fault numbers are corrupted, dropped, repeated, NAK bursts and EOTs, in
// that order. The flush lets a program reading through a pipe see the line at once.
void printReport(const TerminalReport& r) {
  std::printf("%s name=%s records=%zu/%u naks-sent=%u naks-received=%u faults=%u/%u/%u/%u/%u%s%s\n",
              r.ok ? "OK" : "FAILED", r.name.c_str(), r.records.size(), r.total, r.naksSent,
              r.naksReceived, r.faults.corrupted, r.faults.dropped, r.faults.repeated,
              r.faults.nakBursts, r.faults.eots, r.ok ? "" : " error=", r.ok ? "" : r.error.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  TerminalOptions options;
  bool pty = false;
  std::string linkPath, device, sendPath, name, outPath, fields;
  bool receive = false;
  unsigned baud = 19200;
  unsigned transfers = 1;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "kpx-sim: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    auto probability = [&](const char* what) {
      double p = std::atof(value(what));
      if (p < 0 || p > 1) {
        std::fprintf(stderr, "kpx-sim: %s takes a probability from 0 to 1\n", what);
        std::exit(2);
      }
      return p;
    };
    if (a == "--pty") pty = true;
    else if (a == "--link") linkPath = value("--link");
    else if (a == "--device") device = value("--device");
    else if (a == "--baud") baud = static_cast<unsigned>(std::atoi(value("--baud")));
    else if (a == "--send") sendPath = value("--send");
    else if (a == "--name") name = value("--name");
    else if (a == "--fields") fields = value("--fields");
    else if (a == "--receive") receive = true;
    else if (a == "--out") outPath = value("--out");
    else if (a == "--no-block-check") options.protocol.blockCheck = false;
    else if (a == "--no-serial") options.protocol.serialNumbers = false;
    else if (a == "--answer-wait") options.answerWaitMs = std::atoi(value("--answer-wait"));
    else if (a == "--link-wait") options.linkWaitMs = std::atoi(value("--link-wait"));
    else if (a == "--line-baud") options.lineBaud = static_cast<unsigned>(std::atoi(value("--line-baud")));
    else if (a == "--pace") options.paceMs = std::atoi(value("--pace"));
    else if (a == "--transfers") transfers = static_cast<unsigned>(std::atoi(value("--transfers")));
    else if (a == "--corrupt") options.faults.corrupt = probability("--corrupt");
    else if (a == "--drop") options.faults.drop = probability("--drop");
    else if (a == "--repeat") options.faults.repeat = probability("--repeat");
    else if (a == "--nak") options.faults.nak = probability("--nak");
    else if (a == "--nak-max") options.faults.nakBurstMax = static_cast<unsigned>(std::atoi(value("--nak-max")));
    else if (a == "--eot") options.faults.eot = probability("--eot");
    else if (a == "--seed") options.faults.seed = static_cast<uint32_t>(std::strtoul(value("--seed"), nullptr, 10));
    else if (a == "--soh" || a == "--stx" || a == "--etx" || a == "--etb" || a == "--sep") {
      ByteSequence* s = a == "--soh" ? &options.protocol.soh
                      : a == "--stx" ? &options.protocol.stx
                      : a == "--etx" ? &options.protocol.etx
                      : a == "--etb" ? &options.protocol.etb
                                     : &options.protocol.sep;
      if (!parseSequence(value(a.c_str()), *s)) {
        std::fprintf(stderr, "kpx-sim: bad value for %s\n", a.c_str());
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    } else if (a == "--version") {
      std::fputs("kpx-sim " TABULON_VERSION "\n", stdout);
      return 0;
    } else {
      std::fprintf(stderr, "kpx-sim: unknown option %s\n", a.c_str());
      usage();
      return 2;
    }
  }
  if (pty == !device.empty() || receive == !sendPath.empty()) {
    usage();
    return 2;
  }

  TerminalFile file;
  if (!receive) {
    std::ifstream in(sendPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "kpx-sim: cannot read %s\n", sendPath.c_str());
      return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (name.empty()) {
      size_t slash = sendPath.find_last_of('/');
      name = sendPath.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    revadedi::PathParts parts = revadedi::splitPath(name);
    auto checked = revadedi::checkName(parts.base, parts.extension);
    if (!checked) {
      std::fprintf(stderr, "kpx-sim: %s is not an 8.3 name\n", name.c_str());
      return 2;
    }
    file.name = checked->full();
    file.kind = revadedi::kindOfExtension(checked->extension);
    if (file.kind == revadedi::FileKind::Field && !parseFields(fields, file.fields)) {
      std::fprintf(stderr, "kpx-sim: a field file needs --fields with 1 to 16 lengths of 1 to 254\n");
      return 2;
    }
    file.records = recordsFromLines(text, revadedi::recordLength(file.kind, file.fields), file.kind);
  }

  int fd = -1;
  int slave = -1;
  if (pty) {
    int master = -1;
    char path[256];
    if (openpty(&master, &slave, path, nullptr, nullptr) != 0) {
      std::perror("kpx-sim: openpty");
      return 1;
    }
    fd = master;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (!linkPath.empty()) {
      ::unlink(linkPath.c_str());
      if (::symlink(path, linkPath.c_str()) != 0) std::perror("kpx-sim: symlink");
    }
    std::printf("PTY %s\n", path);
    std::fflush(stdout);
    // The slave stays open here so the line does not hang up between uses.
  } else {
    fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || !configureRawDevice(fd, baud)) {
      std::fprintf(stderr, "kpx-sim: cannot use %s: %s\n", device.c_str(), std::strerror(errno));
      return 1;
    }
  }

  FdLink link(fd);
  int status = 0;
  for (unsigned t = 0; t < transfers; ++t) {
    TerminalReport report = receive ? receiveOnTerminal(link, options) : sendFromTerminal(link, options, file);
    printReport(report);
    if (!report.ok) status = 1;
    if (receive && report.ok && !outPath.empty()) {
      std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
      for (const auto& r : report.records) {
        out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
        out.write("\r\n", 2);
      }
    }
    options.faults.seed += 7919;
  }
  if (!linkPath.empty()) ::unlink(linkPath.c_str());
  if (slave >= 0) {
    // Closing the master would discard what the PC has not read yet (the
    // last ACK): wait until the PC has closed its side, at most 5 s.
    ::close(slave);
    for (int waited = 0; waited < 5000; waited += 50) {
      pollfd p{fd, 0, 0};
      if (poll(&p, 1, 50) > 0 && (p.revents & POLLHUP)) break;
    }
  }
  ::close(fd);
  return status;
}
