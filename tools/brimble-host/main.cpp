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
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"
#include "plugins/bind/host_ui_hook.h"
#include "plugins/bind/text_cp932.h"
#include "tools/brimble-host/host_commands.h"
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
    "  --gui            run inside a Qt application with a window\n";

std::deque<int> g_answers;

int answerHook(void*, const BrimbleUiEvent* event) {
  const std::string text = brimble::cp932ToUtf8Lossy(event->text ? event->text : "");
  const std::string caption = brimble::cp932ToUtf8Lossy(event->caption ? event->caption : "");
  if (event->kind == BRIMBLE_UI_MESSAGE) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  } else if (event->kind == BRIMBLE_UI_QUESTION) {
    int answer = event->defaultAnswer;
    if (!g_answers.empty()) {
      answer = g_answers.front();
      g_answers.pop_front();
    }
    const char* word = answer == BRIMBLE_ANSWER_YES ? "Yes"
                       : answer == BRIMBLE_ANSWER_NO ? "No"
                       : answer == BRIMBLE_ANSWER_OK ? "OK"
                                                     : "Cancel";
    std::fprintf(stderr, "[%s] %s -> %s\n", caption.c_str(), text.c_str(), word);
    return answer;
  }
  return 0;
}

bool parseAnswers(const std::string& list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (word == "yes") g_answers.push_back(BRIMBLE_ANSWER_YES);
    else if (word == "no") g_answers.push_back(BRIMBLE_ANSWER_NO);
    else if (word == "ok") g_answers.push_back(BRIMBLE_ANSWER_OK);
    else if (word == "cancel") g_answers.push_back(BRIMBLE_ANSWER_CANCEL);
    else return false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  brimble::host::CallOptions options;
  bool answersGiven = false;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string option = argv[i];
    if (option == "--gui") {
#ifdef BRIMBLE_HOST_GUI
      return brimble::host::runGuiHost(argc, argv);
#else
      std::fputs("brimble-host: this build has no --gui mode\n", stderr);
      return 2;
#endif
    } else if (option.rfind("--alpha-size=", 0) == 0) {
      char* end = nullptr;
      const unsigned long size = std::strtoul(option.c_str() + 13, &end, 10);
      if (*end != '\0' || size < 2 || size > (1u << 24)) {
        std::fprintf(stderr, "brimble-host: bad alpha size: %s\n", option.c_str() + 13);
        return 2;
      }
      options.alphaSize = size;
    } else if (option == "--cp932-args") {
      options.argumentsAreCp932 = true;
    } else if (option.rfind("--answer=", 0) == 0) {
      if (!parseAnswers(option.substr(9))) {
        std::fprintf(stderr, "brimble-host: bad answer list: %s\n", option.c_str() + 9);
        return 2;
      }
      answersGiven = true;
    } else if (option == "--help") {
      std::fputs(kUsage, stdout);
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
    std::fputs(brimble::host::listTable(library.table()).c_str(), stdout);
    return 0;
  }
  if (answersGiven) {
    auto setHook = reinterpret_cast<BrimbleSetUiHookFunction>(library.symbol("brimble_set_ui_hook"));
    if (setHook != nullptr) setHook(&answerHook, nullptr);
  }
  const std::string function = argv[i + 1];
  const std::vector<std::string> arguments(argv + i + 2, argv + argc);
  std::string out, error;
  std::fflush(stdout);
  if (!brimble::host::callFunction(library.table(), function, arguments, options, out, error)) {
    std::fprintf(stderr, "brimble-host: %s\n", error.c_str());
    return 2;
  }
  std::fputs(out.c_str(), stdout);
  return 0;
}
