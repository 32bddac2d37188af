// brimble-host: drives a host plug-in as the 4GL host does.
//
//   brimble-host [OPTIONS] LIB                      list the module and its entries
//   brimble-host [OPTIONS] LIB FUNCTION ARG...      call one entry
//
// Every argument is passed as an address: A arguments as CP932 strings in
// writable buffers of the alpha size (converted from UTF-8 unless
// --cp932-args), L arguments as 32-bit integers. The result and every
// argument the call changed are printed as UTF-8.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"
#include "plugins/bind/host_ui_hook.h"
#include "tools/brimble-host/host_commands.h"
#include "tools/brimble-host/host_console.h"
#ifdef BRIMBLE_HOST_GUI
#include "tools/brimble-host/gui_host.h"
#endif

namespace {

const char kUsage[] =
    "usage: brimble-host [OPTIONS] LIB [FUNCTION ARG...]\n"
    "  --alpha-size=N   bytes of each A argument buffer (default 4096)\n"
    "  --cp932-args     A arguments are CP932 bytes already, not UTF-8\n"
    "  --answer=LIST    answers for the plug-in's questions in order, comma separated\n"
    "                   (yes, no, ok, cancel); then questions take their default\n"
    "  --gui            run inside a Qt application with a window (--gui --help tells more)\n"
    "  --help           show this help and end\n"
    "  --version        show the version and end\n"
    "\n"
    "Without FUNCTION the module name and its entries are listed with their\n"
    "signatures; with one, the entry is called through the bind table and the\n"
    "result and every A argument the call wrote back are printed.\n"
    "\n"
    "Exit status:\n"
    "  0  the list was printed or the call was made\n"
    "  1  LIB could not be loaded or has no bind table\n"
    "  2  the command line could not be used, or the call could not be made\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace brimble::host;
  CallOptions options;
  Answers answers;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string option = argv[i];
    const SharedOption shared = takeSharedOption(option, options, answers);
    if (shared == SharedOption::Bad) return 2;
    if (shared == SharedOption::Taken) continue;
    if (option == "--gui") {
#ifdef BRIMBLE_HOST_GUI
      return runGuiHost(argc, argv);
#else
      std::fputs("brimble-host: this build has no --gui mode\n", stderr);
      return 2;
#endif
    } else if (option == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (option == "--version") {
      std::fputs("brimble-host " TABULON_VERSION "\n", stdout);
      return 0;
    } else if (option == "--") {
      ++i;
      break;
    } else {
      std::fprintf(stderr, "brimble-host: unknown option %s\n%s", option.c_str(), kUsage);
      return 2;
    }
  }
  if (i >= argc) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  auto opened = brimble::PluginLibrary::open(argv[i]);
  if (auto* error = std::get_if<std::string>(&opened)) {
    std::fprintf(stderr, "brimble-host: %s\n", error->c_str());
    return 1;
  }
  const brimble::PluginLibrary& library = std::get<brimble::PluginLibrary>(opened);
  if (i + 1 >= argc) {
    std::fputs(listTable(library.table()).c_str(), stdout);
    return 0;
  }
  if (!answers.empty()) {  // an --answer list is never empty
    auto setHook = reinterpret_cast<BrimbleSetUiHookFunction>(library.symbol("brimble_set_ui_hook"));
    if (setHook != nullptr) setHook(&answeringHook, &answers);
  }
  const std::string function = argv[i + 1];
  const std::vector<std::string> arguments(argv + i + 2, argv + argc);
  return callAndPrint(library.table(), function, arguments, options) ? 0 : 2;
}
