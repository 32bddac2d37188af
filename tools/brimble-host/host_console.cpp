#include "tools/brimble-host/host_console.h"

#include <cstdio>
#include <cstdlib>

#include "text/cp932.h"

namespace brimble::host {
namespace {

// An empty word is refused, so "yes," and "yes,,no" both fail. Words before the bad one are
// already queued by then; both callers of takeSharedOption() end the program on Bad.
bool parseAnswerList(const std::string& list, Answers& answers) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (word == "yes") answers.push_back(BRIMBLE_ANSWER_YES);
    else if (word == "no") answers.push_back(BRIMBLE_ANSWER_NO);
    else if (word == "ok") answers.push_back(BRIMBLE_ANSWER_OK);
    else if (word == "cancel") answers.push_back(BRIMBLE_ANSWER_CANCEL);
    else return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

SharedOption takeSharedOption(const std::string& option, CallOptions& options, Answers& answers) {
  if (option.rfind("--alpha-size=", 0) == 0) {
    char* end = nullptr;
    // 13 is the length of "--alpha-size=".
    const unsigned long size = std::strtoul(option.c_str() + 13, &end, 10);
    // The lower bound leaves room for one byte and its terminating null, and also refuses an empty
    // number, which parses as 0. Trailing characters, as in 4k, fail the test on end.
    if (*end != '\0' || size < 2 || size > (1u << 24)) {
      std::fprintf(stderr, "brimble-host: bad alpha size: %s\n", option.c_str() + 13);
      return SharedOption::Bad;
    }
    options.alphaSize = size;
  } else if (option == "--cp932-args") {
    options.argumentsAreCp932 = true;
  } else if (option.rfind("--answer=", 0) == 0) {
    if (!parseAnswerList(option.substr(9), answers)) {
      std::fprintf(stderr, "brimble-host: bad answer list: %s\n", option.c_str() + 9);
      return SharedOption::Bad;
    }
  } else {
    return SharedOption::NotShared;
  }
  return SharedOption::Taken;
}

int answeringHook(void* context, const BrimbleUiEvent* event) {
  const std::string text = tabulon::text::cp932ToUtf8Lossy(event->text ? event->text : "");
  const std::string caption = tabulon::text::cp932ToUtf8Lossy(event->caption ? event->caption : "");
  if (event->kind == BRIMBLE_UI_MESSAGE) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  } else if (event->kind == BRIMBLE_UI_QUESTION) {
    Answers& answers = *static_cast<Answers*>(context);
    int answer = event->defaultAnswer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    const char* word = answer == BRIMBLE_ANSWER_YES ? "Yes"
                       : answer == BRIMBLE_ANSWER_NO ? "No"
                       : answer == BRIMBLE_ANSWER_OK ? "OK"
                                                     : "Cancel";
    std::fprintf(stderr, "[%s] %s -> %s\n", caption.c_str(), text.c_str(), word);
    std::fflush(stderr);
    return answer;
  }
  std::fflush(stderr);
  return 0;
}

bool callAndPrint(const TableInfo& table, const std::string& function, const std::vector<std::string>& arguments,
                  const CallOptions& options) {
  std::string out, error;
  // What the plug-in itself writes comes after what was printed before.
  std::fflush(stdout);
  if (!callFunction(table, function, arguments, options, out, error)) {
    std::fprintf(stderr, "brimble-host: %s\n", error.c_str());
    return false;
  }
  std::fputs(out.c_str(), stdout);
  return true;
}

}  // namespace brimble::host
