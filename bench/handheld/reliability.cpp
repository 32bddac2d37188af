// Transfers in both directions against the simulated terminal over
// pseudo-terminals while it injects random faults (damaged bytes, lost and
// repeated packets, NAK bursts, EOT). With --memory the PC's state machines
// run in this process on an in-memory line that also marks bytes with
// parity errors, which a pseudo-terminal cannot carry. Checks after every transfer that a
// result of 0 means the target is byte-identical to the source, and any
// other result left no target behind (or an existing one unchanged).
//
//   handheld-reliability [--transfers N] [--direction send|receive|both]
//                        [--seed S] [--port P] [--memory]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include <thread>

#include "command_line.h"
#include "file_receiver.h"
#include "file_sender.h"
#include "memory_line.h"
#include "pty_terminal.h"
#include "receive_machine.h"
#include "revadedi32.h"
#include "send_machine.h"

namespace {

using namespace kpxsim;
namespace fs = std::filesystem;

struct Tally {
  unsigned transfers = 0;
  unsigned ok = 0;
  std::map<int, unsigned> failures;  // result code -> count
  unsigned wrongTarget = 0;          // result 0 but the target differs
  unsigned leftBehind = 0;           // failed but a target stayed / changed
  // Sending: the terminal took every record and ACKed the final EOT, but
  // that ACK was lost (52). The protocol has no way to tell the PC.
  unsigned finalAckLost = 0;
  FaultCounts faults;
  unsigned parityErrors = 0;
};

bool g_memory = false;
constexpr double kParityPerByte = 0.001;

// The library's call, on the in-memory line: the same file side and state
// machines, without the port.
int runOnMemoryLine(const std::string& command, revadedi::Link& pc) {
  using namespace revadedi;
  TransferCommand cmd;
  int rc = parseCommand(command, cmd);
  if (rc != 0) return rc;
  TransferObserver quiet;
  if (cmd.receive) {
    ReceiveRequest r;
    r.path = cmd.path;
    r.takeTerminalName = cmd.name && cmd.name->base == "(FILE)";
    r.given = cmd.name;
    r.append = cmd.append;
    r.mode = cmd.mode;
    r.protocol = cmd.protocol;
    FileReceiver target(r, quiet);
    ReceiveMachine machine(pc, quiet, target, cmd.protocol);
    return target.finish(machine.run());
  }
  SendRequest s;
  s.path = cmd.path;
  if (cmd.name) s.name = *cmd.name;
  s.kind = cmd.kind;
  s.fields = cmd.fields;
  s.mode = cmd.mode;
  FileSender sender;
  MonotonicClock clock;
  rc = sender.prepare(s, quiet, clock);
  if (rc != 0) return rc;
  SendMachine machine(pc, quiet, sender, cmd.protocol, cmd.line.baud);
  return machine.run();
}

// Runs one transfer against the terminal, on a pty through the library's
// exports or on the in-memory line.
template <typename Terminal>
int runTransfer(Tally& t, std::mt19937& rng, unsigned port, const std::string& command,
                Terminal terminalSide, TerminalReport& report) {
  if (g_memory) {
    MemoryLine line;
    line.setParityErrors(kParityPerByte, kParityPerByte, static_cast<uint32_t>(rng()));
    std::thread terminal([&] { report = terminalSide(line.terminal()); });
    int rc = runOnMemoryLine(command, line.pc());
    terminal.join();
    t.parityErrors += line.parityErrors();
    return rc;
  }
  PtyTerminal terminal(port);
  terminal.run(terminalSide);
  char name[16];
  int rc = ExecCarrack(nullptr, command.c_str(), name);
  report = terminal.report();
  return rc;
}

void add(FaultCounts& a, const FaultCounts& b) {
  a.corrupted += b.corrupted;
  a.dropped += b.dropped;
  a.repeated += b.repeated;
  a.nakBursts += b.nakBursts;
  a.eots += b.eots;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return fs::exists(path); }

struct Plan {
  std::string name;
  revadedi::FileKind kind;
  revadedi::FieldTable fields;
  std::vector<std::vector<uint8_t>> records;
  bool binary;
};

// `noEnq`: records the terminal sends may not hold ENQ, which the PC takes
// for the terminal asking about a short packet.
Plan makePlan(std::mt19937& rng, unsigned index, bool noEnq) {
  Plan p;
  auto pick = [&](unsigned lo, unsigned hi) { return std::uniform_int_distribution<unsigned>(lo, hi)(rng); };
  p.binary = pick(0, 3) == 0;
  if (pick(0, 4) == 0) {
    p.kind = revadedi::FileKind::Pd3;
    p.name = "R" + std::to_string(index % 100000) + ".PD3";
  } else {
    p.kind = revadedi::FileKind::Field;
    p.name = "R" + std::to_string(index % 100000) + ".DAT";
    unsigned n = pick(1, 4);
    for (unsigned i = 0; i < n; ++i) p.fields.push(pick(1, 40));
  }
  unsigned length = revadedi::recordLength(p.kind, p.fields);
  unsigned count = pick(0, 12);
  for (unsigned r = 0; r < count; ++r) {
    std::vector<uint8_t> rec(length);
    for (auto& b : rec) {
      // Text mode: printable bytes and the control bytes of the protocol;
      // binary mode also anything else except CR and LF.
      do {
        b = static_cast<uint8_t>(p.binary ? pick(1, 255) : pick(0, 1) ? pick(0x20, 0x7e) : pick(1, 6));
      } while (b == '\r' || b == '\n' || (!p.binary && b == 0) || (noEnq && b == 0x05));
    }
    p.records.push_back(rec);
  }
  return p;
}

std::string joined(const std::vector<std::vector<uint8_t>>& records) {
  std::string out;
  for (const auto& r : records) {
    out.append(r.begin(), r.end());
    out += "\r\n";
  }
  return out;
}

TerminalOptions faultyTerminal(std::mt19937& rng, bool pcSends) {
  TerminalOptions o;
  o.answerWaitMs = 150;
  o.linkWaitMs = 10000;
  o.packetWaitMs = 4000;
  o.faults.seed = rng();
  std::uniform_real_distribution<double> u(0, 1);
  // Most transfers meet some trouble; lost packets cost the PC a 3 s wait
  // when it sends, so they are rarer there.
  const double lossy = pcSends ? 0.03 : 0.06;
  if (u(rng) < 0.8) {
    o.faults.corrupt = 0.12;
    o.faults.drop = lossy;
    o.faults.repeat = lossy;
    o.faults.nak = 0.1;
    o.faults.nakBurstMax = u(rng) < 0.1 ? 12 : 3;
    o.faults.eot = pcSends ? 0.02 : 0.0;
  }
  return o;
}

void receiveOne(Tally& t, std::mt19937& rng, const std::string& dir, unsigned port, unsigned index) {
  Plan p = makePlan(rng, index, true);
  TerminalFile f{p.name, p.kind, p.fields, p.records, std::nullopt, std::nullopt};
  const std::string target = dir + p.name;
  std::uniform_int_distribution<int> d(0, 9);
  const bool append = p.kind == revadedi::FileKind::Field && d(rng) < 2;
  const bool existing = append || d(rng) < 2;
  std::string before;
  if (existing) {
    before = "existing line\r\n";
    std::ofstream(target, std::ios::binary) << before;
  }
  TerminalOptions o = faultyTerminal(rng, false);
  std::string command = dir + (d(rng) < 5 ? "(file)" : p.name) + " +R -V +P" + std::to_string(port);
  if (p.binary) command += " +X";
  if (append) command += " +A";
  TerminalReport report;
  int rc = runTransfer(t, rng, port, command,
                       [&](revadedi::Link& link) { return sendFromTerminal(link, o, f); }, report);
  add(t.faults, report.faults);
  ++t.transfers;
  if (rc == 0) {
    ++t.ok;
    std::string expect = (append ? before : std::string()) + joined(p.records);
    if (readFile(target) != expect) ++t.wrongTarget;
  } else {
    ++t.failures[rc];
    if (existing ? readFile(target) != before : exists(target)) ++t.leftBehind;
  }
  // Leave only what the next transfer expects: nothing.
  for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
}

void sendOne(Tally& t, std::mt19937& rng, const std::string& dir, unsigned port, unsigned index) {
  Plan p = makePlan(rng, index, false);
  const std::string source = dir + p.name;
  std::ofstream(source, std::ios::binary) << joined(p.records);
  TerminalOptions o = faultyTerminal(rng, true);
  std::string command = source + " -V +P" + std::to_string(port);
  if (p.binary) command += " +X";
  if (p.kind == revadedi::FileKind::Field) {
    command += " +F";
    for (unsigned i = 0; i < p.fields.count; ++i) command += (i ? "," : "") + std::to_string(p.fields.lengths[i]);
  }
  TerminalReport r;
  int rc = runTransfer(t, rng, port, command,
                       [&](revadedi::Link& link) { return receiveOnTerminal(link, o); }, r);
  add(t.faults, r.faults);
  ++t.transfers;
  if (rc == 0) {
    ++t.ok;
    if (!r.ok || joined(r.records) != joined(p.records)) ++t.wrongTarget;
  } else {
    ++t.failures[rc];
    if (r.ok && rc == 52 && joined(r.records) == joined(p.records)) ++t.finalAckLost;
    else if (r.ok) ++t.leftBehind;  // the terminal kept a file the PC reports as failed
  }
  fs::remove(source);
}

void print(const char* what, const Tally& t) {
  std::printf("%-8s transfers=%u ok=%u failed=%u wrong-target=%u left-behind=%u final-ack-lost=%u", what,
              t.transfers, t.ok, t.transfers - t.ok, t.wrongTarget, t.leftBehind, t.finalAckLost);
  std::printf(" results=");
  for (auto [code, n] : t.failures) std::printf("%d:%u,", code, n);
  std::printf(" faults=corrupt:%u,drop:%u,repeat:%u,nak-burst:%u,eot:%u,parity:%u\n", t.faults.corrupted,
              t.faults.dropped, t.faults.repeated, t.faults.nakBursts, t.faults.eots, t.parityErrors);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned transfers = 100;
  std::string direction = "both";
  unsigned seed = 1;
  unsigned port = 31;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--memory") {
      g_memory = true;
      continue;
    }
    if (i + 1 >= argc) a = "?";
    else ++i;
    if (a == "--transfers") transfers = static_cast<unsigned>(std::atoi(argv[i]));
    else if (a == "--direction") direction = argv[i];
    else if (a == "--seed") seed = static_cast<unsigned>(std::atoi(argv[i]));
    else if (a == "--port") port = static_cast<unsigned>(std::atoi(argv[i]));
    else {
      std::fprintf(stderr, "usage: handheld-reliability [--transfers N] [--direction send|receive|both] [--seed S] [--port P] [--memory]\n");
      return 2;
    }
  }
  std::string tmpl = (fs::temp_directory_path() / "revadedi-reliability-XXXXXX").string();
  std::string dir = std::string(mkdtemp(tmpl.data())) + "/";
  std::mt19937 rng(seed);
  Tally sent, received;
  for (unsigned i = 0; i < transfers; ++i) {
    if (direction != "receive") sendOne(sent, rng, dir, port, i);
    if (direction != "send") receiveOne(received, rng, dir, port, i);
  }
  fs::remove_all(dir);
  if (direction != "receive") print("send", sent);
  if (direction != "send") print("receive", received);
  bool sound = sent.wrongTarget + sent.leftBehind + received.wrongTarget + received.leftBehind == 0;
  return sound ? 0 : 1;
}
