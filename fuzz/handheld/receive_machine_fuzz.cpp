// Fuzzes the receive state machine and the file side with bytes from the
// terminal. The first byte picks the settings; the rest is the line
// (FF 00 x: x with a line error, FF 01: silence until the timer fires).
// A receive that does not succeed must leave the directory as it was.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "command_line.h"
#include "file_receiver.h"
#include "receive_machine.h"
#include "script_link.h"

namespace {

const std::string& workDirectory() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/revadedi-fuzz-XXXXXX";
    const char* made = mkdtemp(tmpl);
    return std::string(made ? made : "/tmp") + "/";
  }();
  return dir;
}

int entries(const std::string& dir) {
  int n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

void empty(const std::string& dir) {
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') unlink((dir + e->d_name).c_str());
    closedir(d);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace revadedi;
  const std::string& dir = workDirectory();
  const uint8_t pick = size > 0 ? data[0] : 0;
  std::string command = dir + ((pick & 0x01) ? "ITEMS.DAT" : "(file)") + " +R -V";
  if (pick & 0x02) command += " -PB";
  if (pick & 0x04) command += " -SN";
  if (pick & 0x08) command += " +CSEP=,";
  if (pick & 0x10) command += " +CETX=\\3\\4 +CETB=\\x17";
  if (pick & 0x20) command += " +X";
  if (pick & 0x40) command += " +A";
  if (pick & 0x80) command += " +CSOH= +CSTX=\\2\\2 +T\\t";
  TransferCommand cmd;
  if (parseCommand(command, cmd) != 0) __builtin_trap();

  ReceiveRequest r;
  r.path = cmd.path;
  r.takeTerminalName = cmd.name && cmd.name->base == "(FILE)";
  r.given = cmd.name;
  r.append = cmd.append;
  r.mode = cmd.mode;
  r.separator = cmd.separator;
  r.protocol = cmd.protocol;

  testing::ScriptLink link = testing::ScriptLink::decode({data + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0});
  testing::ScriptObserver observer(link);
  int rc;
  {
    FileReceiver target(r, observer);
    ReceiveMachine machine(link, observer, target, r.protocol);
    rc = target.finish(machine.run());
  }
  if (rc != 0 && entries(dir) != 0) __builtin_trap();  // a failed receive left something
  empty(dir);
  return 0;
}
