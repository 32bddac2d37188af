// The receive state machine with the file side, played from scripts on a
// simulated clock: header checks, data checks, timeouts, line errors, and
// what a failed receive leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "byte_sequence.h"
#include "command_line.h"
#include "file_receiver.h"
#include "packets.h"
#include "receive_machine.h"
#include "script_link.h"
#include "temp_dir.h"

namespace revadedi {
namespace {

using testing::ScriptLink;
using testing::ScriptObserver;
using testing::TempDir;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// A header packet with an arbitrary body (between SOH and terminator).
std::vector<uint8_t> rawHeader(const ProtocolSettings& p, const std::string& body, bool etb) {
  std::vector<uint8_t> out(p.soh.bytes, p.soh.bytes + p.soh.length);
  out.insert(out.end(), body.begin(), body.end());
  const ByteSequence& t = etb ? p.etb : p.etx;
  out.insert(out.end(), t.bytes, t.bytes + t.length);
  if (p.blockCheck) out.push_back(blockCheck(std::span<const uint8_t>(out).subspan(p.soh.length)));
  return out;
}

std::vector<uint8_t> header(const ProtocolSettings& p, const std::string& name, unsigned n,
                            std::initializer_list<unsigned> fields) {
  FieldTable f;
  for (unsigned l : fields) f.push(l);
  PathParts parts = splitPath(name);
  return *buildHeaderPacket(p, {name, n, kindOfExtension(parts.extension), f});
}

std::vector<uint8_t> data(const ProtocolSettings& p, const std::string& record, unsigned serial,
                          bool last, std::initializer_list<unsigned> fields) {
  FieldTable f;
  for (unsigned l : fields) f.push(l);
  FileKind kind = f.count ? FileKind::Field : (record.size() == 128 ? FileKind::Pd3 : FileKind::Ex3);
  return *buildDataPacket(p, kind, f, serial, last, bytesOf(record));
}

struct Outcome {
  int result;
  std::string answers;  // control bytes written, as letters: A N E (EOT)
  unsigned stored;
  int64_t elapsedMs;
};

class ReceiveTest : public ::testing::Test {
 protected:
  // Receives with the command's options into the temporary directory.
  Outcome receive(ScriptLink& link, const std::string& options = "(file)") {
    TransferCommand cmd;
    EXPECT_EQ(parseCommand(dir.path() + options + " +R", cmd), 0);
    cmd.protocol = protocol.value_or(cmd.protocol);
    ReceiveRequest r;
    r.path = cmd.path;
    r.takeTerminalName = cmd.name && cmd.name->base == "(FILE)";
    r.given = cmd.name;
    r.nameCheck = cmd.nameCheck;
    r.append = cmd.append;
    r.mode = cmd.mode;
    r.separator = cmd.separator;
    r.protocol = cmd.protocol;
    ScriptObserver observer(link);
    if (abortAtMs >= 0) observer.abortAt(abortAtMs);
    observer.progressHook = progressHook;
    FileReceiver target(r, observer);
    ReceiveMachine machine(link, observer, target, r.protocol);
    int rc = machine.run();
    rc = target.finish(rc);
    std::string answers;
    for (uint8_t b : link.written())
      answers += b == kAck ? 'A' : b == kNak ? 'N' : b == kEot ? 'E' : '?';
    return {rc, answers, machine.stored(), link.elapsedMs()};
  }

  TempDir dir;
  ProtocolSettings p;
  std::optional<ProtocolSettings> protocol;
  int64_t abortAtMs = -1;
  std::function<void(unsigned done)> progressHook;
};

TEST_F(ReceiveTest, FieldFileUnderTheTerminalsName) {
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "ITEMS.DAT", 2, {3, 2}))
      .bytes(data(p, "abcde", 1, false, {3, 2})).bytes(data(p, "fghij", 2, true, {3, 2})).bytes({kEot});
  Outcome r = receive(link);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.answers, "AAAAA");
  EXPECT_EQ(dir.read("ITEMS.DAT"), "abcde\r\nfghij\r\n");
  EXPECT_EQ(dir.listing(), "ITEMS.DAT ITEMS.FLD");
}

TEST_F(ReceiveTest, RepeatedPacketIsAcknowledgedButStoredOnce) {
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "R.DAT", 2, {2}))
      .bytes(data(p, "aa", 1, false, {2})).bytes(data(p, "aa", 1, false, {2}))
      .bytes(data(p, "bb", 2, true, {2})).bytes({kEot});
  Outcome r = receive(link);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.answers, "AAAAAA");
  EXPECT_EQ(dir.read("R.DAT"), "aa\r\nbb\r\n");
}

TEST_F(ReceiveTest, TerminatorBytesInsideDataDoNotEndThePacket) {
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "X.DAT", 1, {4})).bytes(data(p, "\x03\x03\x03" "z", 1, true, {4})).bytes({kEot});
  Outcome r = receive(link, "(file) +X");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.answers, "AAAA");
  EXPECT_EQ(dir.read("X.DAT"), "\x03\x03\x03z\r\n");
}

TEST_F(ReceiveTest, EnqInsideAShortPacketIsAnsweredAtOnce) {
  ScriptLink link;
  auto d = data(p, "abcd", 1, true, {4});
  link.bytes({kEnq}).bytes(header(p, "Q.DAT", 1, {4}));
  link.bytes(std::span(d).first(4)).bytes({kEnq});  // the packet came short; the terminal asks
  link.bytes(d).bytes({kEot});
  Outcome r = receive(link);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.answers, "AANAA");
  EXPECT_EQ(dir.read("Q.DAT"), "abcd\r\n");
}

TEST_F(ReceiveTest, EmptyFileWithoutBlockCheckSameTerminator) {
  // With ETB = ETX and no block check, a count of 0 ends like any header.
  p.blockCheck = false;
  protocol = p;
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "E.DAT", 0, {5})).bytes({kEot});
  Outcome r = receive(link, "(file) -PB");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.answers, "AAA");
  EXPECT_EQ(dir.read("E.DAT"), "");
  EXPECT_NE(dir.read("E.FLD").find("record\t0\r\n"), std::string::npos);
}

TEST_F(ReceiveTest, LineErrorsAreNeverControlBytes) {
  ScriptLink link;
  auto h = header(p, "P.DAT", 1, {2});
  auto d = data(p, "ab", 1, true, {2});
  link.bad(kEnq).bytes({kEnq});                   // a damaged ENQ is ignored
  link.bytes(std::span(h).first(5)).bad('X').bytes(std::span(h).subspan(5));  // header with a bad byte
  link.bytes({kEnq}).bytes(h);                    // asked again, then sent again
  auto damaged = d;
  link.bytes(std::span(damaged).first(damaged.size() - 2)).bad(damaged[damaged.size() - 2]).bytes({damaged.back()});
  link.bytes({kEnq}).bytes(d).bad(kEot).bytes({kEot});
  Outcome r = receive(link);
  EXPECT_EQ(r.result, 0);
  // ENQ: ACK; header with a line error: NAK; the ENQ before it is sent
  // again: NAK; header: ACK; data whose ETX was damaged waits until the
  // ENQ: NAK; data: ACK; the damaged EOT is not one, the next gets ACK.
  EXPECT_EQ(r.answers, "ANNANAA");
  EXPECT_EQ(dir.read("P.DAT"), "ab\r\n");
}

TEST_F(ReceiveTest, HeaderResults) {
  // A refused header (NAK) is waited for again until the 30 s timeout; a bad
  // one ends the receive with EOT, and the terminal's EOT gets ACK.
  struct Case { std::string name; std::string body; std::string options; int result; std::string answers; };
  const std::string ok = "ITEMS.DAT   00001" "01" "02";
  const Case cases[] = {
      {"too short", "ITEMS.DAT   0", "(file)", 51, "ANE"},
      {"wrong length for its fields", "ITEMS.DAT   00001" "01020", "(file)", 51, "ANE"},
      {"fixed kind with extra bytes", "ITEMS.PD3   00001" "01", "(file)", 51, "ANE"},
      {"bad name", "ITEMS*DAT   00001" "0102", "(file)", 70, "AEA"},
      {"count not digits", "ITEMS.DAT   0000x" "0102", "(file)", 70, "AEA"},
      {"count above 32767", "ITEMS.DAT   40000" "0102", "(file)", 70, "AEA"},
      {"field count 0", "ITEMS.DAT   00001" "00", "(file)", 70, "AEA"},
      {"field count 17", "ITEMS.DAT   00001" "17" + std::string(34, '1'), "(file)", 70, "AEA"},
      {"field length 0", "ITEMS.DAT   00001" "0100", "(file)", 70, "AEA"},
      {"field length U5 (255)", "ITEMS.DAT   00001" "01U5", "(file)", 70, "AEA"},
      {"128 + 127 with 2 fields", "ITEMS.DAT   00001" "02B8B7", "(file)", 70, "AEA"},
      {"name check", ok, "ITEMS.TXT +N", 77, "AEA"},
      {"other kind", ok, "ITEMS.PD3", 2, "AEA"},
      {"no name given", ok, "", 70, "AEA"},
  };
  for (const Case& c : cases) {
    ScriptLink link;
    bool etb = c.body.size() >= 17 && c.body.substr(12, 5) != "00000";
    link.bytes({kEnq}).bytes(rawHeader(p, c.body, etb)).bytes({kEot});
    Outcome r = receive(link, c.options);
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_EQ(r.answers, c.answers) << c.name;
    EXPECT_EQ(dir.listing(), "") << c.name;
  }
}

TEST_F(ReceiveTest, WrongTerminatorForTheCountIsRefused) {
  p.etb = {0x17};
  protocol = p;
  ScriptLink link;
  // A count of 1 must end in ETB; ETX is refused and nothing stays open.
  link.bytes({kEnq}).bytes(rawHeader(p, "W.DAT       00001" "01" "02", false)).bytes({kEot});
  Outcome r = receive(link, "(file) +CETB=\\x17");
  EXPECT_EQ(r.answers, "ANE");
  EXPECT_EQ(dir.listing(), "");
}

TEST_F(ReceiveTest, GivenNameWithAndWithoutCheck) {
  for (auto [options, result, file] : {std::tuple{"ITEMS.DAT", 0, "ITEMS.DAT"},
                                       {"ITEMS.DAT +N", 77, ""}, {"items.txt +N", 0, "items.txt"}}) {
    ScriptLink link;
    link.bytes({kEnq}).bytes(header(p, "ITEMS.TXT", 1, {2})).bytes(data(p, "ab", 1, true, {2})).bytes({kEot});
    Outcome r = receive(link, options);
    EXPECT_EQ(r.result, result) << options;
    if (*file) {
      EXPECT_EQ(dir.read(file), "ab\r\n") << options;
      std::filesystem::remove(dir / file);
      std::filesystem::remove(dir / (std::string(file).substr(0, 5) + ".FLD"));
    }
    EXPECT_EQ(dir.listing(), "") << options;
  }
}

TEST_F(ReceiveTest, TimeoutsAndLinkWait) {
  {
    ScriptLink link;  // nothing at all: the link wait (30 s in 303-tick steps)
    Outcome r = receive(link);
    EXPECT_EQ(r.result, 51);
    EXPECT_EQ(r.answers, "E");
    EXPECT_EQ(r.elapsedMs, 10 * 3030);
  }
  {
    ScriptLink link;  // header, then silence: 30.03 s
    link.bytes({kEnq}).bytes(header(p, "T.DAT", 2, {1}));
    Outcome r = receive(link);
    EXPECT_EQ(r.result, 51);
    EXPECT_EQ(r.answers, "AAE");
    EXPECT_EQ(dir.listing(), "");
  }
  {
    ScriptLink link;  // link wait 0 waits without limit; only an abort ends it
    link.gap().gap().gap();
    Outcome r = receive(link, "(file) +L0");
    EXPECT_EQ(r.result, 90);
    EXPECT_GE(r.elapsedMs, 3 * 3600 * 1000);
  }
}

TEST_F(ReceiveTest, TenNaksEndTheReceive) {
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "N.DAT", 1, {2}));
  auto bad = data(p, "ab", 1, true, {2});
  bad.back() ^= 0x55;
  for (int i = 0; i < 10; ++i) link.bytes(bad);
  link.bytes({kEnq}).bytes({kEot});
  Outcome r = receive(link);
  EXPECT_EQ(r.result, 53);
  EXPECT_EQ(r.answers, "AA" + std::string(10, 'N') + "EA");  // then ENQ gets EOT, EOT gets ACK
  EXPECT_EQ(dir.listing(), "");
}

TEST_F(ReceiveTest, AbortSendsEotAndLeavesNothing) {
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "A.DAT", 3, {2})).bytes(data(p, "ab", 1, false, {2})).gap().gap();
  abortAtMs = 1;
  Outcome r = receive(link);
  EXPECT_EQ(r.result, 90);
  EXPECT_EQ(r.answers, "AAAE");
  EXPECT_EQ(dir.listing(), "");
}

TEST_F(ReceiveTest, OversizedPacketsAreRefused) {
  ScriptLink link;
  link.bytes({kEnq}).bytes({0x01});
  link.bytes(std::vector<uint8_t>(10000, 'A')).bytes({0x03, 0x00});  // 10 000-byte header
  link.bytes(header(p, "O.DAT", 1, {2})).bytes({0x02});
  link.bytes(std::vector<uint8_t>(10000, 'B')).bytes({0x03, 0x00});  // 10 000-byte data packet
  link.bytes(data(p, "ok", 1, true, {2})).bytes({kEot});
  Outcome r = receive(link);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.answers, "ANANAA");
  EXPECT_EQ(dir.read("O.DAT"), "ok\r\n");
}

TEST_F(ReceiveTest, SeparatorsAndTextMode) {
  p.sep = {'|'};
  protocol = p;
  ScriptLink link;
  auto good = data(p, std::string("abNUL\0xy", 8), 1, false, {2, 6});
  std::string noSep = std::string("\x02") + "00002" "cd" "-" "efghij" "\x03";
  std::vector<uint8_t> bad(noSep.begin(), noSep.end());
  bad.push_back(blockCheck(std::span<const uint8_t>(bad).subspan(1)));
  link.bytes({kEnq}).bytes(header(p, "S.DAT", 2, {2, 6})).bytes(good).bytes(bad)
      .bytes(data(p, "cdefghij", 2, true, {2, 6})).bytes({kEot});
  Outcome r = receive(link, "(file) +T\\t");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.answers, "AAANAA");
  // Text mode stops at NUL but still ends the line; the T string joins fields.
  EXPECT_EQ(dir.read("S.DAT"), std::string("ab\tNUL\r\ncd\tefghij\r\n"));
}

TEST_F(ReceiveTest, FixedKindsAndBinaryMode) {
  const std::string rec(130, 'e');
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "F.EX3", 1, {})).bytes(data(p, rec, 1, true, {})).bytes({kEot});
  Outcome r = receive(link, "(file) +X");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(dir.read("F.EX3"), rec + "\r\n");
  EXPECT_FALSE(dir.exists("F.FLD"));
}

TEST_F(ReceiveTest, AppendKeepsTargetOnFailureAndAppendsOnSuccess) {
  dir.write("AP.DAT", "old\r\n");
  {
    ScriptLink link;  // broken after one record
    link.bytes({kEnq}).bytes(header(p, "AP.DAT", 2, {3})).bytes(data(p, "new", 1, false, {3}));
    Outcome r = receive(link, "AP.DAT +A");
    EXPECT_EQ(r.result, 51);
    EXPECT_EQ(dir.read("AP.DAT"), "old\r\n");
    EXPECT_EQ(dir.listing(), "AP.DAT");
  }
  {
    ScriptLink link;
    link.bytes({kEnq}).bytes(header(p, "AP.DAT", 2, {3})).bytes(data(p, "new", 1, false, {3}))
        .bytes(data(p, "end", 2, true, {3})).bytes({kEot});
    Outcome r = receive(link, "AP.DAT +A");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(dir.read("AP.DAT"), "old\r\nnew\r\nend\r\n");
    EXPECT_EQ(dir.listing(), "AP.DAT AP.FLD");
  }
}

TEST_F(ReceiveTest, AppendThatCannotBeWrittenIsAnOutputError) {
  // The target is a device that is always full: the records arrive, but
  // copying them to its end fails with a short write, which gives 71.
  std::filesystem::create_symlink("/dev/full", dir / "FULL.DAT");
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "FULL.DAT", 1, {3})).bytes(data(p, "new", 1, true, {3})).bytes({kEot});
  Outcome r = receive(link, "FULL.DAT +A");
  EXPECT_EQ(r.result, 71);
  EXPECT_EQ(r.answers, "AAAA");
  EXPECT_EQ(dir.listing(), "FULL.DAT");
}

TEST_F(ReceiveTest, FailedReceiveKeepsAnOlderTarget) {
  dir.write("OLD.DAT", "keep me\r\n");
  ScriptLink link;
  link.bytes({kEnq}).bytes(header(p, "OLD.DAT", 2, {3})).bytes(data(p, "new", 1, false, {3}));
  Outcome r = receive(link, "(file)");
  EXPECT_EQ(r.result, 51);
  EXPECT_EQ(dir.read("OLD.DAT"), "keep me\r\n");
  EXPECT_EQ(dir.listing(), "OLD.DAT");
}

TEST_F(ReceiveTest, KilledReceiveLeavesNothingBeside) {
  // Killed after the first record is stored: no part of the file remains,
  // and an older target stays as it was.
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "older target" : "new target");
    if (older) dir.write("KILL.DAT", "keep me\r\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      progressHook = [](unsigned done) {
        if (done >= 1) kill(getpid(), SIGKILL);
      };
      ScriptLink link;
      link.bytes({kEnq}).bytes(header(p, "KILL.DAT", 2, {3})).bytes(data(p, "new", 1, false, {3}))
          .bytes(data(p, "two", 2, true, {3})).bytes({kEot});
      receive(link);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(dir.listing(), older ? "KILL.DAT" : "");
    if (older) {
      EXPECT_EQ(dir.read("KILL.DAT"), "keep me\r\n");
    }
  }
}

}  // namespace
}  // namespace revadedi
