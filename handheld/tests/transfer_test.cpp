// The library's exports over pseudo-terminal pairs against the terminal
// simulator: both directions, every file kind and mode, the options that
// change the packets, and the results of a call.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>

#include "pty_terminal.h"
#include "revadedi32.h"
#include "temp_dir.h"

namespace revadedi {
namespace {

using kpxsim::TerminalFile;
using kpxsim::TerminalOptions;
using kpxsim::PtyTerminal;
using testing::TempDir;
using kpxsim::quickTerminal;
using kpxsim::joinRecords;

int exec(const std::string& command, std::string* name = nullptr) {
  // The preset text shows whether the call wrote a name: a call refused early leaves "unchanged"
  // in place.
  char buffer[16] = "unchanged";
  int rc = ExecCarrack(nullptr, command.c_str(), buffer);
  if (name) *name = buffer;
  return rc;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Records are copied in without a check against the lengths, so the caller keeps them in step:
// lengths {3, 4} go with seven-byte records such as "abc1234".
TerminalFile fieldFile(const std::string& name, std::initializer_list<unsigned> lengths,
                       std::initializer_list<std::string> records) {
  TerminalFile f;
  f.name = name;
  f.kind = FileKind::Field;
  for (unsigned l : lengths) f.fields.push(l);
  for (const auto& r : records) f.records.push_back(bytesOf(r));
  return f;
}

// Each test gets a new directory and terminal. Commands without +P talk to this terminal; a test
// that needs a second one constructs it with a number and repeats that number in +P.
class TransferTest : public ::testing::Test {
 protected:
  TempDir dir;
  PtyTerminal terminal;
};

TEST_F(TransferTest, SendsFieldFileWithTheFieldOption) {
  // The fields add up to 10 + 20 = 30 bytes. The first record fills them exactly; "short" has 5,
  // so it arrives with 25 spaces of padding.
  dir.write("ITEMS.DAT", "ABCDEFGHIJ0123456789ABCDEFGHIJ\r\nshort\r\n");
  terminal.receive(quickTerminal());
  std::string name;
  EXPECT_EQ(exec(dir / "ITEMS.DAT" + " +F10,20 +B9600 -V", &name), 0);
  const auto& r = terminal.report();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(name, "ITEMS.DAT");
  EXPECT_EQ(r.name, "ITEMS.DAT");
  EXPECT_EQ(r.fields.count, 2u);
  EXPECT_EQ(joinRecords(r), "ABCDEFGHIJ0123456789ABCDEFGHIJ\r\nshort" + std::string(25, ' ') + "\r\n");
}

TEST_F(TransferTest, SendsWithFieldDefinitionFile) {
  dir.write("LIST.TXT", "aaabb\r\ncccdd\r\n");
  // The block for OTHER.TXT comes first with a different length, so taking the first FIELDS line
  // would fail. Keywords and file names are matched in either case.
  dir.write("LIST.FLD", "* layout\r\nFILE OTHER.TXT\r\nFIELDS 9\r\nfile list.txt\r\nfields 3,2\r\n");
  terminal.receive(quickTerminal());
  // The command spells the name in lower case although the file on disk is LIST.TXT; the terminal
  // must still be told the upper-case name.
  EXPECT_EQ(exec(dir / "list.txt -V"), 0);
  const auto& r = terminal.report();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.name, "LIST.TXT");
  ASSERT_EQ(r.fields.count, 2u);
  EXPECT_EQ(r.fields.lengths[0], 3);
  EXPECT_EQ(joinRecords(r), "aaabb\r\ncccdd\r\n");
}

TEST_F(TransferTest, SendsFixedKindsInTextAndBinaryMode) {
  struct Case { const char* name; unsigned length; const char* options; };
  // These kinds have a fixed record length and need no +F. The short record "xy" is filled up with
  // the character '0', not with spaces: 126 of them for a length of 128, 128 for 130.
  for (const Case& c : {Case{"A.PD3", 128, " -V"}, Case{"B.EX3", 130, " -V +X"}, Case{"C.FN3", 130, " -V"}}) {
    PtyTerminal t(2);
    std::string full(c.length, 'f');
    dir.write(c.name, full + "\r\nxy\r\n");
    t.receive(quickTerminal());
    EXPECT_EQ(exec(dir / c.name + c.options + " +P2"), 0) << c.name;
    const auto& r = t.report();
    EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(joinRecords(r), full + "\r\nxy" + std::string(c.length - 2, '0') + "\r\n") << c.name;
  }
}

TEST_F(TransferTest, ReceivesUnderTheTerminalsName) {
  terminal.send(quickTerminal(), fieldFile("ITEMS.DAT", {3, 4}, {"abc1234", "def5678"}));
  std::string name;
  // (file) as the target means that the name comes from the terminal; the call hands it back in
  // the name buffer.
  EXPECT_EQ(exec(dir / "(file) +R -V", &name), 0);
  EXPECT_TRUE(terminal.report().ok) << terminal.report().error;
  EXPECT_EQ(name, "ITEMS.DAT");
  EXPECT_EQ(dir.read("ITEMS.DAT"), "abc1234\r\ndef5678\r\n");
  const std::string fld = dir.read("ITEMS.FLD");
  EXPECT_EQ(fld.rfind("* created by Carrack Utility for Windows95/NT DLL Version 1.13\r\n", 0), 0u);
  EXPECT_NE(fld.find("file\tITEMS.DAT\r\n"), std::string::npos);
  // Size counts the line ends: two records of 3 + 4 bytes plus CR LF each make 2 * 9 = 18.
  EXPECT_NE(fld.find("size\t18\r\n"), std::string::npos);
  EXPECT_NE(fld.find("records\t2\r\n"), std::string::npos);
  EXPECT_NE(fld.find("fields\t3 4\r\n"), std::string::npos);
  EXPECT_NE(fld.find("\r\ndate\t"), std::string::npos);
}

TEST_F(TransferTest, WrittenFieldDefinitionSendsTheFileBack) {
  terminal.send(quickTerminal(), fieldFile("BACK.DAT", {2, 5}, {"12abcde", "34fghij"}));
  ASSERT_EQ(exec(dir / "(file) +R -V"), 0);
  terminal.report();
  PtyTerminal back(3);
  back.receive(quickTerminal());
  // No +F here: the lengths 2 and 5 can only come from the BACK.FLD that the receive wrote next to
  // the data.
  EXPECT_EQ(exec(dir / "BACK.DAT +P3 -V"), 0);
  const auto& r = back.report();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.fields.count, 2u);
  EXPECT_EQ(joinRecords(r), "12abcde\r\n34fghij\r\n");
}

TEST_F(TransferTest, ReceivesUnderAGivenNameWithAndWithoutTheCheck) {
  terminal.send(quickTerminal(), fieldFile("ITEMS.TXT", {2}, {"ab"}));
  // The terminal sends ITEMS.TXT but the target is ITEMS.DAT. Without +N the difference is
  // accepted; with +N, below, a differing name ends the call with 77 and no file.
  EXPECT_EQ(exec(dir / "ITEMS.DAT +R -V"), 0);
  EXPECT_EQ(dir.read("ITEMS.DAT"), "ab\r\n");
  terminal.report();

  PtyTerminal checked(4);
  checked.send(quickTerminal(), fieldFile("ITEMS.TXT", {2}, {"cd"}));
  std::string name;
  EXPECT_EQ(exec(dir / "OTHER.DAT +R +N -V +P4", &name), 77);
  EXPECT_EQ(name, "unchanged");  // refused before the name is taken
  EXPECT_FALSE(dir.exists("OTHER.DAT"));
  checked.report();
}

TEST_F(TransferTest, ReceivesFixedKindsInBinaryMode) {
  TerminalFile f;
  f.name = "SCAN.PD3";
  f.kind = FileKind::Pd3;
  f.records.push_back(std::vector<uint8_t>(128, 'p'));
  f.records.push_back(std::vector<uint8_t>(128, 'q'));
  terminal.send(quickTerminal(), f);
  EXPECT_EQ(exec(dir / "(file) +R -V +X"), 0);
  EXPECT_TRUE(terminal.report().ok);
  EXPECT_EQ(dir.read("SCAN.PD3"), std::string(128, 'p') + "\r\n" + std::string(128, 'q') + "\r\n");
  // A fixed kind needs no field lengths to be sent again, so no definition file is written for it.
  EXPECT_FALSE(dir.exists("SCAN.FLD"));
}

TEST_F(TransferTest, AppendsToAnExistingTarget) {
  dir.write("LOG.DAT", "old1\r\n");
  terminal.send(quickTerminal(), fieldFile("LOG.DAT", {4}, {"new1", "new2"}));
  EXPECT_EQ(exec(dir / "LOG.DAT +R +A -V"), 0);
  EXPECT_EQ(dir.read("LOG.DAT"), "old1\r\nnew1\r\nnew2\r\n");
  // The listing also proves that the append leaves no working file behind.
  EXPECT_EQ(dir.listing(), "LOG.DAT LOG.FLD");
}

TEST_F(TransferTest, BlockCheckAndSerialNumbersOff) {
  TerminalOptions o = quickTerminal();
  // Both ends have to agree on the packet layout, so what is switched off here must match -PB and
  // -SN in the commands. The second command repeats them in lower case.
  o.protocol.blockCheck = false;
  o.protocol.serialNumbers = false;
  terminal.send(o, fieldFile("PLAIN.DAT", {3}, {"abc", "def", "ghi"}));
  EXPECT_EQ(exec(dir / "(file) +R -V -PB -SN"), 0);
  EXPECT_EQ(dir.read("PLAIN.DAT"), "abc\r\ndef\r\nghi\r\n");
  terminal.report();

  PtyTerminal out(5);
  out.receive(o);
  EXPECT_EQ(exec(dir / "PLAIN.DAT +P5 -V -pb -sn"), 0);
  EXPECT_EQ(joinRecords(out.report()), "abc\r\ndef\r\nghi\r\n");
}

TEST_F(TransferTest, ControlSequencesWithEscapes) {
  TerminalOptions o = quickTerminal();
  o.protocol.soh = {};
  o.protocol.stx = {0x02, 0x02};
  o.protocol.etx = {0x03, 0x04};
  o.protocol.etb = {0x17};
  o.protocol.sep = {','};
  // The options spell the same sequences as the settings above in several ways: nothing after =
  // for an empty SOH, \2 and \x02 for the same byte, and option names and the x in either case.
  const std::string options = " -V +CSOH= \"+CSTX=\\2\\x02\" +CETX=\\x03\\4 +Cetb=\\X17 +CSEP=,";
  // The first record carries 03 04, the very bytes chosen as ETX, as data; they must not end the
  // packet early.
  terminal.send(o, fieldFile("SEQ.DAT", {2, 3}, {"ab\x03\x04z", "cdefg", "hijkl"}));
  // The quoted +T puts a tab between the fields in the written file, so "cdefg" with lengths 2 and
  // 3 becomes "cd", tab, "efg".
  EXPECT_EQ(exec(dir / "(file) +R +X" + options + " \"+T\\t\""), 0);
  EXPECT_EQ(dir.read("SEQ.DAT"), "ab\t\x03\x04z\r\ncd\tefg\r\nhi\tjkl\r\n");
  terminal.report();

  dir.write("OUT.DAT", "ab\x03\x04z\r\ncdefg\r\n");
  PtyTerminal out(6);
  out.receive(o);
  EXPECT_EQ(exec(dir / "OUT.DAT +P6 +F2,3 +X" + options), 0);
  const auto& r = out.report();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(joinRecords(r), "ab\x03\x04z\r\ncdefg\r\n");
}

TEST_F(TransferTest, EmptyFileBothWays) {
  terminal.send(quickTerminal(), fieldFile("NONE.DAT", {4}, {}));
  EXPECT_EQ(exec(dir / "(file) +R -V"), 0);
  EXPECT_EQ(dir.read("NONE.DAT"), "");
  // With no records the definition file says "record", not "records" as it does for two.
  EXPECT_NE(dir.read("NONE.FLD").find("record\t0\r\n"), std::string::npos);
  terminal.report();

  PtyTerminal out(7);
  out.receive(quickTerminal());
  EXPECT_EQ(exec(dir / "NONE.DAT +P7 -V"), 0);
  EXPECT_TRUE(out.report().ok);
  EXPECT_EQ(out.report().total, 0u);
}

TEST_F(TransferTest, TerminalEndingWithEotGives55) {
  TerminalOptions o = quickTerminal();
  o.faults.eot = 1.0;
  dir.write("E.DAT", "a\r\n");
  terminal.receive(o);
  // 55 is the result the send machine gives when an EOT arrives where an answer is due.
  EXPECT_EQ(exec(dir / "E.DAT +F1 -V"), 55);
  terminal.report();
}

TEST(TransferCall, ResultsBeforeTheLine) {
  TempDir dir;
  dir.write("X.PD3", "1\r\n");
  // REVADEDI32_COMn names the device behind port n. Port 9 leads to a path that does not exist and
  // port 8 to a regular file; both end in 75.
  setenv("REVADEDI32_COM9", (dir / "no-such-tty").c_str(), 1);
  setenv("REVADEDI32_COM8", (dir / "X.PD3").c_str(), 1);  // not a tty
  struct Case { std::string command; int result; };
  // The cases also fix the order of the checks. X.DAT does not exist, yet without +F or a
  // definition file the result is 8, not the 1 that MISSING.DAT gets once its lengths are given.
  const Case cases[] = {
      {"", 9}, {"+Q", 9}, {"+5", 99}, {"+R1", 9}, {std::string(2000, 'A'), 9},
      {dir / "X.PD3 +F3", 7}, {dir / "MISSING.DAT +F3", 1}, {dir / "X.DAT", 8},
      {dir / "X.PD3 +P9 -V", 75}, {dir / "X.PD3 +P8 -V", 75},
      {dir / "(file) +R +P9 -V", 75},
  };
  for (const Case& c : cases) EXPECT_EQ(exec(c.command), c.result) << c.command.substr(0, 80);
  EXPECT_EQ(ExecCarrack(nullptr, nullptr, nullptr), 9);
  EXPECT_EQ(AbortCarrack(), 0);  // idle
  char version[8] = {};
  EXPECT_EQ(GetCarrackDllVersion(version), version);
  EXPECT_STREQ(version, "1.13");
}

TEST(TransferCall, BusyPortIsRefused) {
  PtyTerminal terminal(10);
  TempDir dir;
  dir.write("X.PD3", "1\r\n");
  int other = open(terminal.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  // A flock belongs to the open file, not to the process, so this lock conflicts with the
  // library's own open of the port even though both happen in one process.
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(exec(dir / "X.PD3 +P10 -V"), 75);
  close(other);
}

TEST(TransferCall, WindowWithoutDisplayGives99) {
  // Nothing to show windows on: no display and no Qt platform chosen.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  PtyTerminal terminal(11);
  TempDir dir;
  dir.write("X.PD3", "1\r\n");
  EXPECT_EQ(exec(dir / "X.PD3 +P11"), 99);        // the counter window is the default
  EXPECT_EQ(exec(dir / "(file) +R +P11 +V2"), 99);
  // The refused receive must not have created a file either.
  EXPECT_EQ(dir.listing(), "X.PD3");
}

TEST(TransferCall, HostWithoutQtGetsTheDefaultWindowWhereWindowsCanBeShown) {
  // The offscreen platform lets Qt make windows without a display. It has to be set before the
  // call, as the test creates no QApplication of its own.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  PtyTerminal terminal(13);
  TempDir dir;
  dir.write("X.PD3", "1\r\n");
  terminal.receive(quickTerminal());
  EXPECT_EQ(exec(dir / "X.PD3 +P13"), 0);  // the counter window is the default
  EXPECT_TRUE(terminal.report().ok) << terminal.report().error;
}

TEST(TransferCall, AbortFromAnotherThread) {
  PtyTerminal terminal(12);
  TempDir dir;
  TerminalOptions o = quickTerminal();
  o.faults.drop = 1.0;  // the terminal never gets through; the PC keeps waiting
  terminal.send(o, fieldFile("A.DAT", {1}, {"a", "b"}));
  std::atomic<int> busy{0};
  // exec blocks until the transfer ends, so the abort has to come from a thread started before it.
  // AbortCarrack returns 0 while idle, which keeps the loop going; busy is atomic because both
  // threads use it.
  std::thread aborter([&] {
    // An abort while idle does not reach the next call, so ask until busy.
    while (busy == 0) {
      usleep(100 * 1000);
      busy = AbortCarrack();
    }
  });
  EXPECT_EQ(exec(dir / "(file) +R +P12 -V"), 90);
  aborter.join();
  EXPECT_TRUE(busy == 61 || busy == 60) << busy;  // 60 only while the command is still read
  // An aborted receive leaves nothing in the directory.
  EXPECT_EQ(dir.listing(), "");
  terminal.report();
}

#ifdef KPX_SIM_PATH
// The simulator as users run it: a process on its own pty, named by its
// first line of output.
TEST(SimulatorProgram, ReceivesWhatTheLibrarySends) {
  TempDir dir;
  dir.write("ITEMS.DAT", "ABCDEFGHIJ0123456789\r\nKLMNOPQRST9876543210\r\n");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the write end of the pipe; it has no use for the read end
  // and closes it.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string got = dir / "got.txt";
  const char* argv[] = {KPX_SIM_PATH, "--pty", "--receive", "--out", got.c_str(), "--link-wait", "20000", nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, KPX_SIM_PATH, &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end, or the loop that collects the report would
  // never see the end of the output.
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  char line[256] = {};
  // Waiting for this line makes sure that the pty exists before the library opens it.
  ASSERT_TRUE(fgets(line, sizeof line, lines));
  std::string first(line);
  ASSERT_EQ(first.rfind("PTY ", 0), 0u) << first;
  // Cuts off "PTY " and the line end: "PTY /dev/pts/7" plus newline is 15 characters, and 15 - 5
  // leaves the 10 of the path.
  setenv("REVADEDI32_COM13", first.substr(4, first.size() - 5).c_str(), 1);
  EXPECT_EQ(exec(dir / "ITEMS.DAT +F10,10 -V +P13"), 0);
  std::string report;
  while (fgets(line, sizeof line, lines)) report += line;
  fclose(lines);
  int status = -1;
  // The output has been read to its end by now, so the child cannot be stuck on a full pipe while
  // we wait for it.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  EXPECT_EQ(report.rfind("OK name=ITEMS.DAT records=2/2", 0), 0u) << report;
  EXPECT_EQ(dir.read("got.txt"), dir.read("ITEMS.DAT"));
}
#endif

}  // namespace
}  // namespace revadedi
